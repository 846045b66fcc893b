/*
 * Presents a parameter's default, minimum and maximum as parameters of their own. CParamLimits
 * records each offer and hands out a light entry; the limit object is made only when a lookup
 * through that entry first asks for a matching interface. Connected limits read the source
 * description live, and writable ones write to it. One listener on the source passes its changes
 * to the limits made so far. Disconnect must come before the source dies, after which the limits
 * answer from their own descriptions.
 */
#include "Orvak/SkinEngine/Model/ParamLimitWrappers.h"

#include "Orvak/Runtime/TTypeInfo.h"
#include "Orvak/SkinEngine/Model/ModelInterfaces.h"

#include <cstring>

namespace Orvak::SkinEngine
{
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IParamInfo;

// The position is the index used by Offer, Withdraw and Get, so the order must match the offers
// array. With flags 10, registration offers only ".min": 10 & 4 and 10 & 16 are 0, while 10 & 8 is
// 8.
const SParamLimitKind kParamLimitKinds[3] = {
    {4, ".default", " Default", &IConstParamInfo::GetDefault, &IParamInfo::SetDefault},
    {8, ".min", " Min", &IConstParamInfo::GetMin, &IParamInfo::SetMin},
    {16, ".max", " Max", &IConstParamInfo::GetMax, &IParamInfo::SetMax},
};

namespace
{
// The entry of an offered limit: it answers the interfaces of a parameter (the writable one when the
// limits are writable) with the limit, made on the first question, and nothing else.
class CParamLimitEntry final : public Runtime::IDynamicObject
{
public:
    static constexpr const char* kClassName = "CParamLimitEntry";
    static constexpr const char* kTypeGUID = "{0B5E8D43-7A21-4C9F-B6E2-95D3F1A8C704}";

    CParamLimitEntry(CParamLimits& limits, int index) : m_limits(limits), m_index(index) {}

    [[nodiscard]] const Runtime::IRTTypeInfo& GetTypeInfo() const override
    {
        static const Runtime::TTypeInfo<CParamLimitEntry> info;
        return info;
    }
    [[nodiscard]] void* GetMember(const char* name) override { return Find(name); }
    [[nodiscard]] const void* GetMember(const char* name) const override { return Find(name); }

private:
    [[nodiscard]] static bool Is(const char* name, const char* member)
    {
        // The same constant passes on its address alone; other pointers are compared by text, and
        // a null name never reaches strcmp.
        return name == member || (name != nullptr && std::strcmp(name, member) == 0);
    }

    [[nodiscard]] void* Find(const char* name) const
    {
        const bool changes = Is(name, TModelInterface<Core::IValueChangedEventProvider>::kMember);
        const bool readOnly = Is(name, TModelInterface<CConstParamObject>::kMember);
        const bool writable = m_limits.IsWritable() && Is(name, TModelInterface<CParamObject>::kMember);
        if (!changes && !readOnly && !writable)
            return nullptr;
        // Reached only after a name has matched, so asking for an unrelated interface does not
        // create the limit.
        CConstParamLimit* limit = m_limits.Get(m_index);
        if (limit == nullptr)
            return nullptr;
        if (changes)
            return static_cast<Core::IValueChangedEventProvider*>(limit);
        if (readOnly)
            return static_cast<CConstParamObject*>(limit);
        // The downcast relies on Get having made a CParamLimit, which it does whenever there is a
        // writable source. Each branch casts to the exact interface before the result becomes
        // void*, because base subobjects may sit at different addresses.
        return static_cast<CParamObject*>(static_cast<CParamLimit*>(limit));
    }

    CParamLimits& m_limits;
    int m_index;
};
} // namespace

CLimitDescription::CLimitDescription(const CParamInfo& shared, const char* nameSuffix, float min, float max,
                                     float defaultValue)
    : m_shared(shared), m_min(min), m_max(max), m_default(defaultValue)
{
    // A source without a name yields just the suffix, such as " Min".
    const char* name = shared.GetName() != nullptr ? shared.GetName() : "";
    const size_t nameLength = std::strlen(name);
    const size_t suffixLength = std::strlen(nameSuffix);
    m_name = std::make_unique<char[]>(nameLength + suffixLength + 1);
    std::memcpy(m_name.get(), name, nameLength);
    // The extra byte copies the suffix's terminator. "Gain" and " Min" take 4 + 4 + 1 = 9 bytes.
    std::memcpy(m_name.get() + nameLength, nameSuffix, suffixLength + 1);
}

CLimitDescription::~CLimitDescription() = default;

CConstParamLimit::CConstParamLimit(CParamLimits* owner, const SParamLimitKind& kind, const CParamInfo& shared,
                                   float min, float max, float defaultValue)
    : m_owner(owner), m_kind(kind), m_info(shared, kind.nameSuffix, min, max, defaultValue)
{
}

CConstParamLimit::~CConstParamLimit() = default;

// Without an owner the limit no longer reaches the source, so it can outlive it.
void CConstParamLimit::Disconnect()
{
    m_owner = nullptr;
    m_captured = false;
}

float CConstParamLimit::GetValue() const
{
    // Nothing is cached while connected; once disconnected, the value is the default of the
    // limit's own description.
    return m_owner != nullptr ? (m_owner->GetSource().*m_kind.getter)() : m_info.GetDefault();
}

void CConstParamLimit::OnDescriptionChanged()
{
    if (m_owner != nullptr)
        m_valueChanged.Notify();
}

void CConstParamLimit::SetCaptured(bool captured)
{
    // Repeating the current state raises no event.
    if (m_captured == captured)
        return;
    m_captured = captured;
    (captured ? m_captureStarted : m_captureReleased).Notify();
}

CParamLimit::~CParamLimit() = default;

void CParamLimit::SetValue(float value)
{
    CParamLimits* owner = GetOwner();
    if (owner == nullptr || owner->GetWritableSource() == nullptr)
    {
        // The write is dropped, but listeners are still told, so they can read back the value that
        // stands.
        NotifyValueChanged();
        return;
    }
    (owner->GetWritableSource()->*GetKind().setter)(value);
}

CParamLimits::CParamLimits(IConstParamInfo& source, IParamInfo* writable)
    : m_source(&source), m_writable(writable), m_shared(source)
{
}

CParamLimits::~CParamLimits()
{
    // Comes first so that no source event reaches a limit being deleted. After an earlier
    // Disconnect this does not touch the source, which may already be gone.
    StopListening();
    for (SOffer& offer : m_offers)
        delete offer.made.exchange(nullptr);
}

Runtime::IDynamicObject* CParamLimits::Offer(int index, float min, float max, float defaultValue)
{
    SOffer& offer = m_offers[index];
    offer.min = min;
    offer.max = max;
    offer.defaultValue = defaultValue;
    offer.offered = true;
    offer.connected = true;
    // However many limits are offered, the source gets a single listener.
    if (!m_listening)
    {
        m_source->GetInfoChangedEventProvider().AddListener(m_listener);
        m_listening = true;
    }
    // The entry keeps a reference to this object, so it must not be queried once this object is
    // destroyed.
    return new CParamLimitEntry(*this, index);
}

void CParamLimits::Withdraw(int index)
{
    // Clearing the offer makes a later Get answer null; withdrawing the last one also drops the
    // listener.
    SOffer& offer = m_offers[index];
    offer.offered = false;
    offer.connected = false;
    delete offer.made.exchange(nullptr);
    if (IsEmpty())
        StopListening();
}

bool CParamLimits::IsEmpty() const
{
    for (const SOffer& offer : m_offers)
        if (offer.offered)
            return false;
    return true;
}

CConstParamLimit* CParamLimits::Get(int index)
{
    SOffer& offer = m_offers[index];
    if (CConstParamLimit* made = offer.made.load(std::memory_order_acquire))
        return made;
    // An offer that was disconnected but not withdrawn still yields a limit, only one made without
    // an owner.
    if (!offer.offered)
        return nullptr;
    // Whoever comes first makes it; another thread asking at the same moment drops its own.
    CParamLimits* owner = offer.connected ? this : nullptr;
    const SParamLimitKind& kind = kParamLimitKinds[index];
    CConstParamLimit* limit =
        m_writable != nullptr
            ? static_cast<CConstParamLimit*>(new CParamLimit(owner, kind, m_shared, offer.min, offer.max, offer.defaultValue))
            : new CConstParamLimit(owner, kind, m_shared, offer.min, offer.max, offer.defaultValue);
    CConstParamLimit* expected = nullptr;
    // On failure the exchange loads the winner's pointer into expected, so both threads return the
    // same limit. The release on success pairs with the acquire loads, which therefore see a fully
    // built object.
    if (!offer.made.compare_exchange_strong(expected, limit, std::memory_order_acq_rel))
    {
        delete limit;
        return expected;
    }
    return limit;
}

void CParamLimits::Disconnect()
{
    for (SOffer& offer : m_offers)
    {
        // Covers limits not made yet, which Get will then create disconnected; those already made
        // are cut off one by one.
        offer.connected = false;
        if (CConstParamLimit* made = offer.made.load(std::memory_order_acquire))
            made->Disconnect();
    }
    StopListening();
}

void CParamLimits::StopListening()
{
    // Makes repeated calls harmless, as when the destructor follows Disconnect.
    if (!m_listening)
        return;
    m_source->GetInfoChangedEventProvider().RemoveListener(m_listener);
    m_listening = false;
}

void CParamLimits::OnSourceChanged()
{
    // Every limit already made is notified, whichever property changed; one not yet made has no
    // listeners to tell.
    for (SOffer& offer : m_offers)
        if (CConstParamLimit* made = offer.made.load(std::memory_order_acquire))
            made->OnDescriptionChanged();
}
} // namespace Orvak::SkinEngine

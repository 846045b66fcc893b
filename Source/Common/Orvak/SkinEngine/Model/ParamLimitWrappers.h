#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/IDestroy.h"
#include "Orvak/Core/IDisconnect.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/DataModel/TICaptureObjectWrapper.h"
#include "Orvak/Runtime/IDynamicObject.h"

#include <atomic>
#include <memory>

namespace Orvak::SkinEngine
{
class CParamLimits;

// The kinds of limit of a parameter, in the order of their flags: what identifies and names each, and
// how it reads and writes a description.
struct SParamLimitKind
{
    int flag;
    const char* idSuffix;
    const char* nameSuffix;
    float (DataModel::Objects::IConstParamInfo::*getter)() const;
    void (DataModel::Objects::IParamInfo::*setter)(float);
};
extern const SParamLimitKind kParamLimitKinds[3];

// The description of one limit of a parameter: a name, a range and a default of its own, and the type,
// unit, comment and formatter of the copy of the parameter's description that the limits of one
// parameter share. It never changes.
class CLimitDescription final : public virtual DataModel::Objects::IConstParamInfo
{
public:
    CLimitDescription(const DataModel::Objects::CParamInfo& shared, const char* nameSuffix, float min, float max,
                      float defaultValue);
    CLimitDescription(const CLimitDescription&) = delete;
    CLimitDescription& operator=(const CLimitDescription&) = delete;
    ~CLimitDescription() override;

    [[nodiscard]] const char* GetName() const override { return m_name.get(); }
    [[nodiscard]] const char* GetComment() const override { return m_shared.GetComment(); }
    Core::IEventProvider& GetInfoChangedEventProvider() override { return m_changed; }
    [[nodiscard]] int GetType() const override { return m_shared.GetType(); }
    [[nodiscard]] const char* GetUnit() const override { return m_shared.GetUnit(); }
    [[nodiscard]] const DataModel::Objects::IParamValueToText& GetValueToText() const override
    {
        return m_shared.GetValueToText();
    }
    [[nodiscard]] float GetMin() const override { return m_min; }
    [[nodiscard]] float GetDefault() const override { return m_default; }
    [[nodiscard]] float GetMax() const override { return m_max; }

private:
    const DataModel::Objects::CParamInfo& m_shared;
    std::unique_ptr<char[]> m_name;
    float m_min;
    float m_max;
    float m_default;
    Core::CEventProvider m_changed;
};

// A parameter's ".default", ".min" or ".max" seen as a parameter of its own: its value is that limit of
// the parameter's description, and it tells a change whenever the description tells one, until it is
// disconnected; afterwards it reads its own description's default. Capturing it only switches its
// captured state.
class CConstParamLimit : public virtual DataModel::TIConstCaptureObjectWrapper<float, DataModel::Objects::IConstParamInfo>
{
public:
    // Connected to the parameter's description through `owner` when it is given.
    CConstParamLimit(CParamLimits* owner, const SParamLimitKind& kind, const DataModel::Objects::CParamInfo& shared,
                     float min, float max, float defaultValue);
    CConstParamLimit(const CConstParamLimit&) = delete;
    CConstParamLimit& operator=(const CConstParamLimit&) = delete;
    ~CConstParamLimit() override;

    void Disconnect() override;
    [[nodiscard]] const DataModel::Objects::IConstParamInfo& GetInfo() const override { return m_info; }
    DataModel::Objects::IConstParamInfo& GetInfo() override { return m_info; }
    [[nodiscard]] float GetValue() const override;
    Core::IEventProvider& GetValueChangedEventProvider() override { return m_valueChanged; }
    Core::IEventProvider& GetCaptureEventProvider() override { return m_captureStarted; }
    Core::IEventProvider& GetReleaseEventProvider() override { return m_captureReleased; }
    [[nodiscard]] bool IsCaptured() const override { return m_captured; }

    // The parameter's description changed.
    void OnDescriptionChanged();

protected:
    [[nodiscard]] CParamLimits* GetOwner() const { return m_owner; }
    [[nodiscard]] const SParamLimitKind& GetKind() const { return m_kind; }
    void SetCaptured(bool captured);
    void NotifyValueChanged() { m_valueChanged.Notify(); }

private:
    // Null once disconnected.
    CParamLimits* m_owner;
    const SParamLimitKind& m_kind;
    CLimitDescription m_info;
    Core::CEventProvider m_valueChanged;
    Core::CEventProvider m_captureStarted;
    Core::CEventProvider m_captureReleased;
    bool m_captured = false;
};

// The writable form, for a parameter whose description the model may change: setting it sets that limit
// of the description, whose change then tells it; once disconnected, setting it only tells the change.
class CParamLimit final : public CConstParamLimit,
                          public virtual DataModel::TICaptureObjectWrapper<float, DataModel::Objects::IConstParamInfo>
{
public:
    using CConstParamLimit::CConstParamLimit;
    ~CParamLimit() override;

    void SetValue(float value) override;
    void Capture() override { SetCaptured(true); }
    void Release() override { SetCaptured(false); }
};

// The limits of one parameter, which the model owns together. A file that asks for everything asks for
// the three limits of every parameter, and seldom uses one: a limit is offered when the parameter is
// registered, with its description's range then and a copy of the parameter's description that the
// limits share, and made when its entry is first asked for one of its interfaces. Until then it costs
// its place here. One listener follows the parameter's description for all of them, from the offer
// until they are disconnected.
class CParamLimits final : public virtual Core::IDestroy, public virtual Core::IDisconnect
{
public:
    static constexpr int kLimits = 3;

    // `writable` is the description the writable limits set: the source itself, or null when the limits
    // are read-only. The source must outlive the limits or see them disconnected first.
    CParamLimits(DataModel::Objects::IConstParamInfo& source, DataModel::Objects::IParamInfo* writable);
    CParamLimits(const CParamLimits&) = delete;
    CParamLimits& operator=(const CParamLimits&) = delete;
    ~CParamLimits() override;

    // Offers limit `index` (of kParamLimitKinds) with its description's range and default; the entry
    // to register for it, owned by the caller.
    Runtime::IDynamicObject* Offer(int index, float min, float max, float defaultValue);
    // The limit's entry was refused.
    void Withdraw(int index);
    [[nodiscard]] bool IsEmpty() const;
    // The limit, made now when it was not; null when it is not offered. Safe from any thread.
    [[nodiscard]] CConstParamLimit* Get(int index);
    [[nodiscard]] bool IsWritable() const { return m_writable != nullptr; }

    // Every limit, made or not, lets go of the parameter's description.
    void Disconnect() override;

    [[nodiscard]] DataModel::Objects::IConstParamInfo& GetSource() const { return *m_source; }
    [[nodiscard]] DataModel::Objects::IParamInfo* GetWritableSource() const { return m_writable; }

private:
    struct SOffer
    {
        std::atomic<CConstParamLimit*> made{nullptr};
        float min = 0.0f;
        float max = 0.0f;
        float defaultValue = 0.0f;
        bool offered = false;
        // Read by a thread that makes the limit, written by the model's when it disconnects.
        std::atomic<bool> connected{false};
    };

    void OnSourceChanged();
    void StopListening();

    DataModel::Objects::IConstParamInfo* m_source;
    DataModel::Objects::IParamInfo* m_writable;
    DataModel::Objects::CParamInfo m_shared;
    SOffer m_offers[kLimits];
    bool m_listening = false;
    Core::TCommand<CParamLimits> m_listener{this, &CParamLimits::OnSourceChanged};
};
} // namespace Orvak::SkinEngine

/*
 * Holds the six values that tie a parameter to a MIDI controller, and saves and restores them as a
 * named record. The single setters compare, store and notify for one value. Assignment and
 * DeSerialize work on a whole SValues set through Store, which is silent; DeSerialize then calls
 * NotifyChanges with the set it loaded beforehand. Curves are codes in memory and names in the
 * record, with one table serving both directions.
 */
#include "Orvak/Audio/Plugin/CMIDICCSetting.h"
#include "Orvak/Audio/Plugin/RelaxedAtomics.h"

#include "Orvak/Runtime/TObjectFactory.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"

#include <cstring>

namespace Orvak::Audio::Plugin
{
using DataModel::Objects::EParamValueCurve;
using DataModel::Objects::kParamValueCurveCount;
using DataModel::Objects::kParamValueCurveLinear;

namespace
{
// Written into each record. DeSerialize reads the item back, and its absence makes the result
// false without stopping the other items from being read.
constexpr int kMIDICCRecordVersion = 1;

// Indexed by the curve code.
const char* const kCurveKeyNames[kParamValueCurveCount] = {
    "Log3", "Log2", "Log1", "Log0", "Square Root", "Log", "Linear",
    "Exp",  "Square", "Exp0", "Exp1", "Exp2", "Exp3",
};

// An unordered pair (a NaN on either side) counts as equal, so NaN never becomes a stored value.
bool Differs(float a, float b)
{
    // Zeros of either sign are equal here as well, so SetMin(-0.0f) on a stored 0.0f neither
    // stores nor notifies.
    return a < b || a > b;
}
} // namespace

// A plain copy of the six atomics, to work on and compare without reading them again. Load and the
// interface assignment fill it by position, so a change in the field order must be made in both:
// swapping `min` and `max` here would still compile.
struct CMIDICCSetting::SValues
{
    int channel;
    int number;
    bool enabled;
    float min;
    float max;
    int curve;
};

CMIDICCSetting::CMIDICCSetting()
    : m_channel(0), m_number(0), m_enabled(false), m_min(0.0f), m_max(0.0f), m_curve(kParamValueCurveLinear)
{
}

// Atomics can't be copied, so the copy has to be written out. The cast selects the interface
// constructor, which reads the source through its getters.
CMIDICCSetting::CMIDICCSetting(const CMIDICCSetting& source)
    : CMIDICCSetting(static_cast<const IMIDICCSetting&>(source))
{
}

CMIDICCSetting::CMIDICCSetting(const IMIDICCSetting& source)
    : m_channel(source.GetChannel()),
      m_number(source.GetNumber()),
      m_enabled(source.IsEnabled()),
      m_min(source.GetMin()),
      m_max(source.GetMax()),
      m_curve(source.GetCurve())
{
}

// Reads the whole source before the first store, and tells no listener; code that needs the events
// uses the setters.
CMIDICCSetting& CMIDICCSetting::operator=(const IMIDICCSetting& source)
{
    Store({source.GetChannel(), source.GetNumber(), source.IsEnabled(), source.GetMin(), source.GetMax(),
           source.GetCurve()});
    return *this;
}

CMIDICCSetting& CMIDICCSetting::operator=(const CMIDICCSetting& source)
{
    // Without the cast this operator would call itself.
    return *this = static_cast<const IMIDICCSetting&>(source);
}

CMIDICCSetting::~CMIDICCSetting() = default;

bool CMIDICCSetting::IsEnabled() const
{
    return m_enabled.load(kRelaxed);
}

Core::IEventProvider& CMIDICCSetting::GetEnabledChangedEventProvider()
{
    return m_enabledChanged;
}

void CMIDICCSetting::SetEnabled(bool enabled)
{
    if (m_enabled.load(kRelaxed) == enabled)
        return;
    // The flag is stored before either event, so listeners of both read the new state.
    m_enabled.store(enabled, kRelaxed);
    m_enabledChanged.Notify();
    m_changed.Notify();
}

int CMIDICCSetting::GetChannel() const
{
    return m_channel.load(kRelaxed);
}

void CMIDICCSetting::SetChannel(int channel)
{
    if (m_channel.load(kRelaxed) == channel)
        return;
    m_channel.store(channel, kRelaxed);
    m_changed.Notify();
}

int CMIDICCSetting::GetNumber() const
{
    return m_number.load(kRelaxed);
}

void CMIDICCSetting::SetNumber(int number)
{
    if (m_number.load(kRelaxed) == number)
        return;
    m_number.store(number, kRelaxed);
    m_changed.Notify();
}

// The stored code is converted without a range check, because SetCurve accepts any int.
// GetCurveKeyName is where a code outside the table shows up, as null.
EParamValueCurve CMIDICCSetting::GetCurve() const
{
    return static_cast<EParamValueCurve>(m_curve.load(kRelaxed));
}

void CMIDICCSetting::SetCurve(int curve)
{
    if (m_curve.load(kRelaxed) == curve)
        return;
    m_curve.store(curve, kRelaxed);
    m_changed.Notify();
}

float CMIDICCSetting::GetMin() const
{
    return m_min.load(kRelaxed);
}

void CMIDICCSetting::SetMin(float min)
{
    // With 0.25 stored, a `min` of 0.25 is neither below nor above it and ends here, while 0.5
    // goes on to be stored and reported.
    if (!Differs(min, m_min.load(kRelaxed)))
        return;
    m_min.store(min, kRelaxed);
    m_changed.Notify();
}

float CMIDICCSetting::GetMax() const
{
    return m_max.load(kRelaxed);
}

void CMIDICCSetting::SetMax(float max)
{
    if (!Differs(max, m_max.load(kRelaxed)))
        return;
    m_max.store(max, kRelaxed);
    m_changed.Notify();
}

Core::IEventProvider& CMIDICCSetting::GetChangedEventProvider()
{
    return m_changed;
}

bool CMIDICCSetting::Serialize(Serialization::IWriteDataStream& stream) const
{
    // One set is taken at the start, so a setter running meanwhile can't change the curve between
    // the name lookup and the write.
    const SValues values = Load();
    // Every item is written even after a failure, so that a partial save loses as little as possible.
    bool result = stream.WriteInt("channel", values.channel);
    result = stream.WriteInt("version", kMIDICCRecordVersion) && result;
    result = stream.WriteInt("number", values.number) && result;
    result = stream.WriteBool("enabled", values.enabled) && result;
    const char* curveName = GetCurveKeyName(values.curve);
    // The null test comes first, so WriteString never gets a null name. Code 6 is written as
    // "Linear"; code 13 has no name, so the item is skipped, the result turns false, and "min" and
    // "max" still follow.
    result = curveName != nullptr && stream.WriteString("curve", curveName) && result;
    result = stream.WriteFloat("min", values.min) && result;
    result = stream.WriteFloat("max", values.max) && result;
    return result;
}

bool CMIDICCSetting::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // Kept unchanged until the end as the reference for NotifyChanges; the working copy beside it
    // lets missing items fall back to the current values.
    const SValues before = Load();
    SValues values = before;

    int version = kMIDICCRecordVersion;
    bool result = stream.ReadInt("version", version);
    result = stream.ReadInt("channel", values.channel) && result;
    result = stream.ReadInt("number", values.number) && result;
    result = stream.ReadBool("enabled", values.enabled) && result;

    // A record never leaves a curve it does not name: without a known name the curve is linear.
    values.curve = kParamValueCurveLinear;
    // Starts as null so that the delete[] below is harmless when no string was read. A string that
    // ReadString hands out belongs to this method.
    char* curveName = nullptr;
    if (stream.ReadString("curve", curveName))
    {
        // An unknown name is not fatal: the curve stays linear, the result becomes false, and
        // "min" and "max" are still read.
        const int found = FindCurve(curveName);
        if (found >= 0)
            values.curve = found;
        else
            result = false;
    }
    else
    {
        result = false;
    }
    delete[] curveName;

    result = stream.ReadFloat("min", values.min) && result;
    result = stream.ReadFloat("max", values.max) && result;

    // All values are in place before the first event, so a listener doesn't see a half-applied
    // record. What could be read is kept even when the result is false.
    Store(values);
    NotifyChanges(before);
    return result;
}

const char* CMIDICCSetting::GetTypeName() const
{
    return kTypeGUID;
}

// The range test covers negative codes too, so the table is never indexed outside its bounds.
const char* CMIDICCSetting::GetCurveKeyName(int curve)
{
    return curve >= 0 && curve < kParamValueCurveCount ? kCurveKeyNames[curve] : nullptr;
}

int CMIDICCSetting::FindCurve(const char* keyName)
{
    if (keyName == nullptr)
        return -1;
    for (int code = 0; code < kParamValueCurveCount; ++code)
    {
        // Whole names are compared, case included: "Log" gives 5 and not the 3 of "Log0", and
        // "linear" gives -1.
        if (std::strcmp(keyName, kCurveKeyNames[code]) == 0)
            return code;
    }
    return -1;
}

bool CMIDICCSetting::Register()
{
    return Runtime::RegisterClass<CMIDICCSetting>();
}

// Six separate loads, so a set taken while another thread writes may mix old and new values. The
// order follows the fields of SValues.
CMIDICCSetting::SValues CMIDICCSetting::Load() const
{
    return {m_channel.load(kRelaxed), m_number.load(kRelaxed), m_enabled.load(kRelaxed),
            m_min.load(kRelaxed),     m_max.load(kRelaxed),    m_curve.load(kRelaxed)};
}

// Notifies nobody; a caller that wants listeners told must compare and notify afterwards, as
// DeSerialize does.
void CMIDICCSetting::Store(const SValues& values)
{
    m_channel.store(values.channel, kRelaxed);
    m_number.store(values.number, kRelaxed);
    m_enabled.store(values.enabled, kRelaxed);
    m_min.store(values.min, kRelaxed);
    m_max.store(values.max, kRelaxed);
    m_curve.store(values.curve, kRelaxed);
}

// Fires each event at most once, however many values differ: a record that turns the setting on
// and moves it from channel 0 to 3 gives one enabled-changed and one changed event. Unlike the
// setters, it sees 0.0f and -0.0f as different, since their bits differ.
void CMIDICCSetting::NotifyChanges(const SValues& before)
{
    const SValues after = Load();
    const bool enabledChanged = after.enabled != before.enabled;
    // Floats compare bitwise, so that reading the same record again is no change, NaN included.
    const bool changed = enabledChanged || after.channel != before.channel || after.number != before.number ||
                         after.curve != before.curve || std::memcmp(&after.min, &before.min, sizeof(float)) != 0 ||
                         std::memcmp(&after.max, &before.max, sizeof(float)) != 0;
    // Same order as in SetEnabled: the narrower event first.
    if (enabledChanged)
        m_enabledChanged.Notify();
    if (changed)
        m_changed.Notify();
}
} // namespace Orvak::Audio::Plugin

/*
 * Keeps the channel, controller and value of one control change in separate atomics, and fires one
 * event when they change. The single setters and Set share the helper Change, which stores a value
 * only if it is new and tells the caller whether to notify.
 */
#include "Orvak/Audio/Plugin/CMIDICCMessage.h"
#include "Orvak/Audio/Plugin/RelaxedAtomics.h"

namespace Orvak::Audio::Plugin
{
namespace
{

// True when the field took a new value.
bool Change(std::atomic<int>& field, int value)
{
    // Load and store are two steps, so the answer is exact only while one thread at a time writes
    // the field.
    if (field.load(kRelaxed) == value)
        return false;
    field.store(value, kRelaxed);
    return true;
}
} // namespace

CMIDICCMessage::CMIDICCMessage() : m_channel(0), m_controller(0), m_value(0) {}

CMIDICCMessage::~CMIDICCMessage() = default;

int CMIDICCMessage::GetChannel() const
{
    return m_channel.load(kRelaxed);
}

int CMIDICCMessage::GetController() const
{
    return m_controller.load(kRelaxed);
}

int CMIDICCMessage::GetValue() const
{
    return m_value.load(kRelaxed);
}

Core::IEventProvider& CMIDICCMessage::GetChangedEventProvider()
{
    return m_changed;
}

void CMIDICCMessage::SetChannel(int channel)
{
    if (Change(m_channel, channel))
        m_changed.Notify();
}

void CMIDICCMessage::SetController(int controller)
{
    if (Change(m_controller, controller))
        m_changed.Notify();
}

void CMIDICCMessage::SetValue(int value)
{
    if (Change(m_value, value))
        m_changed.Notify();
}

// Stores all three fields before the one notification: going from 0, 0, 0 to channel 2, controller
// 7, value 64 fires once, not three times. With `force`, a repeat of the same message is reported
// too.
void CMIDICCMessage::Set(const IConstMIDICCMessage& message, bool force)
{
    const int value = message.GetValue();
    const int channel = message.GetChannel();
    const int controller = message.GetController();
    bool changed = Change(m_value, value);
    // Change stands left of ||, since the other order would skip the store once `changed` is true.
    changed = Change(m_controller, controller) || changed;
    changed = Change(m_channel, channel) || changed;
    if (changed || force)
        m_changed.Notify();
}
} // namespace Orvak::Audio::Plugin

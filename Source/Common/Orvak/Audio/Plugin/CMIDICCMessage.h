#pragma once

#include "Orvak/Audio/Plugin/CSnapshotEventProvider.h"
#include "Orvak/Audio/Plugin/IMIDICCMessage.h"

#include <atomic>

namespace Orvak::Audio::Plugin
{
// The last control change that the plug-in received. The audio thread writes it once per block and
// notifies there, while the editor's proxies subscribe and unsubscribe on their own threads: the
// fields are relaxed atomics and the event never locks or allocates on notification. Listeners run
// on the audio thread and must be short (the proxies only set a flag).
class CMIDICCMessage final : public IMIDICCMessage
{
public:
    // Channel, controller and value 0.
    CMIDICCMessage();
    CMIDICCMessage(const CMIDICCMessage&) = delete;
    CMIDICCMessage& operator=(const CMIDICCMessage&) = delete;
    ~CMIDICCMessage() override;

    [[nodiscard]] int GetChannel() const override;
    [[nodiscard]] int GetController() const override;
    [[nodiscard]] int GetValue() const override;
    Core::IEventProvider& GetChangedEventProvider() override;

    // Each notifies when it changes its field.
    void SetChannel(int channel) override;
    void SetController(int controller) override;
    void SetValue(int value) override;
    void Set(const IConstMIDICCMessage& message, bool force) override;

private:
    std::atomic<int> m_channel;
    std::atomic<int> m_controller;
    std::atomic<int> m_value;
    CSnapshotEventProvider m_changed;
};
} // namespace Orvak::Audio::Plugin

#pragma once

#include "Orvak/Audio/Plugin/IMIDICCMessage.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/IRefreshTime.h"

#include <atomic>

namespace Orvak::System
{
class ITimerProvider;
}

namespace Orvak::Audio::Plugin
{
// A read-only view of a message that reports its changes on the ticks of a timer: any number of
// source changes between two ticks make one notification, on the timer's thread. The getters read
// the source at the time of the call, so a listener may see a message newer than the one that
// marked the change. The proxy must be destroyed before the source and the timer provider.
class CConstMIDICCMessageTimerProxy : public IConstMIDICCMessage, public Core::IRefreshTime
{
public:
    static constexpr int kDefaultRefreshTime = 50;

    // Subscribes to the source and ticks every kDefaultRefreshTime milliseconds.
    CConstMIDICCMessageTimerProxy(IConstMIDICCMessage* source, System::ITimerProvider* timerProvider);
    CConstMIDICCMessageTimerProxy(const CConstMIDICCMessageTimerProxy&) = delete;
    CConstMIDICCMessageTimerProxy& operator=(const CConstMIDICCMessageTimerProxy&) = delete;
    ~CConstMIDICCMessageTimerProxy() override;

    [[nodiscard]] int GetChannel() const override;
    [[nodiscard]] int GetController() const override;
    [[nodiscard]] int GetValue() const override;
    // The proxy's own event, fired on the timer's thread.
    Core::IEventProvider& GetChangedEventProvider() override;

    // Re-registers the tick with the new period; a period below 1 ms is taken as 1 ms.
    void SetRefreshTime(int milliseconds) override;
    [[nodiscard]] int GetRefreshTime() const override;
    virtual void OnTimer();

    // The source's listener; runs on the thread that changed the source.
    void OnSourceChanged();

private:
    void StartTimer();

    Core::CEventProvider m_changedEvent;
    std::atomic<bool> m_changed;
    IConstMIDICCMessage* m_source;
    System::ITimerProvider* m_timerProvider;
    Core::ICommand* m_sourceListener;
    Core::ICommand* m_timerCommand;
    int m_refreshTime;
};
} // namespace Orvak::Audio::Plugin

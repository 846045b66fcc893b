/*
 * Turns the changes of a source message into notifications paced by a timer. OnSourceChanged only
 * raises an atomic flag, OnTimer lowers it and fires the proxy's own event, and the message
 * getters pass straight through to the source.
 */
#include "Orvak/Audio/Plugin/CConstMIDICCMessageTimerProxy.h"

#include "Orvak/Core/TCommand.h"
#include "Orvak/System/ITimerProvider.h"

namespace Orvak::Audio::Plugin
{
using Proxy = CConstMIDICCMessageTimerProxy;

Proxy::CConstMIDICCMessageTimerProxy(IConstMIDICCMessage* source, System::ITimerProvider* timerProvider)
    : m_changed(false),
      m_source(source),
      m_timerProvider(timerProvider),
      m_sourceListener(new Core::TCommand<Proxy>(this, &Proxy::OnSourceChanged)),
      m_timerCommand(nullptr),
      m_refreshTime(kDefaultRefreshTime)
{
    m_source->GetChangedEventProvider().AddListener(*m_sourceListener);
    StartTimer();
}

Proxy::~CConstMIDICCMessageTimerProxy()
{
    // Both commands point at this proxy, so they are taken from the source and the timer before it
    // goes.
    m_source->GetChangedEventProvider().RemoveListener(m_sourceListener, true);
    m_timerProvider->RemoveTimer(m_timerCommand, true);
}

int Proxy::GetChannel() const
{
    return m_source->GetChannel();
}

int Proxy::GetController() const
{
    return m_source->GetController();
}

int Proxy::GetValue() const
{
    return m_source->GetValue();
}

Core::IEventProvider& Proxy::GetChangedEventProvider()
{
    return m_changedEvent;
}

void Proxy::SetRefreshTime(int milliseconds)
{
    // A period of 0 or less would have the timer spin.
    m_refreshTime = milliseconds > 0 ? milliseconds : 1;
    // The old command is given up here; StartTimer puts a new one in m_timerCommand, which is the
    // one the destructor removes.
    m_timerProvider->RemoveTimer(m_timerCommand, true);
    StartTimer();
}

int Proxy::GetRefreshTime() const
{
    return m_refreshTime;
}

void Proxy::OnTimer()
{
    // Reading and clearing are one step and come before the event: a change that arrives during
    // Notify raises the flag again and is reported on the next tick.
    if (m_changed.exchange(false, std::memory_order_relaxed))
        m_changedEvent.Notify();
}

void Proxy::OnSourceChanged()
{
    m_changed.store(true, std::memory_order_relaxed);
}

void Proxy::StartTimer()
{
    m_timerCommand = new Core::TCommand<Proxy>(this, &Proxy::OnTimer);
    m_timerProvider->AddTimer(m_refreshTime, m_timerCommand);
}
} // namespace Orvak::Audio::Plugin

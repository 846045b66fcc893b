#pragma once

#include "Orvak/Core/IEventProvider.h"
#include "Orvak/Core/TCommand.h"

#include <utility>

// Counts the notifications of one event for as long as it lives.

namespace OrvakTest
{
class CEventCounter
{
public:
    explicit CEventCounter(Orvak::Core::IEventProvider& event) : m_event(event) { m_event.AddListener(m_command); }
    ~CEventCounter() { m_event.RemoveListener(m_command); }
    CEventCounter(const CEventCounter&) = delete;
    CEventCounter& operator=(const CEventCounter&) = delete;

    [[nodiscard]] int GetCount() const { return m_count; }
    // The count so far, then starts again from 0.
    int Take() { return std::exchange(m_count, 0); }

private:
    void OnEvent() { ++m_count; }

    Orvak::Core::IEventProvider& m_event;
    Orvak::Core::TCommand<CEventCounter> m_command{this, &CEventCounter::OnEvent};
    int m_count = 0;
};
} // namespace OrvakTest

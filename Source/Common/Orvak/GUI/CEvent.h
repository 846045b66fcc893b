#pragma once

#include "Orvak/GUI/IEvent.h"

namespace Orvak::GUI::Private
{
// An event that only passes on the native message of another event, for handlers that take a
// plain IEvent (the mouse leaving, a widget's events target).
class CEvent : public virtual IEvent
{
public:
    explicit CEvent(INativeEvent& nativeEvent) : m_nativeEvent(nativeEvent) {}

    [[nodiscard]] INativeEvent& GetNativeEvent() const override { return m_nativeEvent; }

private:
    INativeEvent& m_nativeEvent;
};
} // namespace Orvak::GUI::Private

#pragma once

#include "Orvak/GUI/IMouseEvent.h"
#include "Orvak/GUI/Mac/COSXNativeEvent.h"

namespace Orvak::GUI::Private
{
// A mouse message as the framework sees it. The position is the event's location in the receiving
// view, in framework coordinates; the buttons are the receiving widget's own record of what is
// pressed, not the event's. Without an event object it answers (0, 0) and nothing down.
class COSXMouseEvent : public IMouseEvent
{
public:
    COSXMouseEvent(COSXNativeNSEvent& nativeEvent, bool rightButton, bool leftButton, bool otherButton)
        : m_nativeEvent(nativeEvent), m_rightButton(rightButton), m_leftButton(leftButton), m_otherButton(otherButton)
    {
    }

    [[nodiscard]] INativeEvent& GetNativeEvent() const override { return m_nativeEvent; }
    [[nodiscard]] Core::C2DPoint GetPosition() const override;
    [[nodiscard]] bool IsModifierDown(int modifier) const override;
    [[nodiscard]] bool IsButtonDown(int button) const override;
    [[nodiscard]] bool IsAnyButtonDown() const override;

private:
    COSXNativeNSEvent& m_nativeEvent;
    bool m_rightButton;
    bool m_leftButton;
    bool m_otherButton;
};

// A scroll-wheel message.
class COSXMouseWheelEvent : public IMouseWheelEvent
{
public:
    explicit COSXMouseWheelEvent(COSXNativeNSEvent& nativeEvent) : m_nativeEvent(nativeEvent) {}

    [[nodiscard]] INativeEvent& GetNativeEvent() const override { return m_nativeEvent; }
    [[nodiscard]] float GetDelta() const override;
    [[nodiscard]] bool IsModifierDown(int modifier) const override;

private:
    COSXNativeNSEvent& m_nativeEvent;
};
} // namespace Orvak::GUI::Private

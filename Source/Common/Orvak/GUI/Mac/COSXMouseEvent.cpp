/*
 * Answers mouse questions from two sources: position, modifiers and wheel movement come from the
 * NSEvent, while button states are the flags given at construction. Positions pass from window to
 * view to framework coordinates.
 */
#include "Orvak/GUI/Mac/COSXMouseEvent.h"

#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Platform/Runtime/MessageSend.h"

namespace Orvak::GUI::Private
{
namespace Runtime = Platform::Runtime;

Core::C2DPoint COSXMouseEvent::GetPosition() const
{
    static const NativeSelector locationInWindow = NativeSelector::Register("locationInWindow");
    static const NativeSelector convertPointFromView = NativeSelector::Register("convertPoint:fromView:");

    NativeObject* event = m_nativeEvent.GetNSEvent();
    if (event == nullptr)
        return {};
    NSPoint location = Runtime::Send<NSPoint>(event, locationInWindow);
    NativeObject* view = AsNSView(m_nativeEvent.GetReceiver());
    // A nil source view makes AppKit convert from window coordinates, which is what
    // locationInWindow gives. If the receiver is no view, the location stays in window
    // coordinates.
    if (view != nullptr)
        location = Runtime::Send<NSPoint>(view, convertPointFromView, location, static_cast<NativeObject*>(nullptr));
    return FromNativeViewPoint(view, location);
}

bool COSXMouseEvent::IsModifierDown(int modifier) const
{
    return IsNSEventModifierDown(m_nativeEvent.GetNSEvent(), modifier);
}

bool COSXMouseEvent::IsButtonDown(int button) const
{
    // Checked before the recorded flags: without an event object even a button recorded as pressed
    // counts as up.
    if (m_nativeEvent.GetNSEvent() == nullptr)
        return false;
    switch (button)
    {
    case eMouseButtonLeft:
        return m_leftButton;
    case eMouseButtonRight:
        return m_rightButton;
    case eMouseButtonOther:
        return m_otherButton;
    default:
        return false;
    }
}

bool COSXMouseEvent::IsAnyButtonDown() const
{
    // Goes through IsButtonDown and not the flags, so the rule for a missing event object holds
    // here too.
    return IsButtonDown(eMouseButtonLeft) || IsButtonDown(eMouseButtonRight) || IsButtonDown(eMouseButtonOther) ||
           IsButtonDown(3);
}

float COSXMouseWheelEvent::GetDelta() const
{
    static const NativeSelector deltaY = NativeSelector::Register("deltaY");
    // The native value is a CGFloat, a double on 64-bit systems, and is narrowed to float on
    // return.
    return Runtime::Send<CGFloat>(m_nativeEvent.GetNSEvent(), deltaY);
}

bool COSXMouseWheelEvent::IsModifierDown(int modifier) const
{
    return IsNSEventModifierDown(m_nativeEvent.GetNSEvent(), modifier);
}
} // namespace Orvak::GUI::Private

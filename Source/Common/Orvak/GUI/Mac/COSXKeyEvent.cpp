/*
 * Answers key questions by reading the NSEvent on each call, without caching. The single-modifier
 * event brings its own key but still takes modifier state from the shared flags-changed message.
 */
#include "Orvak/GUI/Mac/COSXKeyEvent.h"

#include "Orvak/GUI/Mac/OSXGUIUtils.h"

namespace Orvak::GUI::Private
{
int COSXKeyEvent::GetKey() const
{
    return GetNSEventKeyCode(m_nativeEvent.GetNSEvent());
}

int COSXKeyEvent::GetCharacter() const
{
    return GetNSEventCharacter(m_nativeEvent.GetNSEvent());
}

bool COSXKeyEvent::IsModifierDown(int modifier) const
{
    return IsNSEventModifierDown(m_nativeEvent.GetNSEvent(), modifier);
}

bool COSXModifierKeyEvent::IsModifierDown(int modifier) const
{
    return IsNSEventModifierDown(m_nativeEvent.GetNSEvent(), modifier);
}
} // namespace Orvak::GUI::Private

/*
 * Steps through the subviews of a parent widget by index, treating an index outside the array as
 * the end.
 */
#include "Orvak/GUI/Mac/CWidgetIterator.h"

#include "Orvak/GUI/Mac/CWidgetAdapter.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Runtime/MessageSend.h"

namespace Orvak::GUI
{
namespace
{
NativeObject* SubviewsOf(NativeObject* view)
{
    static const NativeSelector subviews = NativeSelector::Register("subviews");
    return Platform::Runtime::Send<NativeObject*>(AsNSView(view), subviews);
}
} // namespace

void CWidgetIterator::MoveToLast()
{
    const std::size_t count = Platform::Foundation::ArrayCount(SubviewsOf(m_parent->GetNativeView()));
    // With no subviews the count is 0, so this asks for index -1 and the walk is at its end.
    MoveTo(static_cast<int>(count) - 1);
}

void CWidgetIterator::MoveTo(int index)
{
    // The index is kept even when out of range: after stepping past the last of three it is 3, so
    // MoveToPrevious returns to 2.
    m_index = index;
    NativeObject* subviews = SubviewsOf(m_parent->GetNativeView());
    if (index < 0 || static_cast<std::size_t>(index) >= Platform::Foundation::ArrayCount(subviews))
        m_current = nullptr;
    else
        m_current = GetOrAdaptWidget(Platform::Foundation::ArrayObjectAt(subviews, static_cast<std::size_t>(index)));
}
} // namespace Orvak::GUI

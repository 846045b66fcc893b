/*
 * Looks up widgets by the address of their native view in one locked map. Entries are bare
 * pointers, so a view has to be removed before it or its widget goes away.
 */
#include "Orvak/GUI/Mac/CNativeViewMap.h"

#include "Orvak/Core/CAutoLock.h"

namespace Orvak::GUI
{
CNativeViewMap& CNativeViewMap::GetInstance()
{
    static CNativeViewMap map;
    return map;
}

void CNativeViewMap::Add(Platform::Runtime::Object* view, CWidgetRoot* widget)
{
    // A null widget does not remove an existing entry; Remove does that.
    if (view == nullptr || widget == nullptr)
        return;
    const Core::CAutoLock lock(m_lock);
    m_widgets[view] = widget;
}

void CNativeViewMap::Remove(Platform::Runtime::Object* view)
{
    const Core::CAutoLock lock(m_lock);
    m_widgets.erase(view);
}

CWidgetRoot* CNativeViewMap::Find(Platform::Runtime::Object* view)
{
    const Core::CAutoLock lock(m_lock);
    const auto found = m_widgets.find(view);
    return found != m_widgets.end() ? found->second : nullptr;
}
} // namespace Orvak::GUI

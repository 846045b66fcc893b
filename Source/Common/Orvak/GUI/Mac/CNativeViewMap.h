#pragma once

#include "Orvak/System/CCriticalSection.h"

#include <unordered_map>

namespace Platform::Runtime
{
struct Object;
}

namespace Orvak::GUI
{
class CWidgetRoot;

// The process-wide map from adopted foreign views to the widgets that adopted them. Views that the
// framework made name their widget themselves; only adopted views are entered here. Thread-safe:
// lookups may come from any thread, adoption happens on the GUI thread.
class CNativeViewMap
{
public:
    [[nodiscard]] static CNativeViewMap& GetInstance();

    CNativeViewMap() = default;
    CNativeViewMap(const CNativeViewMap&) = delete;
    CNativeViewMap& operator=(const CNativeViewMap&) = delete;

    // Enters or replaces the view's widget; null view or widget changes nothing.
    void Add(Platform::Runtime::Object* view, CWidgetRoot* widget);
    void Remove(Platform::Runtime::Object* view);
    // The view's widget; null when the view is not entered.
    [[nodiscard]] CWidgetRoot* Find(Platform::Runtime::Object* view);

private:
    System::CCriticalSection m_lock;
    std::unordered_map<Platform::Runtime::Object*, CWidgetRoot*> m_widgets;
};
} // namespace Orvak::GUI

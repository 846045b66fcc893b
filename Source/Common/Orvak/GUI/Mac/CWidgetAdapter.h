#pragma once

#include "Orvak/GUI/Mac/CWidgetBase.h"
#include "Orvak/GUI/Mac/IObjectAdapter.h"

namespace Orvak::GUI
{
// The widget of a view that the framework did not make (a host's view, a window's content view,
// the views inside a platform control). It adopts the view by giving it a run-time subclass of
// its own class that carries the widget view methods, so that the view then behaves like a widget
// view, and gives it back unchanged when detached. Adapters belong to a process-wide registry:
// they end with their view's dealloc, or are detached and deleted when the module goes.
class CWidgetAdapter : public CWidgetBase, public IObjectAdapter
{
public:
    // Adopts the view, unless it already has a widget (the adapter then stays without a view).
    explicit CWidgetAdapter(NativeObject* view);
    ~CWidgetAdapter() override;

    // Gives the view its own class back and forgets it.
    void Detach() override;
    // The adopted view goes: its own dealloc runs, and the adapter ends with it.
    void OnNativeDealloc(Private::COSXNativeEvent& event) override;

    void SetOffscreenMode(int) override {}
    void ReservedOperation2() override {}

private:
    void Attach(NativeObject* object);
    void LeaveViewMap();
};

// The widget of a view: its own widget, else the adapter that adopted it, else a new adapter
// (owned by the registry). Null for nil and for objects that are not views.
[[nodiscard]] IWidget* GetOrAdaptWidget(NativeObject* view);
} // namespace Orvak::GUI

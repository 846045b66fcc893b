#pragma once

#include "Orvak/Containers/IIterator.h"
#include "Orvak/GUI/ISystemObject.h"
#include "Orvak/GUI/IWidgetBase.h"

namespace Orvak::GUI
{
// A widget that owns a native view.
class IWidget : public virtual IWidgetBase, public virtual ISystemObject
{
public:
    [[nodiscard]] virtual Platform::Runtime::Object* GetNativeView() = 0;
    // Has no effect in any widget; kept so that every widget answers the same operations.
    virtual void ReservedOperation1() = 0;
    // The widget of the view's superview; null for a window's content and for foreign superviews.
    [[nodiscard]] virtual IWidget* GetParent() = 0;
    // Moves the view into the parent's view, keeping its position.
    virtual void SetParent(IWidget& parent) = 0;
    // A new iterator over the widgets of the subviews, owned by the caller.
    [[nodiscard]] virtual Containers::IIterator<IWidget>* GetChildrenIterator() = 0;
    virtual void PlaceAbove(IWidget& sibling) = 0;
    [[nodiscard]] virtual bool CanTakeFocus() = 0;
    virtual void SetFocusable(bool focusable) = 0;
    [[nodiscard]] virtual Core::C2DPoint GetContentPosition() = 0;
    [[nodiscard]] virtual Core::C2DPoint GetScreenPosition() = 0;
    // Has no effect in any widget, as ReservedOperation1.
    virtual void ReservedOperation2() = 0;
    virtual void SetOffscreenMode(int mode) = 0;
    virtual void SetDeferredRedraw(bool deferred) = 0;
};
} // namespace Orvak::GUI

#pragma once

#include "Orvak/Containers/IIterator.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TValue.h"
#include "Orvak/GUI/IWidgetBase.h"

namespace Orvak::Graphics
{
class I2DGraphics;
}

namespace Orvak::GUI
{
class IKeyboardTarget;
class ILightWidget;
class IMouseTarget;
class IWidget;

// The mouse capture and keyboard focus of one tree of light widgets.
class IInputManager
{
public:
    virtual void SetFocus(ILightWidget* widget) = 0;
    [[nodiscard]] virtual ILightWidget* GetFocus() = 0;
    // Answers the widget that had the capture.
    virtual ILightWidget* SetCapture(ILightWidget* widget) = 0;
    [[nodiscard]] virtual ILightWidget* GetCapture() = 0;
    [[nodiscard]] virtual bool IsCaptured(ILightWidget* widget) = 0;

    virtual ~IInputManager() = default;
};

// A widget without a native view, in a tree that one native widget hosts, draws and feeds.
class ILightWidget : public virtual IWidgetBase
{
public:
    using CStateValue = Core::TValue<IWidgetBase::EWidgetState, Core::CEventProvider>;

    // The native widget hosting the tree; null outside one.
    [[nodiscard]] virtual IWidget* GetNativeRoot() = 0;
    [[nodiscard]] virtual IInputManager* GetInputManager() = 0;
    // Makes the widget the root of a tree hosted by the native widget.
    virtual void AttachToRoot(IWidget* root, IInputManager* manager) = 0;
    [[nodiscard]] virtual ILightWidget* GetParent() = 0;
    // Ownership 1 makes the parent delete the widget.
    virtual void SetParent(ILightWidget* parent, int ownership) = 0;
    virtual void AddChild(ILightWidget& child, int ownership) = 0;
    // Answers the ownership the child had; 0 when it was no child.
    virtual int RemoveChild(ILightWidget& child) = 0;
    virtual void RemoveAllChildren() = 0;
    // A new iterator over the children, bottom to top, owned by the caller.
    [[nodiscard]] virtual Containers::I2WaysIterator<ILightWidget>* GetChildrenIterator() = 0;
    virtual Graphics::I2DGraphics& GetGraphics() = 0;
    [[nodiscard]] virtual const Graphics::I2DGraphics& GetConstGraphics() const = 0;
    // The widget with its descendants.
    virtual Graphics::I2DGraphics& GetRecursiveGraphics() = 0;
    virtual IKeyboardTarget& GetKeyboardTarget() = 0;
    virtual IMouseTarget& GetMouseTarget() = 0;
    virtual CStateValue& GetWidgetState() = 0;
    virtual void SetCached(bool cached) = 0;
    [[nodiscard]] virtual bool IsCached() const = 0;
};
} // namespace Orvak::GUI

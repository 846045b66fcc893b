#pragma once

namespace Orvak::GUI
{
class ILightWidget;
class IWidget;
class IWindow;

// How objects that attach to a parent are created: as a child of a light widget, of a widget or of
// a window.
class IChildCreate
{
public:
    virtual bool Create(ILightWidget& parent) = 0;
    virtual bool Create(IWindow& parent) = 0;
    virtual bool Create(IWidget& parent) = 0;

    virtual ~IChildCreate() = default;
};

// A widget that can be created as a child.
class ICreatableWidget : public virtual IChildCreate
{
};
} // namespace Orvak::GUI

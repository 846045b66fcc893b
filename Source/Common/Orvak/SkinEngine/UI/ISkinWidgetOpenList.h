#pragma once

namespace Orvak::Core
{
class ICommand;
}

namespace Orvak::GUI
{
class IChildCreate;
}

namespace Orvak::SkinEngine
{
// The queue of widget openings of a skin's elements: an element never attaches its widget to a parent
// itself, it queues the opening, and the queue runs in document order once the skin is complete.
class ISkinWidgetOpenList
{
public:
    // Appends the opening of the widget; the command is owned from now on.
    virtual void Add(GUI::IChildCreate* key, Core::ICommand* command) = 0;
    // Deletes the first queued opening of the widget, unrun; an unknown widget changes nothing.
    virtual void Remove(GUI::IChildCreate* key) = 0;
    virtual ~ISkinWidgetOpenList() = default;
};
} // namespace Orvak::SkinEngine

#pragma once

#include <memory>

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
class CSkinUICollectionItemFactory;

// The queue of widget openings of a skin's elements: an element never attaches its widget to a parent
// itself, it queues the opening, and the queue runs in document order once the skin is complete.
class ISkinWidgetOpenList
{
public:
    // Appends the opening of the widget; the command is owned from now on.
    virtual void Add(GUI::IChildCreate* key, Core::ICommand* command) = 0;
    // Deletes the first queued opening of the widget, unrun; an unknown widget changes nothing.
    virtual void Remove(GUI::IChildCreate* key) = 0;
    // The items of the collection (the factory's handle, null once it is gone) queue their openings here:
    // once the queue has run, the factory is told to open them itself. Items of a collection nested in
    // another's queue theirs where the outer items do, so they are held by the queue, not by the items'
    // own handlers, which are done before it runs.
    virtual void HoldItems(const std::shared_ptr<CSkinUICollectionItemFactory*>& factory) = 0;
    virtual ~ISkinWidgetOpenList() = default;
};
} // namespace Orvak::SkinEngine

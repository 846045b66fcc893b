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
    // A place in this queue for the openings of a collection's items (the factory's handle, null once it
    // is gone), where the next opening queued here would go: after what is queued before the collection
    // and ahead of what follows it, however late the items are built. The place belongs to the queue;
    // once the queue has run, the factory is told to open its items itself. The items of a collection
    // nested in others' items take their place in the queue where those items' openings go, and are held
    // by it, not by the handlers of the items around them, which are done before it runs.
    virtual ISkinWidgetOpenList* PlaceForItems(const std::shared_ptr<CSkinUICollectionItemFactory*>& factory) = 0;
    virtual ~ISkinWidgetOpenList() = default;
};
} // namespace Orvak::SkinEngine

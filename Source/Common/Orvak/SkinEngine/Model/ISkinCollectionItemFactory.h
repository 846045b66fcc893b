#pragma once

#include "Orvak/Containers/ICount.h"
#include "Orvak/Core/IDisconnect.h"

#include <string>
#include <vector>

namespace Orvak::Containers
{
class IConstNamedAttributes;
}

namespace Orvak::System
{
class ITimerProvider;
}

namespace Orvak::SkinEngine
{
class CSkinModel;

// One item of a skin collection, built from the collection's recorded content. Disconnect takes the
// item's objects out of the models and skins they joined; it may run twice.
class ISkinCollectionItem : public virtual Core::IDisconnect
{
public:
    ~ISkinCollectionItem() override = default;
    // The model the item's content built (its links, its collections and their items); null for none.
    virtual CSkinModel* GetItemModel() { return nullptr; }
};

// Builds and removes the items of a collection; its count is the number of item slots.
class ISkinCollectionItemFactory : public virtual Containers::IConstCount
{
public:
    ~ISkinCollectionItemFactory() override = default;
    // Before a count change: delta = new count - old count.
    virtual void PrepareResize(int delta) = 0;
    virtual void CreateItem(int index, const Containers::IConstNamedAttributes& attributes) = 0;
    // Whether item `index` can be built now: it knows where it starts. An item starts where the one
    // before it ended, which that one tells once it is built.
    [[nodiscard]] virtual bool CanCreateItem(int /*index*/) const { return true; }
    // Why the item last created was left out, in a user's words: it would have passed what the skin may
    // make (its widgets, say), and its slot stayed empty. Empty when it was built; each answer is given
    // once. The collection then holds the items before it.
    [[nodiscard]] virtual std::string TakeRefusal() { return {}; }
    virtual void DeleteItem(int index) = 0;
    // Null for an empty slot or an index out of range.
    virtual ISkinCollectionItem* GetItem(int index) = 0;
    // The items let go and parked as they stand (CCountChange::ParksItems), by slot, until they are woken
    // or go: GetParkedItem is null for a slot that parks none.
    [[nodiscard]] virtual int GetParkedCount() const { return 0; }
    virtual ISkinCollectionItem* GetParkedItem(int /*slot*/) { return nullptr; }
    // After a count change, with the delta actually made.
    virtual void CompleteResize(int delta) = 0;
    // Around work on the items that belongs to a count change but comes before PrepareResize (a FOREACH
    // letting its items go as its source is about to shrink): what that work does to the items' host is
    // carried out with the change, once. Each opening is closed once.
    virtual void OpenChange() {}
    virtual void CloseChange() {}
    // Whether the items that go within a change of counts are parked as they stand (CCountChange) rather
    // than deleted: the collection then leaves them connected until the change ends.
    [[nodiscard]] virtual bool ParksItems() const { return false; }
    // While the items are shown: the timer on which a count that changes faster than the displays
    // refresh is applied once a period (periodMs), the latest count each time. Null while the items
    // are not shown: every count is then applied at once.
    [[nodiscard]] virtual System::ITimerProvider* GetPacingTimer(int& /*periodMs*/) { return nullptr; }
    // What the links of the items read outside them, where they write beyond them too (by most derived
    // parts), gathered from every item built so far, whether it stayed or not: what asks the build's
    // items to write anew while none stands. Only compared, never followed: an object may go meanwhile.
    // Whether an item built so far holds links or collections, or keeps values of its own: what a replay
    // of the build may reach in it. Where none did, a replay passes the items by without looking at them.
    [[nodiscard]] virtual bool ItemsMayTakePart() const { return true; }
    [[nodiscard]] virtual const std::vector<const void*>& GetItemSources() const
    {
        static const std::vector<const void*> none;
        return none;
    }
    // What those links write beyond the items, gathered the same way: what the build's items write
    // anew while none stands, which other writers may write too.
    [[nodiscard]] virtual const std::vector<const void*>& GetItemTargets() const
    {
        static const std::vector<const void*> none;
        return none;
    }
};
} // namespace Orvak::SkinEngine

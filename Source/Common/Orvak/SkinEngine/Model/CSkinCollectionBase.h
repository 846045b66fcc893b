#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/CLifeline.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TArgEventProvider.h"
#include "Orvak/DataModel/ICollection.h"

#include "Orvak/SkinEngine/Model/CModelBudget.h"

#include <memory>

namespace Orvak::Containers
{
class CNamedAttributes;
}

namespace Orvak::SkinEngine
{
class ISkinCollectionItemFactory;

// What COLLECTION and FOREACH share: a count of items built by an item factory from recorded content,
// item i named by the prefix and "[i]" under the item-id name. The count changing event fires with the
// new count before any item changes, the count changed event once the items match it.
//
// Counts come from model files, parameters and saved state, all untrusted: a negative count is 0 and
// no collection holds more than kMaxCount items. Collections nested in the items of others multiply
// their counts, so the items of all the collections of one model are bounded too, by the model's item
// budget: past it a growing collection stops at the count that fits. So does one whose next item the
// factory leaves out, as it would pass what the skin may make. Every cut is recorded in the budget. A
// collection has a budget of its own until it shares its model's.
class CSkinCollectionBase : public virtual DataModel::IConstCollection
{
public:
    static constexpr int kMaxCount = 4096;
    static constexpr int kMaxLiveItems = CModelBudget::kMaxItems;

    // Null prefix: the empty one.
    explicit CSkinCollectionBase(const char* prefix);
    CSkinCollectionBase(const CSkinCollectionBase&) = delete;
    CSkinCollectionBase& operator=(const CSkinCollectionBase&) = delete;
    // Removes every item (both events fire with 0), then deletes the factory.
    ~CSkinCollectionBase() override;

    [[nodiscard]] int GetCount() const override { return m_count; }
    Core::TIArgEventProvider<int>& GetCountChangingEventProvider() override { return m_countChanging; }
    Core::IEventProvider& GetCountChangedEventProvider() override { return m_countChanged; }
    // Fired once the items match a count that a loop of counts set, whose telling of the count's listeners
    // waits for the loop to end (CSkinCollection): what follows the items themselves (a FOREACH over the
    // collection) follows them round after round, and the loop goes on through its items.
    Core::IEventProvider& GetItemsFollowedEventProvider() { return m_itemsFollowed; }
    // Disconnects every item; the count and the items stay.
    void Disconnect() override;

    void SetItemName(const char* name) { m_itemName = name; }
    [[nodiscard]] const char* GetItemName() const { return m_itemName.GetString(); }
    [[nodiscard]] const char* GetPrefix() const { return m_prefix.GetString(); }
    // Takes the factory over and builds the items the count asks for.
    void SetItemFactory(ISkinCollectionItemFactory* factory);
    [[nodiscard]] ISkinCollectionItemFactory* GetItemFactory() const { return m_factory.get(); }

    // The parameter that shows the count to links ("id.count"), by its most derived part; null while it
    // has none (nothing asked for it).
    void SetCountObject(const void* object) { m_countObject = object; }
    [[nodiscard]] const void* GetCountObject() const { return m_countObject; }

    // The count a collection may hold: 0 to kMaxCount.
    [[nodiscard]] static int Bounded(int count);
    // Makes the collection count its items, those it holds already too, in this budget.
    void ShareItemBudget(const std::shared_ptr<CModelBudget>& budget);
    [[nodiscard]] CModelBudget& GetItemBudget() const { return *m_budget; }

protected:
    // Stores the count, bounded, and makes the items match it.
    void ChangeCount(int count);
    // Adds the attributes of item index beyond its own identifier.
    virtual void AddItemAttributes(Containers::CNamedAttributes& attributes, int index);
    void DisconnectItems(int from, int to);
    // The items from `from` to `to` less one go with the change under way: disconnected now, deleted
    // once the change has told its listeners. False where the factory parks them as they stand instead.
    bool LetItemsGo(int from, int to);
    // Brings the items in line with the count. A count changed again meanwhile, by what the change sets
    // off, goes in nested in it; the items are built in their order all the same, each once the one
    // before it stands.
    void Rebuild();
    // To be called by the destructor of a class built on this one that adds item attributes, or that
    // answers what the items do as they go, while it can still answer for them.
    void RemoveAllItems();
    // A change of the items starts (a CCountChange is under way with it), nested or not.
    virtual void OnChangeUnderWay() {}
    // The outermost change of the items ended: the listeners of the count learn that it changed.
    virtual void TellCountChanged();
    void TellItemsFollowers() { m_itemsFollowed.Notify(); }
    // Tells a call under way whether the collection went meanwhile: the links of its items, or of items
    // elsewhere, may drop the item of another collection that holds this one.
    [[nodiscard]] Core::CLifeline& GetLifeline() { return m_lifeline; }

private:
    // Builds the items from the next one up to the count, each once the one before it knows where it
    // ends; an item left out holds the count at the items before it.
    void CreateItems();
    // Makes or drops slots (no item in them) as a change of their own.
    void ResizeSlots(int delta);

    int m_count = 0;
    // While the items are being built: the next one to build; -1 otherwise.
    int m_nextItem = -1;
    Core::CCharString m_prefix;
    Core::CCharString m_itemName;
    std::unique_ptr<ISkinCollectionItemFactory> m_factory;
    std::shared_ptr<CModelBudget> m_budget;
    const void* m_countObject = nullptr;
    Core::TArgEventProvider<int> m_countChanging;
    Core::CEventProvider m_countChanged;
    Core::CEventProvider m_itemsFollowed;
    Core::CLifeline m_lifeline;
};
} // namespace Orvak::SkinEngine

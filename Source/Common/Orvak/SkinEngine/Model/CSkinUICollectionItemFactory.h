#pragma once

#include "Orvak/Core/CLifeline.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/SkinEngine/Model/CCountChange.h"
#include "Orvak/SkinEngine/Model/ISkinCollectionItemFactory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvak::SkinEngine
{
class CModelBudget;
class IParsedTemplate;
class ISkinUI;
class ISkinUIHandlerState;
class ISkinUIItemBuilder;
class ISkinWidgetOpenList;

// An item of a collection in the user-interface part of a skin: a skin data of its own, with its model
// and widgets, nested in the skin's. While connected, the item's model objects are also the skin's and
// holding one of its controls counts as holding the skin.
class CSkinUICollectionItem : public virtual ISkinCollectionItem
{
public:
    // Takes the skin data over and adds it to the skin UI's captures.
    CSkinUICollectionItem(ISkinUI& skinUI, std::unique_ptr<ISkinUI> skinData);
    CSkinUICollectionItem(const CSkinUICollectionItem&) = delete;
    CSkinUICollectionItem& operator=(const CSkinUICollectionItem&) = delete;
    // Disconnects, then destroys the skin data.
    ~CSkinUICollectionItem() override;

    // Takes the item out of the skin UI (its captures, its model's objects) and resets its skin data.
    void Disconnect() override;
    ISkinUI& GetSkinData() { return *m_skinData; }
    CSkinModel* GetItemModel() override;
    // The model objects the item's content made, which the skin's budget counts while the item exists.
    void SetObjectCount(int count) { m_objects = count; }
    [[nodiscard]] int GetObjectCount() const { return m_objects; }

private:
    ISkinUI& m_skinUI;
    std::unique_ptr<ISkinUI> m_skinData;
    int m_objects = 0;
};

// Builds the items of a collection in the user-interface part of a skin. Each item's content is read by a
// parser of its own, which starts where the skin's parser stood (root folder, current file), through an
// elements handler that the host builds on the item's skin data. Item i starts in the handler state in
// which item i - 1 ended, the first in the state where the collection stood, so that items follow one
// another in the collection's cell. The layout of that cell waits for the end of a count change and
// then places the items added and those that move, once. An item whose content logged an error reports its log. The
// items count their collections' items and their objects in the skin's budget, whose cuts the skin's
// own load reports. An item built while the skin is shown that would pass the skin's bounds is left out
// whole (TakeRefusal says why), and its collection holds the items before it. A count change runs
// between the host's OpenItemsChange and CloseItemsChange.
//
// Within a change of counts or a replay of the skin's build (CCountChange), an item that goes is parked as
// it stands, its links paused, and an item asked for again in its slot is woken where it stands: its
// model replays its own build. What is left parked goes as the outermost change or replay ends.
class CSkinUICollectionItemFactory : public virtual ISkinCollectionItemFactory, private CCountChange::IParkedItems
{
public:
    // Takes the content over; the state and the parser's public state are copied. The skin UI and the host
    // are not owned and outlive the factory. Without a budget the factory has one of its own.
    CSkinUICollectionItemFactory(ISkinUI& skinUI, IParsedTemplate* content, ISkinUIItemBuilder& host,
                                 const ISkinUIHandlerState& state, const Serialization::ISerialize& parserState,
                                 std::shared_ptr<CModelBudget> budget = nullptr);
    CSkinUICollectionItemFactory(const CSkinUICollectionItemFactory&) = delete;
    CSkinUICollectionItemFactory& operator=(const CSkinUICollectionItemFactory&) = delete;
    // Deletes the items still in their slots.
    ~CSkinUICollectionItemFactory() override;

    // The skin's own queue of widget openings while the skin's widgets are not built yet (not owned): the
    // items' widgets then open with the skin's, in document order. Null once the skin has built them.
    void SetElementsHandler(ISkinWidgetOpenList* elementsHandler) { m_elementsHandler = elementsHandler; }

    [[nodiscard]] int GetCount() const override { return static_cast<int>(m_items.size()); }
    void PrepareResize(int delta) override;
    void CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override;
    // Not while the item before it is being built: it has not told yet where it ends.
    [[nodiscard]] bool CanCreateItem(int index) const override;
    [[nodiscard]] std::string TakeRefusal() override;
    void DeleteItem(int index) override;
    ISkinCollectionItem* GetItem(int index) override;
    [[nodiscard]] int GetParkedCount() const override { return static_cast<int>(m_parked.size()); }
    ISkinCollectionItem* GetParkedItem(int slot) override;
    void CompleteResize(int delta) override;
    [[nodiscard]] bool ParksItems() const override { return true; }
    // The host's OpenItemsChange and CloseItemsChange.
    void OpenChange() override;
    void CloseChange() override;
    // The skin model's timers, once the skin's widgets are built, at the refresh of the skin's displays.
    [[nodiscard]] System::ITimerProvider* GetPacingTimer(int& periodMs) override;
    [[nodiscard]] const std::vector<const void*>& GetItemSources() const override { return m_itemSources; }
    [[nodiscard]] const std::vector<const void*>& GetItemTargets() const override { return m_itemTargets; }
    [[nodiscard]] bool ItemsMayTakePart() const override { return m_itemsTakePart; }
    // How often a shown collection's items follow its count at most: the period at which the skin's
    // displays follow the values they show by default.
    static constexpr int kPacingPeriodMs = 50;
    // The items built, woken and let go so far, by every factory: what changes of counts cost in items.
    [[nodiscard]] static uint64_t GetItemWorkCount();

    // The state in which an item after the last one built would start: where the items end, those parked
    // included. Null before the first state is known.
    [[nodiscard]] const ISkinUIHandlerState* GetEndState() const;
    // Answers the factory while it lives, null once it is gone: for what refers to its items from
    // elsewhere in the skin and may outlive it.
    using CHandle = std::shared_ptr<const CSkinUICollectionItemFactory* const>;
    [[nodiscard]] const CHandle& GetHandle() const { return m_readHandle; }
    // The same for whoever tells the factory where its items queue their openings, and may outlive it.
    [[nodiscard]] const std::shared_ptr<CSkinUICollectionItemFactory*>& GetQueueHandle() { return m_handle; }

private:
    // An item and the state in which the item after it started.
    struct SParkedItem
    {
        std::unique_ptr<CSkinUICollectionItem> item;
        std::unique_ptr<ISkinUIHandlerState> endState;
    };

    // What destroying an item needs of the factory, kept apart so that an item whose factory went while
    // it was being built or woken can still go.
    struct SOrphanCare
    {
        ISkinWidgetOpenList* elementsHandler;
        std::shared_ptr<CModelBudget> budget;

        void Destroy(std::unique_ptr<CSkinUICollectionItem>& slot) const;
    };

    void BuildItem(CSkinUICollectionItem& item, int index, const Containers::IConstNamedAttributes& attributes);
    void DestroyItem(std::unique_ptr<CSkinUICollectionItem>& slot);
    // The item of the slot goes: parked within a change or a replay, destroyed otherwise.
    void LetGo(std::unique_ptr<CSkinUICollectionItem>& slot, size_t index);
    // Wakes the item parked for the slot; false when none is.
    bool Revive(int index);
    void OpenParkedChange() override;
    void CloseParkedChange() override;
    void DisconnectParkedItems() override;
    void DestroyParkedItems() override;
    // As the factory goes, with its host.
    void DestroyParked();
    [[nodiscard]] ISkinUIHandlerState* StateOf(size_t index) const;

    ISkinUI& m_skinUI;
    std::unique_ptr<IParsedTemplate> m_content;
    ISkinUIItemBuilder& m_host;
    Serialization::CMemDataObject m_parserState;
    ISkinWidgetOpenList* m_elementsHandler = nullptr;
    // One more than the slots: entry i is where item i starts.
    std::vector<std::unique_ptr<ISkinUIHandlerState>> m_states;
    std::vector<std::unique_ptr<CSkinUICollectionItem>> m_items;
    // By slot: the items a change or a replay under way let go of.
    std::vector<SParkedItem> m_parked;
    std::shared_ptr<CModelBudget> m_budget;
    // Whether the cell where the items stand was active when the change began.
    bool m_savedLayoutActive = true;
    // The first slot that the change under way builds.
    size_t m_firstNewItem = 0;
    // Count changes under way, nested in one another.
    int m_resizing = 0;
    // The item being built, until it tells where it ends; -1 for none.
    int m_building = -1;
    // Why the item last built was left out; empty when it was not.
    std::string m_refusal;
    std::vector<const void*> m_itemSources;
    std::vector<const void*> m_itemTargets;
    bool m_itemsTakePart = false;
    // Emptied when the factory goes; both handles share it.
    std::shared_ptr<CSkinUICollectionItemFactory*> m_handle = std::make_shared<CSkinUICollectionItemFactory*>(this);
    CHandle m_readHandle{m_handle, m_handle.get()};
    Core::CLifeline m_lifeline;
};
} // namespace Orvak::SkinEngine

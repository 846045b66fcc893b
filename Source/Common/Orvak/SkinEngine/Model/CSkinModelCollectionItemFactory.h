#pragma once

#include "Orvak/Core/CLifeline.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/SkinEngine/Model/CCountChange.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/ISkinCollectionItemFactory.h"

#include <memory>
#include <vector>

namespace Orvak::SkinEngine
{
class CModelBudget;
class IParsedTemplate;
class ISkinModel;

// An item of a collection inside a MODEL: a model of its own, read from the recorded content, whose
// objects also belong to the target model while the item is connected.
class CSkinModelCollectionItem : public virtual ISkinCollectionItem
{
public:
    explicit CSkinModelCollectionItem(ISkinModel& target);
    CSkinModelCollectionItem(const CSkinModelCollectionItem&) = delete;
    CSkinModelCollectionItem& operator=(const CSkinModelCollectionItem&) = delete;
    ~CSkinModelCollectionItem() override;

    // Takes the item's objects out of the target model and clears its own model, the first time.
    void Disconnect() override;
    CSkinModel& GetModel() { return m_model; }
    CSkinModel* GetItemModel() override { return &m_model; }
    // The model objects the item's load made, which the model's budget counts while the item exists.
    void SetObjectCount(int count) { m_objects = count; }
    [[nodiscard]] int GetObjectCount() const { return m_objects; }

private:
    ISkinModel& m_target;
    CSkinModel m_model;
    int m_objects = 0;
    bool m_connected = true;
};

// Builds the items of a collection inside a MODEL: each item's content is read by a parser that starts
// where the skin's parser stood (root folder, current file), into the item's model with the target model
// as parent. One parser and model factory, with their handlers, read every item of the collection in
// turn; an item built while another is being read (its links changed the count) gets its own. What
// would be logged while an item is built is dropped; collections cut short and objects left out inside
// items are recorded in the budget, for the report of the load that built them, and the objects of an
// item leave the budget with it. Within a change of counts or a replay of the build, items that go are
// parked and woken again as the UI's items are (CSkinUICollectionItemFactory).
class CSkinModelCollectionItemFactory : public virtual ISkinCollectionItemFactory,
                                        private CCountChange::IParkedItems
{
public:
    // Takes the content over; the public state is copied. Every item counts its collections' items and
    // its objects in the budget, the model's when one is given, else one of the factory's own.
    CSkinModelCollectionItemFactory(ISkinModel& target, IParsedTemplate* content,
                                    const Serialization::ISerialize& parserState,
                                    std::shared_ptr<CModelBudget> budget = nullptr);
    CSkinModelCollectionItemFactory(const CSkinModelCollectionItemFactory&) = delete;
    CSkinModelCollectionItemFactory& operator=(const CSkinModelCollectionItemFactory&) = delete;
    // Deletes the items still in their slots.
    ~CSkinModelCollectionItemFactory() override;

    [[nodiscard]] int GetCount() const override { return static_cast<int>(m_items.size()); }
    void PrepareResize(int delta) override;
    void CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override;
    void DeleteItem(int index) override;
    ISkinCollectionItem* GetItem(int index) override;
    [[nodiscard]] int GetParkedCount() const override { return static_cast<int>(m_parked.size()); }
    ISkinCollectionItem* GetParkedItem(int slot) override;
    void CompleteResize(int delta) override;
    [[nodiscard]] bool ParksItems() const override { return true; }

private:
    class CItemReader;

    // Deletes the item, and gives its objects back to the budget (the factory's, or one kept apart where
    // the factory went while the item was read or woken).
    void Discard(std::unique_ptr<CSkinModelCollectionItem>& item);
    static void Discard(std::unique_ptr<CSkinModelCollectionItem>& item, CModelBudget& budget);
    // The item of the slot goes: parked within a replay, discarded otherwise.
    void LetGo(std::unique_ptr<CSkinModelCollectionItem>& item, size_t index);
    // Wakes the item parked for the slot; false when none is.
    bool Revive(int index);
    void DisconnectParkedItems() override;
    void DestroyParkedItems() override;

    ISkinModel& m_target;
    std::unique_ptr<IParsedTemplate> m_content;
    Serialization::CMemDataObject m_parserState;
    std::vector<std::unique_ptr<CSkinModelCollectionItem>> m_items;
    // By slot: the items a replay under way let go of.
    std::vector<std::unique_ptr<CSkinModelCollectionItem>> m_parked;
    std::shared_ptr<CModelBudget> m_budget;
    Core::CLifeline m_lifeline;
    // Made on the first item; busy while it reads one.
    std::unique_ptr<CItemReader> m_reader;
    bool m_reading = false;
};
} // namespace Orvak::SkinEngine

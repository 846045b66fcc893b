#pragma once

#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/ISkinCollectionItemFactory.h"

#include <memory>
#include <vector>

namespace Orvak::SkinEngine
{
class CCollectionItemBudget;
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

private:
    class CItemReader;

    ISkinModel& m_target;
    CSkinModel m_model;
    bool m_connected = true;
};

// Builds the items of a collection inside a MODEL: each item's content is read by a parser that starts
// where the skin's parser stood (root folder, current file), into the item's model with the target model
// as parent. One parser and model factory, with their handlers, read every item of the collection in
// turn; an item built while another is being read (its links changed the count) gets its own. What is logged while an item is built is dropped; collections cut short
// inside items are recorded in the budget, for the report of the load that built them.
class CSkinModelCollectionItemFactory : public virtual ISkinCollectionItemFactory
{
public:
    // Takes the content over; the public state is copied. The collections of every item count their
    // items in the budget, when one is given.
    CSkinModelCollectionItemFactory(ISkinModel& target, IParsedTemplate* content,
                                    const Serialization::ISerialize& parserState,
                                    std::shared_ptr<CCollectionItemBudget> budget = nullptr);
    CSkinModelCollectionItemFactory(const CSkinModelCollectionItemFactory&) = delete;
    CSkinModelCollectionItemFactory& operator=(const CSkinModelCollectionItemFactory&) = delete;
    // Deletes the items still in their slots.
    ~CSkinModelCollectionItemFactory() override;

    [[nodiscard]] int GetCount() const override { return static_cast<int>(m_items.size()); }
    void PrepareResize(int delta) override;
    void CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override;
    void DeleteItem(int index) override;
    ISkinCollectionItem* GetItem(int index) override;
    void CompleteResize(int delta) override;

private:
    class CItemReader;

    ISkinModel& m_target;
    std::unique_ptr<IParsedTemplate> m_content;
    Serialization::CMemDataObject m_parserState;
    std::vector<std::unique_ptr<CSkinModelCollectionItem>> m_items;
    std::shared_ptr<CCollectionItemBudget> m_budget;
    // Made on the first item; busy while it reads one.
    std::unique_ptr<CItemReader> m_reader;
    bool m_reading = false;
};
} // namespace Orvak::SkinEngine

#include "Orvak/SkinEngine/Model/CSkinModelCollectionItemFactory.h"

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/SkinEngine/Model/CModelBudget.h"
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"
#include "Orvak/SkinEngine/Model/ModelLoading.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/Parser/IParsedTemplate.h"

#include <string>

namespace Orvak::SkinEngine
{
CSkinModelCollectionItem::CSkinModelCollectionItem(ISkinModel& target)
    : m_target(target), m_model(target.GetTimerProvider(), target.GetThreadInvoker(), nullptr)
{
}

CSkinModelCollectionItem::~CSkinModelCollectionItem()
{
    CSkinModelCollectionItem::Disconnect();
}

void CSkinModelCollectionItem::Disconnect()
{
    // Once is enough: a collection disconnects an item before it deletes it, and the item itself once
    // more as it dies; by then another item may hold one of these identifiers in the target.
    if (!m_connected)
        return;
    m_connected = false;
    RemoveModelObjects(m_target, m_model);
    m_model.Clear();
}

// A parser and a model factory with every handler registered, reading one item's content after another.
// What would be logged while an item is read is dropped, so nothing is logged: the cuts of the bounds
// are told through the budget. What the items' templates and repeats may produce is counted for all of
// them together, as one parse: past it, the rest of the items is left out, and that is told once.
class CSkinModelCollectionItemFactory::CItemReader
{
public:
    CItemReader(ISkinModel& target, ISkinModel& firstModel, const std::shared_ptr<CModelBudget>& budget)
        : m_parser(nullptr), m_factory(nullptr, &m_parser, &firstModel, &target, nullptr), m_budget(budget)
    {
        m_factory.ShareModelBudget(budget, false);
    }

    // Answers the objects the item's load made, those of the items of its own collections left apart.
    int Read(ISkinModel& model, IParsedTemplate& content, const Containers::IConstNamedAttributes& attributes,
             const Serialization::CMemDataObject& parserState)
    {
        m_parser.GetPublicState().DeSerialize(parserState);
        m_factory.SetModel(&model);
        m_factory.OnModelStart(Containers::CNamedAttributes());
        std::unique_ptr<IParsedTemplateInstance> rest(content.Instantiate(attributes, m_parser));
        if (rest != nullptr)
            rest->Resume();
        m_factory.OnModelEnd();
        if (!m_toldExhausted && m_parser.IsWorkExhausted())
        {
            m_toldExhausted = true;
            m_budget->RecordCut("The items of a collection, read as one parse: " + m_parser.GetWorkExhaustedReport() +
                                "; the rest of them is left out.");
        }
        if (!m_toldExhausted && m_parser.IsProductionExhausted())
        {
            m_toldExhausted = true;
            m_budget->RecordCut("The items of a collection produced more than " +
                                std::to_string(CSkinParser::kMaxProducedElements) +
                                " elements (or their text) through templates and repeats: the rest of them is "
                                "left out.");
        }
        return m_factory.GetObjectsMade();
    }

private:
    CSkinParser m_parser;
    CSkinModelFactory m_factory;
    std::shared_ptr<CModelBudget> m_budget;
    bool m_toldExhausted = false;
};

CSkinModelCollectionItemFactory::CSkinModelCollectionItemFactory(ISkinModel& target, IParsedTemplate* content,
                                                                 const Serialization::ISerialize& parserState,
                                                                 std::shared_ptr<CModelBudget> budget)
    : m_target(target), m_content(content), m_budget(budget != nullptr ? std::move(budget) : std::make_shared<CModelBudget>())
{
    parserState.Serialize(m_parserState);
}

CSkinModelCollectionItemFactory::~CSkinModelCollectionItemFactory()
{
    CCountChange::ForgetParkedItems(*this);
    // Newest first, as a shrinking count removes them.
    while (!m_items.empty())
    {
        Discard(m_items.back());
        m_items.pop_back();
    }
    DestroyParkedItems();
}

void CSkinModelCollectionItemFactory::LetGo(std::unique_ptr<CSkinModelCollectionItem>& item, size_t index)
{
    if (item == nullptr)
        return;
    // What its links wrote goes back to what the build gives it, unless the item is asked for again.
    item->GetModel().TellWritesGoing();
    if (!CCountChange::ParksItems())
    {
        Discard(item);
        return;
    }
    item->GetModel().PauseLinks();
    if (m_parked.size() <= index)
        m_parked.resize(index + 1);
    Discard(m_parked[index]);
    m_parked[index] = std::move(item);
    CCountChange::ParkItems(*this);
}

bool CSkinModelCollectionItemFactory::Revive(int index)
{
    const auto slot = static_cast<size_t>(index);
    if (slot >= m_parked.size() || m_parked[slot] == nullptr)
        return false;
    std::unique_ptr<CSkinModelCollectionItem> item = std::move(m_parked[slot]);
    const Core::CLifeline::CWatch alive(m_lifeline);
    const std::shared_ptr<CModelBudget> budget = m_budget;
    // Woken where it stands: it keeps what it holds, and its links write only what they missed.
    item->GetModel().ResumeLinksWhereMissed();
    if (alive.IsAlive())
        item->GetModel().TellWritesComing();
    if (!alive.IsAlive())
    {
        Discard(item, *budget);
        return true;
    }
    if (index < GetCount())
        std::swap(item, m_items[slot]);
    LetGo(item, slot);
    return true;
}

void CSkinModelCollectionItemFactory::DisconnectParkedItems()
{
    for (const std::unique_ptr<CSkinModelCollectionItem>& item : m_parked)
        if (item != nullptr)
            item->Disconnect();
}

void CSkinModelCollectionItemFactory::DestroyParkedItems()
{
    for (size_t index = m_parked.size(); index-- > 0;)
        Discard(m_parked[index]);
    m_parked.clear();
}

void CSkinModelCollectionItemFactory::Discard(std::unique_ptr<CSkinModelCollectionItem>& item)
{
    Discard(item, *m_budget);
}

void CSkinModelCollectionItemFactory::Discard(std::unique_ptr<CSkinModelCollectionItem>& item, CModelBudget& budget)
{
    if (item == nullptr)
        return;
    const int objects = item->GetObjectCount();
    item.reset();
    budget.ReleaseObjects(objects);
}

void CSkinModelCollectionItemFactory::PrepareResize(int delta)
{
    if (delta > 0)
        m_items.resize(m_items.size() + static_cast<size_t>(delta));
}

void CSkinModelCollectionItemFactory::CompleteResize(int delta)
{
    if (delta >= 0)
        return;
    const size_t kept = m_items.size() - std::min(m_items.size(), static_cast<size_t>(-delta));
    for (size_t index = kept; index < m_items.size(); ++index)
        LetGo(m_items[index], index);
    m_items.resize(kept);
}

void CSkinModelCollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& attributes)
{
    if (index < 0 || index >= GetCount() || m_content == nullptr || Revive(index))
        return;
    // A load that has stopped at an error is void: its slots stay empty.
    if (m_budget->HasStopped())
        return;
    auto item = std::make_unique<CSkinModelCollectionItem>(m_target);
    if (auto* target = dynamic_cast<CSkinModel*>(&m_target))
        item->GetModel().FollowChangesFor(*target);
    // What the item's links set off as it is read may destroy this factory (they drop the item of another
    // collection that holds this one's): the item then goes on its own.
    const Core::CLifeline::CWatch alive(m_lifeline);
    const std::shared_ptr<CModelBudget> budget = m_budget;
    if (m_reading)
    {
        item->SetObjectCount(CItemReader(m_target, item->GetModel(), m_budget)
                                 .Read(item->GetModel(), *m_content, attributes, m_parserState));
    }
    else
    {
        // Held here while it reads: the factory may go meanwhile.
        std::unique_ptr<CItemReader> reader = std::move(m_reader);
        if (reader == nullptr)
            reader = std::make_unique<CItemReader>(m_target, item->GetModel(), m_budget);
        m_reading = true;
        item->SetObjectCount(reader->Read(item->GetModel(), *m_content, attributes, m_parserState));
        if (alive.IsAlive())
        {
            m_reading = false;
            m_reader = std::move(reader);
        }
    }
    if (!alive.IsAlive())
    {
        Discard(item, *budget);
        return;
    }
    item->GetModel().TellWritesComing();
    // The item's own links may have changed the collection's count meanwhile and taken its slot away;
    // what is left over, the slot's former item or this one, goes.
    if (index < GetCount())
        std::swap(item, m_items[static_cast<size_t>(index)]);
    LetGo(item, static_cast<size_t>(index));
}

void CSkinModelCollectionItemFactory::DeleteItem(int index)
{
    if (index >= 0 && index < GetCount())
        LetGo(m_items[static_cast<size_t>(index)], static_cast<size_t>(index));
}

ISkinCollectionItem* CSkinModelCollectionItemFactory::GetItem(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

ISkinCollectionItem* CSkinModelCollectionItemFactory::GetParkedItem(int slot)
{
    if (slot < 0 || slot >= GetParkedCount())
        return nullptr;
    return m_parked[static_cast<size_t>(slot)].get();
}
} // namespace Orvak::SkinEngine

#include "Orvak/SkinEngine/Model/CSkinModelCollectionItemFactory.h"

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"
#include "Orvak/SkinEngine/Model/ModelLoading.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/Parser/IParsedTemplate.h"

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
// What would be logged while an item is read is dropped, so nothing is logged: the cuts of the caps are
// told through the budget.
class CSkinModelCollectionItemFactory::CItemReader
{
public:
    CItemReader(ISkinModel& target, ISkinModel& firstModel, const std::shared_ptr<CCollectionItemBudget>& budget)
        : m_parser(nullptr), m_factory(nullptr, &m_parser, &firstModel, &target, nullptr)
    {
        m_factory.ShareCollectionItemBudget(budget, false);
    }

    void Read(ISkinModel& model, IParsedTemplate& content, const Containers::IConstNamedAttributes& attributes,
              const Serialization::CMemDataObject& parserState)
    {
        m_parser.GetPublicState().DeSerialize(parserState);
        m_factory.SetModel(&model);
        m_factory.OnModelStart(Containers::CNamedAttributes());
        std::unique_ptr<IParsedTemplateInstance> rest(content.Instantiate(attributes, m_parser));
        if (rest != nullptr)
            rest->Resume();
        m_factory.OnModelEnd();
    }

private:
    CSkinParser m_parser;
    CSkinModelFactory m_factory;
};

CSkinModelCollectionItemFactory::CSkinModelCollectionItemFactory(ISkinModel& target, IParsedTemplate* content,
                                                                 const Serialization::ISerialize& parserState,
                                                                 std::shared_ptr<CCollectionItemBudget> budget)
    : m_target(target), m_content(content), m_budget(std::move(budget))
{
    parserState.Serialize(m_parserState);
}

CSkinModelCollectionItemFactory::~CSkinModelCollectionItemFactory()
{
    // Newest first, as a shrinking count removes them.
    while (!m_items.empty())
        m_items.pop_back();
}

void CSkinModelCollectionItemFactory::PrepareResize(int delta)
{
    if (delta > 0)
        m_items.resize(m_items.size() + static_cast<size_t>(delta));
}

void CSkinModelCollectionItemFactory::CompleteResize(int delta)
{
    if (delta < 0)
        m_items.resize(m_items.size() - std::min(m_items.size(), static_cast<size_t>(-delta)));
}

void CSkinModelCollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& attributes)
{
    if (index < 0 || index >= GetCount() || m_content == nullptr)
        return;
    auto item = std::make_unique<CSkinModelCollectionItem>(m_target);
    if (m_reading)
    {
        CItemReader(m_target, item->GetModel(), m_budget).Read(item->GetModel(), *m_content, attributes, m_parserState);
    }
    else
    {
        if (m_reader == nullptr)
            m_reader = std::make_unique<CItemReader>(m_target, item->GetModel(), m_budget);
        m_reading = true;
        m_reader->Read(item->GetModel(), *m_content, attributes, m_parserState);
        m_reading = false;
    }
    // The item's own links may have changed the collection's count meanwhile and taken its slot away.
    if (index < GetCount())
        m_items[static_cast<size_t>(index)] = std::move(item);
}

void CSkinModelCollectionItemFactory::DeleteItem(int index)
{
    if (index >= 0 && index < GetCount())
        m_items[static_cast<size_t>(index)].reset();
}

ISkinCollectionItem* CSkinModelCollectionItemFactory::GetItem(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}
} // namespace Orvak::SkinEngine

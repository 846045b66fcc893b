#include "Orvak/SkinEngine/Model/CSkinModelCollectionItemFactory.h"

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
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
    RemoveModelObjects(m_target, m_model);
    m_model.Clear();
}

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
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    parser.GetPublicState().DeSerialize(m_parserState);
    {
        CSkinModelFactory factory(&log, &parser, &item->GetModel(), &m_target, nullptr);
        factory.ShareCollectionItemBudget(m_budget, false);
        factory.OnModelStart(Containers::CNamedAttributes());
        std::unique_ptr<IParsedTemplateInstance> rest(m_content->Instantiate(attributes, parser));
        if (rest != nullptr)
            rest->Resume();
        factory.OnModelEnd();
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

#include "Orvak/SkinEngine/Model/CSkinCollectionBase.h"

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/SkinEngine/Model/ISkinCollectionItemFactory.h"

#include <algorithm>
#include <string>

namespace Orvak::SkinEngine
{
CSkinCollectionBase::CSkinCollectionBase(const char* prefix)
    : m_prefix(prefix != nullptr ? prefix : ""), m_itemName("item_id"), m_budget(std::make_shared<CModelBudget>())
{
}

void CSkinCollectionBase::ShareItemBudget(const std::shared_ptr<CModelBudget>& budget)
{
    if (budget == nullptr || budget == m_budget)
        return;
    const int slots = m_factory != nullptr ? m_factory->GetCount() : 0;
    m_budget->Add(-slots);
    budget->Add(slots);
    m_budget = budget;
}

CSkinCollectionBase::~CSkinCollectionBase()
{
    RemoveAllItems();
}

void CSkinCollectionBase::RemoveAllItems()
{
    if (m_count != 0)
    {
        m_count = 0;
        Rebuild();
    }
}

int CSkinCollectionBase::Bounded(int count)
{
    return std::clamp(count, 0, kMaxCount);
}

void CSkinCollectionBase::Disconnect()
{
    if (m_factory != nullptr)
        DisconnectItems(0, m_factory->GetCount());
}

void CSkinCollectionBase::DisconnectItems(int from, int to)
{
    for (int index = from; index < to; ++index)
        if (ISkinCollectionItem* item = m_factory->GetItem(index))
            item->Disconnect();
}

void CSkinCollectionBase::SetItemFactory(ISkinCollectionItemFactory* factory)
{
    // A factory replaced takes its slots along: they no longer count among the live items.
    const int dropped = m_factory != nullptr ? m_factory->GetCount() : 0;
    m_factory.reset(factory);
    m_budget->Add((m_factory != nullptr ? m_factory->GetCount() : 0) - dropped);
    Rebuild();
}

void CSkinCollectionBase::ChangeCount(int count)
{
    // What was held back of the count asked before is no longer what this collection holds.
    m_budget->ForgetCut(m_prefix.GetString());
    if (count > kMaxCount)
        m_budget->RecordCut(m_prefix.GetString(), count, kMaxCount, "the limit of a collection");
    count = Bounded(count);
    if (count == m_count)
        return;
    m_count = count;
    Rebuild();
}

void CSkinCollectionBase::AddItemAttributes(Containers::CNamedAttributes& /*attributes*/, int /*index*/)
{
}

void CSkinCollectionBase::Rebuild()
{
    if (m_factory == nullptr || m_factory->GetCount() == m_count)
        return;
    const int before = m_factory->GetCount();
    if (m_count > before)
    {
        const int asked = m_count;
        m_count = before + m_budget->Fit(m_count - before);
        if (m_count < asked)
            m_budget->RecordCut(m_prefix.GetString(), asked, m_count, "the items a model's collections may hold");
        if (m_count == before)
            return;
    }
    const int after = m_count;
    m_countChanging.Notify(after);
    // The slots are counted as the factory makes and drops them, so that the items of nested collections,
    // built meanwhile, find the new ones counted, and a rebuild nested in this one counts its own.
    int slots = m_factory->GetCount();
    m_factory->PrepareResize(after - before);
    m_budget->Add(m_factory->GetCount() - slots);
    bool held = false;
    for (int index = before; index < after; ++index)
    {
        Containers::CNamedAttributes attributes;
        std::string id = std::string(m_prefix.GetString()) + "[" + std::to_string(index) + "]";
        attributes.SetValue(m_itemName.GetString(), id.c_str());
        AddItemAttributes(attributes, index);
        m_factory->CreateItem(index, attributes);
        const std::string refusal = m_factory->TakeRefusal();
        if (!refusal.empty())
        {
            held = true;
            m_count = index;
            m_budget->RecordCut(m_prefix.GetString(), "Collection \"" + std::string(m_prefix.GetString()) +
                                                          "\" holds " + std::to_string(index) +
                                                          (index == 1 ? " item" : " items") + ", as many as fit: " +
                                                          refusal + ".");
            break;
        }
    }
    if (after < before)
    {
        DisconnectItems(after, before);
        // A listener may have raised the count again while the items let go.
        const int now = std::min(m_count, before);
        for (int index = now; index < before; ++index)
            m_factory->DeleteItem(index);
    }
    slots = m_factory->GetCount();
    m_factory->CompleteResize(m_count - before);
    m_budget->Add(m_factory->GetCount() - slots);
    if (held && m_factory->GetCount() > m_count)
    {
        // The slots of the items left out go as a shrinking count's do; they hold no item.
        const int delta = m_count - m_factory->GetCount();
        slots = m_factory->GetCount();
        m_factory->PrepareResize(delta);
        m_factory->CompleteResize(delta);
        m_budget->Add(m_factory->GetCount() - slots);
    }
    m_countChanged.Notify();
}
} // namespace Orvak::SkinEngine

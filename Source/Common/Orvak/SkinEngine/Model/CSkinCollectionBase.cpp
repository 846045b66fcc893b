#include "Orvak/SkinEngine/Model/CSkinCollectionBase.h"

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/SkinEngine/Model/CCountChange.h"
#include "Orvak/SkinEngine/Model/ISkinCollectionItemFactory.h"

#include <algorithm>
#include <string>
#include <utility>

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
        CCountChange::NoteCountHeld(this, std::exchange(m_count, 0), 0);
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

bool CSkinCollectionBase::LetItemsGo(int from, int to)
{
    // A factory that parks the items that go keeps them as they stand until the change ends (it lets them
    // go then, before any of them is destroyed), in case the change asks for them again.
    if (m_factory != nullptr && m_factory->ParksItems() && CCountChange::ParksItems())
        return false;
    DisconnectItems(from, to);
    return true;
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
    CCountChange::NoteCountChanged(this, std::exchange(m_count, count), count);
    Rebuild();
}

void CSkinCollectionBase::TellCountChanged()
{
    const CCountChange::CTelling telling(dynamic_cast<const void*>(this));
    m_countChanged.Notify();
}

void CSkinCollectionBase::AddItemAttributes(Containers::CNamedAttributes& /*attributes*/, int /*index*/)
{
}

void CSkinCollectionBase::Rebuild()
{
    if (m_factory == nullptr)
        return;
    const int before = m_factory->GetCount();
    // Set while this collection builds its items, further up: the index of the next item to build.
    const bool nested = m_nextItem >= 0;
    if (!nested && before == m_count)
        return;
    if (m_count > before)
    {
        const int asked = m_count;
        m_count = before + m_budget->Fit(m_count - before);
        if (m_count < asked)
            m_budget->RecordCut(m_prefix.GetString(), asked, m_count, "the items a model's collections may hold");
        if (!nested && m_count == before)
            return;
    }
    if (nested && m_count > m_nextItem && !m_factory->CanCreateItem(m_nextItem))
    {
        // Asked for more from within the item being built, before it knows where it ends: the items
        // after it cannot know where they start yet. The change that builds it goes on to the new count
        // once it stands; only their slots are made now.
        ResizeSlots(m_count - before);
        return;
    }
    const CCountChange change;
    // What the change sets off may destroy this collection (a link of an item that drops the item of
    // another collection holding this one): nothing of it is touched from then on.
    const Core::CLifeline::CWatch alive(m_lifeline);
    OnChangeUnderWay();
    const int after = m_count;
    m_countChanging.Notify(after);
    if (!alive.IsAlive())
        return;
    // The slots are counted as the factory makes and drops them, so that the items of nested collections,
    // built meanwhile, find the new ones counted, and a rebuild nested in this one counts its own.
    int slots = m_factory->GetCount();
    m_factory->PrepareResize(after - before);
    m_budget->Add(m_factory->GetCount() - slots);
    // Items are built in their order, whatever a change nested in this one asks for: each starts where
    // the one before it ended.
    if (!nested)
        m_nextItem = before;
    m_nextItem = std::min(m_nextItem, after);
    CreateItems();
    if (!alive.IsAlive())
        return;
    if (after < before)
    {
        LetItemsGo(after, before);
        if (!alive.IsAlive())
            return;
        // A listener may have raised the count again while the items let go, or lowered it further.
        const int now = std::min(m_count, before);
        const int end = std::min(before, m_factory->GetCount());
        for (int index = now; index < end && alive.IsAlive(); ++index)
            m_factory->DeleteItem(index);
        if (!alive.IsAlive())
            return;
    }
    if (!nested)
        m_nextItem = -1;
    else
        m_nextItem = std::min(m_nextItem, m_count);
    // Slots that a change nested in this one dropped already are not dropped again.
    int delta = m_count - before;
    slots = m_factory->GetCount();
    if (delta < 0)
        delta = std::min(0, std::max(delta, m_count - slots));
    m_factory->CompleteResize(delta);
    m_budget->Add(m_factory->GetCount() - slots);
    // The slots of the items left out go as a shrinking count's do; they hold no item.
    if (m_factory->GetCount() > m_count)
        ResizeSlots(m_count - m_factory->GetCount());
    // A count set again from within the building of this collection's items (a loop of links through
    // them) is told as the outermost change of the collection ends, not at each step nested in it: the
    // items that stand follow the loop once a change, not once an item it adds.
    if (!nested)
        TellCountChanged();
}

void CSkinCollectionBase::CreateItems()
{
    const Core::CLifeline::CWatch alive(m_lifeline);
    while (m_nextItem < m_count)
    {
        // An item that another nested in its own building asks for more goes on once it stands.
        if (!m_factory->CanCreateItem(m_nextItem))
            return;
        const int index = m_nextItem++;
        Containers::CNamedAttributes attributes;
        std::string id = std::string(m_prefix.GetString()) + "[" + std::to_string(index) + "]";
        attributes.SetValue(m_itemName.GetString(), id.c_str());
        AddItemAttributes(attributes, index);
        m_factory->CreateItem(index, attributes);
        if (!alive.IsAlive())
            return;
        const std::string refusal = m_factory->TakeRefusal();
        if (!refusal.empty())
        {
            m_count = index;
            m_nextItem = index;
            m_budget->RecordCut(m_prefix.GetString(), "Collection \"" + std::string(m_prefix.GetString()) +
                                                          "\" holds " + std::to_string(index) +
                                                          (index == 1 ? " item" : " items") + ", as many as fit: " +
                                                          refusal + ".");
            return;
        }
    }
}

void CSkinCollectionBase::ResizeSlots(int delta)
{
    if (delta == 0)
        return;
    const int slots = m_factory->GetCount();
    m_factory->PrepareResize(delta);
    m_factory->CompleteResize(delta < 0 ? delta : 0);
    m_budget->Add(m_factory->GetCount() - slots);
}
} // namespace Orvak::SkinEngine

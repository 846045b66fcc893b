#include "Orvak/SkinEngine/Model/CForEachSkinCollection.h"

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/SkinEngine/Model/CCountChange.h"
#include "Orvak/SkinEngine/Model/ISkinCollectionItemFactory.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Orvak::SkinEngine
{
CForEachSkinCollection::~CForEachSkinCollection()
{
    CForEachSkinCollection::Disconnect();
    RemoveAllItems();
}

void CForEachSkinCollection::AddSource(const char* id, DataModel::IConstCollection& source)
{
    m_sources.push_back({Core::CCharString(id), &source});
    source.GetCountChangedEventProvider().AddListener(m_countChangedListener);
    source.GetCountChangingEventProvider().AddListener(m_countChangingListener);
    // Within a loop of counts the source's items change round after round before its listeners are told:
    // the items follow them as they come.
    if (auto* followed = dynamic_cast<CSkinCollectionBase*>(&source))
        followed->GetItemsFollowedEventProvider().AddListener(m_countChangedListener);
    ChangeCount(SmallestSourceCount());
}

void CForEachSkinCollection::Disconnect()
{
    CSkinCollectionBase::Disconnect();
    CloseHeldChanges();
    for (const SSource& source : m_sources)
    {
        source.collection->GetCountChangedEventProvider().RemoveListener(m_countChangedListener);
        source.collection->GetCountChangingEventProvider().RemoveListener(m_countChangingListener);
        if (auto* followed = dynamic_cast<CSkinCollectionBase*>(source.collection))
            followed->GetItemsFollowedEventProvider().RemoveListener(m_countChangedListener);
    }
    m_sources.clear();
}

void CForEachSkinCollection::ListSources(std::vector<const void*>& sources) const
{
    for (const SSource& source : m_sources)
        sources.push_back(dynamic_cast<const void*>(source.collection));
}

int CForEachSkinCollection::SmallestSourceCount() const
{
    if (m_sources.empty())
        return 0;
    int smallest = m_sources.front().collection->GetCount();
    for (const SSource& source : m_sources)
        smallest = std::min(smallest, source.collection->GetCount());
    return smallest < 1 ? 0 : smallest;
}

void CForEachSkinCollection::OnSourceCountChanging(int count)
{
    ISkinCollectionItemFactory* factory = GetItemFactory();
    if (factory == nullptr || GetCount() <= count)
        return;
    // The items let go now and go once the source has changed: one change of this collection's items,
    // not one for each item (every item that lets go would otherwise lay its group out again).
    factory->OpenChange();
    ++m_heldChanges;
    const CCountChange::CItemsGoAtOnce atOnce;
    const int from = count < 0 ? 0 : count;
    const Core::CLifeline::CWatch alive(GetLifeline());
    if (LetItemsGo(from, GetCount()) && alive.IsAlive())
        m_letGoFrom = std::min(m_letGoFrom, from);
}

void CForEachSkinCollection::OnSourceCountChanged()
{
    // Items let go for a source that has come back meanwhile stand for nothing any more: they go, and
    // are built anew below.
    const Core::CLifeline::CWatch alive(GetLifeline());
    const CCountChange::CItemsGoAtOnce atOnce;
    const int letGoFrom = std::exchange(m_letGoFrom, kNoneLetGo);
    if (letGoFrom < GetCount())
        ChangeCount(letGoFrom);
    // A source changed again from within this change (a link of an item it built set the source's count)
    // could not tell this collection, whose listener was busy: it goes on until it matches its sources,
    // so that no item of it stands for a source's item that is gone. It stops at a round that changes
    // nothing (the items' budget may hold it short), or after as many rounds as a collection may hold
    // items, where the items' links would not let it rest.
    for (int round = 0; round <= kMaxCount; ++round)
    {
        if (!alive.IsAlive())
            return;
        const int before = GetCount();
        ChangeCount(SmallestSourceCount());
        if (!alive.IsAlive())
            return;
        if (GetCount() == before || GetCount() == SmallestSourceCount())
            break;
    }
    CloseHeldChanges();
}

void CForEachSkinCollection::CloseHeldChanges()
{
    // Taken first: what closing a change sets off finds none held.
    const int held = std::exchange(m_heldChanges, 0);
    if (ISkinCollectionItemFactory* factory = GetItemFactory())
        for (int i = 0; i < held; ++i)
            factory->CloseChange();
}

void CForEachSkinCollection::AddItemAttributes(Containers::CNamedAttributes& attributes, int index)
{
    for (const SSource& source : m_sources)
    {
        const std::string name = std::string(source.id.GetString()) + "_" + GetItemName();
        const std::string value = std::string(source.id.GetString()) + "[" + std::to_string(index) + "]";
        attributes.SetValue(name.c_str(), value.c_str());
    }
}
} // namespace Orvak::SkinEngine

#include "Orvak/SkinEngine/Model/CSkinUICollectionItemFactory.h"

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/Layout/ILayoutCell.h"
#include "Orvak/SkinEngine/Model/CModelBudget.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/ISkinUI.h"
#include "Orvak/SkinEngine/Model/ISkinUIElementsHandler.h"
#include "Orvak/SkinEngine/Model/ModelLoading.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/Parser/IParsedTemplate.h"
#include "Orvak/SkinEngine/Parser/ReportParsingLog.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace Orvak::SkinEngine
{
CSkinUICollectionItem::CSkinUICollectionItem(ISkinUI& skinUI, std::unique_ptr<ISkinUI> skinData)
    : m_skinUI(skinUI), m_skinData(std::move(skinData))
{
    m_skinUI.AddCapture(m_skinData.get());
}

CSkinUICollectionItem::~CSkinUICollectionItem()
{
    CSkinUICollectionItem::Disconnect();
}

CSkinModel* CSkinUICollectionItem::GetItemModel()
{
    return &m_skinData->GetModel();
}

void CSkinUICollectionItem::Disconnect()
{
    m_skinUI.RemoveCapture(m_skinData.get());
    RemoveModelObjects(m_skinUI.GetModel(), m_skinData->GetModel());
    m_skinData->Reset();
}

CSkinUICollectionItemFactory::CSkinUICollectionItemFactory(ISkinUI& skinUI, IParsedTemplate* content,
                                                           ISkinUIItemBuilder& host, const ISkinUIHandlerState& state,
                                                           const Serialization::ISerialize& parserState,
                                                           std::shared_ptr<CModelBudget> budget)
    : m_skinUI(skinUI), m_content(content), m_host(host),
      m_budget(budget != nullptr ? std::move(budget) : std::make_shared<CModelBudget>())
{
    parserState.Serialize(m_parserState);
    m_states.push_back(state.Clone());
}

CSkinUICollectionItemFactory::~CSkinUICollectionItemFactory()
{
    *m_handle = nullptr;
    CCountChange::ForgetParkedItems(*this);
    // Newest first, as a shrinking count removes them.
    while (!m_items.empty())
    {
        DestroyItem(m_items.back());
        m_items.pop_back();
    }
    DestroyParked();
}

const ISkinUIHandlerState* CSkinUICollectionItemFactory::GetEndState() const
{
    // Parked items still stand where they were built, after those in their slots: what follows the
    // collection goes after them, so that an item the replay asks for again stands in its place.
    for (size_t index = m_parked.size(); index-- > 0;)
        if (m_parked[index].item != nullptr && m_parked[index].endState != nullptr)
            return m_parked[index].endState.get();
    // Within a change the slots it adds have no state until their items are built.
    for (size_t index = m_states.size(); index-- > 0;)
        if (m_states[index] != nullptr)
            return m_states[index].get();
    return nullptr;
}

ISkinUIHandlerState* CSkinUICollectionItemFactory::StateOf(size_t index) const
{
    return index < m_states.size() ? m_states[index].get() : nullptr;
}

void CSkinUICollectionItemFactory::PrepareResize(int delta)
{
    m_host.OpenItemsChange();
    if (m_resizing++ == 0)
    {
        // The cell where the items stand stays as it is: within the change its requests wait for the end,
        // and the items' own cells are built inactive. Handing a flag down to it would walk every cell in
        // it, the items that stay included.
        const ISkinUIHandlerState* first = StateOf(0);
        const Layout::ILayoutCell* cell = first != nullptr ? first->GetLayoutCell() : nullptr;
        m_savedLayoutActive = cell != nullptr && cell->IsLayoutActive();
        m_firstNewItem = m_items.size();
    }
    // A change nested in this one may build again items that were there before it.
    m_firstNewItem = std::min(m_firstNewItem, m_items.size());
    if (delta > 0)
    {
        m_states.resize(m_states.size() + static_cast<size_t>(delta));
        m_items.resize(m_items.size() + static_cast<size_t>(delta));
    }
}

void CSkinUICollectionItemFactory::CompleteResize(int delta)
{
    if (delta < 0)
    {
        // Entry 0, where the collection stands, always stays.
        const size_t removed = std::min(m_items.size(), static_cast<size_t>(-static_cast<long>(delta)));
        for (size_t index = m_items.size() - removed; index < m_items.size(); ++index)
            LetGo(m_items[index], index);
        m_items.resize(m_items.size() - removed);
        m_states.resize(m_items.size() + 1);
    }
    // The items built in an active cell take part in its layout from now on; in a cell still held
    // inactive (by the skin's build, or by the collection around this one) they are activated with it.
    // Those of changes nested in this one are activated with its own, when it ends.
    if (--m_resizing == 0 && m_savedLayoutActive)
        for (size_t index = std::min(m_firstNewItem, m_items.size()); index < m_items.size(); ++index)
            if (m_items[index] != nullptr)
                m_items[index]->GetSkinData().ActivateLayout();
    m_host.CloseItemsChange();
}

void CSkinUICollectionItemFactory::OpenChange()
{
    m_host.OpenItemsChange();
}

void CSkinUICollectionItemFactory::CloseChange()
{
    m_host.CloseItemsChange();
}

System::ITimerProvider* CSkinUICollectionItemFactory::GetPacingTimer(int& periodMs)
{
    // While the skin builds (its load, its state, the commands of its model) every count goes in at
    // once: the skin is shown with it.
    if (m_elementsHandler != nullptr || m_content == nullptr || !m_skinUI.IsShown())
        return nullptr;
    periodMs = kPacingPeriodMs;
    return m_skinUI.GetModel().GetTimerProvider();
}

namespace
{
std::atomic<uint64_t> g_itemWork{0};
} // namespace

uint64_t CSkinUICollectionItemFactory::GetItemWorkCount()
{
    return g_itemWork.load(std::memory_order_relaxed);
}

void CSkinUICollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& attributes)
{
    if (index < 0 || index >= GetCount() || m_content == nullptr)
        return;
    g_itemWork.fetch_add(1, std::memory_order_relaxed);
    if (Revive(index))
        return;
    CSkinModel& model = m_skinUI.GetModel();
    std::unique_ptr<ISkinUI> skinData = m_host.CreateSkinData(model.GetTimerProvider(), model.GetThreadInvoker());
    if (skinData == nullptr)
        return;
    auto item = std::make_unique<CSkinUICollectionItem>(m_skinUI, std::move(skinData));
    item->GetSkinData().GetModel().FollowChangesFor(model);
    // What the item's content sets off may destroy this factory (its links drop the item of another
    // collection that holds this one's): the item then goes on its own.
    const Core::CLifeline::CWatch alive(m_lifeline);
    SOrphanCare care{m_elementsHandler, m_budget};
    // The item's links act once it stands, and the next item knows where to start: what they set off
    // (this collection's count raised again, say) then builds the items after it in their order. It is
    // not in its slot yet, so that nothing they set off takes it away while they run.
    item->GetSkinData().GetModel().HoldLinks();
    const int outer = std::exchange(m_building, index);
    BuildItem(*item, index, attributes);
    if (!alive.IsAlive())
    {
        care.Destroy(item);
        return;
    }
    m_building = outer;
    if (m_refusal.empty())
    {
        m_itemsTakePart = m_itemsTakePart || item->GetSkinData().GetModel().TakesPartInReplays();
        // Noted before its links act: an item whose links take its own slot away leaves them noted too.
        std::vector<const void*> sources;
        std::vector<const void*> targets;
        item->GetSkinData().GetModel().ListEndsOfWritesBeyond(sources, targets);
        for (const void* source : sources)
            if (std::find(m_itemSources.begin(), m_itemSources.end(), source) == m_itemSources.end())
                m_itemSources.push_back(source);
        for (const void* target : targets)
            if (std::find(m_itemTargets.begin(), m_itemTargets.end(), target) == m_itemTargets.end())
                m_itemTargets.push_back(target);
        item->GetSkinData().GetModel().ReleaseLinks();
    }
    if (!alive.IsAlive())
    {
        care.Destroy(item);
        return;
    }
    if (m_refusal.empty())
        item->GetSkinData().GetModel().TellWritesComing();
    // The item's own content may have changed the collection's count meanwhile and taken its slot away;
    // what is left over, the slot's former item or this one, goes. So does an item left out.
    const bool refused = !m_refusal.empty();
    if (index < GetCount() && !refused)
        std::swap(item, m_items[static_cast<size_t>(index)]);
    if (refused)
        DestroyItem(item);
    else
        LetGo(item, static_cast<size_t>(index));
}

bool CSkinUICollectionItemFactory::Revive(int index)
{
    const auto slot = static_cast<size_t>(index);
    if (slot >= m_parked.size() || m_parked[slot].item == nullptr)
        return false;
    SParkedItem parked = std::move(m_parked[slot]);
    // The next item starts where this one ends, as it did.
    if (slot + 1 < m_states.size())
        m_states[slot + 1] = std::move(parked.endState);
    // Woken where it stands, it keeps what it holds: its links write only what they missed while it
    // was parked, once it stands, out of its slot.
    CSkinModel* model = parked.item->GetItemModel();
    const Core::CLifeline::CWatch alive(m_lifeline);
    SOrphanCare care{m_elementsHandler, m_budget};
    if (model != nullptr)
        model->ResumeLinksWhereMissed();
    if (alive.IsAlive() && model != nullptr)
        model->TellWritesComing();
    if (!alive.IsAlive())
    {
        care.Destroy(parked.item);
        return true;
    }
    if (index < GetCount())
        std::swap(parked.item, m_items[slot]);
    LetGo(parked.item, slot);
    return true;
}

void CSkinUICollectionItemFactory::LetGo(std::unique_ptr<CSkinUICollectionItem>& slot, size_t index)
{
    if (slot == nullptr)
        return;
    g_itemWork.fetch_add(1, std::memory_order_relaxed);
    // What its links wrote goes back to what the build gives it, unless the item is asked for again.
    if (CSkinModel* model = slot->GetItemModel())
        model->TellWritesGoing();
    if (!CCountChange::ParksItems())
    {
        DestroyItem(slot);
        return;
    }
    // Parked as it stands, with where the item after it started: nothing it holds acts until the replay
    // asks for it again.
    if (CSkinModel* model = slot->GetItemModel())
        model->PauseLinks();
    if (m_parked.size() <= index)
        m_parked.resize(index + 1);
    SParkedItem& parked = m_parked[index];
    // A slot holds one item: one parked there already goes.
    DestroyItem(parked.item);
    parked.item = std::move(slot);
    parked.endState = index + 1 < m_states.size() ? std::move(m_states[index + 1]) : nullptr;
    CCountChange::ParkItems(*this);
}

void CSkinUICollectionItemFactory::OpenParkedChange()
{
    // One change of the items' host, as a count change that removes them is: the cells they leave are
    // laid out once.
    m_host.OpenItemsChange();
}

void CSkinUICollectionItemFactory::CloseParkedChange()
{
    m_host.CloseItemsChange();
}

void CSkinUICollectionItemFactory::DisconnectParkedItems()
{
    // Newest first, as a shrinking count removes them: each leaves its group from the end.
    for (auto parked = m_parked.rbegin(); parked != m_parked.rend(); ++parked)
        if (parked->item != nullptr)
            parked->item->Disconnect();
}

void CSkinUICollectionItemFactory::DestroyParkedItems()
{
    if (m_parked.empty())
        return;
    m_host.OpenItemsChange();
    DestroyParked();
    m_host.CloseItemsChange();
}

void CSkinUICollectionItemFactory::DestroyParked()
{
    for (size_t index = m_parked.size(); index-- > 0;)
        DestroyItem(m_parked[index].item);
    m_parked.clear();
}

std::string CSkinUICollectionItemFactory::TakeRefusal()
{
    return std::exchange(m_refusal, {});
}

void CSkinUICollectionItemFactory::BuildItem(CSkinUICollectionItem& item, int index,
                                             const Containers::IConstNamedAttributes& attributes)
{
    const auto next = static_cast<size_t>(index) + 1;
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    parser.GetPublicState().DeSerialize(m_parserState);
    std::unique_ptr<ISkinUIElementsHandler> handler =
        m_host.CreateElementsHandler(log, parser, item.GetSkinData(), m_skinUI);
    if (handler != nullptr)
    {
        handler->ShareModelBudget(m_budget);
        handler->SetOpenListTarget(m_elementsHandler);
        const ISkinUIHandlerState* state = StateOf(static_cast<size_t>(index));
        if (state != nullptr)
            handler->SetState(*state);
        // The cell where the item starts stays as the change found it: an active one holds its requests
        // for the end of the change, and the item's own cells are built inactive.
        const Layout::ILayoutCell* cell = state != nullptr ? state->GetLayoutCell() : nullptr;
        handler->SetLayoutActiveAtBuild(cell != nullptr && cell->IsLayoutActive());
        handler->StartItemModel(Containers::CNamedAttributes());
        std::unique_ptr<IParsedTemplateInstance> rest(m_content->Instantiate(attributes, parser));
        if (rest != nullptr)
            rest->Resume();
        handler->BuildWidgets();
        item.SetObjectCount(handler->GetModelObjectsMade());
        m_refusal = handler->GetSkinBoundPassed();
        // An item left out hands nothing on: its slot and those after it go.
        if (!m_refusal.empty())
            return;
        if (next < m_states.size())
            m_states[next] = handler->GetCurrentState();
    }
    // The next item goes on where this one started when this one could not tell where it ended.
    if (next < m_states.size() && m_states[next] == nullptr)
        if (const ISkinUIHandlerState* state = StateOf(static_cast<size_t>(index)))
            m_states[next] = state->Clone();
    if (log.GetMessagesCount(Core::IMessageLog::kError) > 0)
        ReportParsingLog(&log, nullptr, true, true);
    // The handler goes before the parser that holds its element commands.
    handler.reset();
}

void CSkinUICollectionItemFactory::DestroyItem(std::unique_ptr<CSkinUICollectionItem>& slot)
{
    SOrphanCare{m_elementsHandler, m_budget}.Destroy(slot);
}

void CSkinUICollectionItemFactory::SOrphanCare::Destroy(std::unique_ptr<CSkinUICollectionItem>& slot) const
{
    if (slot == nullptr)
        return;
    // Openings still queued in the skin's list would run on widgets that die with the item.
    if (elementsHandler != nullptr)
        slot->GetSkinData().RemovePendingOpens(elementsHandler);
    const int objects = slot->GetObjectCount();
    slot.reset();
    budget->ReleaseObjects(objects);
}

bool CSkinUICollectionItemFactory::CanCreateItem(int index) const
{
    return m_building < 0 || index != m_building + 1;
}

void CSkinUICollectionItemFactory::DeleteItem(int index)
{
    if (index >= 0 && index < GetCount())
        LetGo(m_items[static_cast<size_t>(index)], static_cast<size_t>(index));
}

ISkinCollectionItem* CSkinUICollectionItemFactory::GetItem(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

ISkinCollectionItem* CSkinUICollectionItemFactory::GetParkedItem(int slot)
{
    if (slot < 0 || slot >= GetParkedCount())
        return nullptr;
    return m_parked[static_cast<size_t>(slot)].item.get();
}
} // namespace Orvak::SkinEngine

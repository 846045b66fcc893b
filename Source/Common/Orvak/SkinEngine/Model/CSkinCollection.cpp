#include "Orvak/SkinEngine/Model/CSkinCollection.h"

#include "Orvak/Core/ICommand.h"
#include "Orvak/DataModel/CLinkWrite.h"
#include "Orvak/SkinEngine/Model/ISkinCollectionItemFactory.h"
#include "Orvak/System/ITimerProvider.h"

#include <algorithm>
#include <utility>

namespace Orvak::SkinEngine
{
namespace
{
// Set from outside the changes of counts and the build's steps (a knob, a state, a link from a value that
// follows the audio): paced while shown.
bool IsSetFromOutside()
{
    return !CCountChange::IsUnderWay() && !CCountChange::CBuildSteps::AreUnderWay();
}
} // namespace

CSkinCollection::~CSkinCollection()
{
    // The items go while this is still a collection that can refuse their links' counts: a count set
    // now would start a refresh that nothing takes off again.
    m_going = true;
    ForgetWaiting();
    RemoveAllItems();
    StopPacing();
    ForgetWaiting();
}

void CSkinCollection::ForgetWaiting()
{
    CCountChange::ForgetTurns(*this);
    if (m_countPending || m_tellingPending)
        CCountChange::ForgetPending(*this);
    m_countPending = false;
    m_pendingFromItems = false;
    m_tellingPending = false;
    m_pendingCause.Clear();
    m_tellingCause.Clear();
}

int CSkinCollection::InRange(int count) const
{
    return std::min(std::max(count, m_minimum), m_maximum);
}

void CSkinCollection::SetCount(int count)
{
    Ask(count, true);
}

void CSkinCollection::Ask(int count, bool mayWait)
{
    if (m_going)
        return;
    // Asked from within a change (what a change of counts sets off: the links of the items it builds,
    // the listeners of the counts it changed), the count waits for the outermost change to end, so that
    // a loop goes round rather than deeper. A link that this count's own change told, and whose write
    // set off what asks for it now, asks for nothing.
    const bool waits = mayWait && CCountChange::DefersCounts();
    if (waits && !CCountChange::NoteCause(m_pendingCause))
        return;
    count = InRange(count);
    if (m_awaitingTurn)
        m_setBeforeTurn = true;
    const bool fromOutside = IsSetFromOutside();
    // What the links of items write goes with the items: it is not asked for.
    if (fromOutside && !(DataModel::CLinkWrite::IsUnderWay() && m_changeWatcher != nullptr &&
                         m_changeWatcher->IsHeldByItems(GetCountObject())))
    {
        const int asked = std::exchange(m_askedCount, count);
        // Asked for anew, the build with the values asked for may end elsewhere, even where the count
        // stays as it is.
        if (Bounded(asked) != Bounded(count) && m_changeWatcher != nullptr && !m_going)
        {
            TellReached();
            m_changeWatcher->OnChangeEnded();
        }
    }
    if (fromOutside && m_pacing != nullptr)
    {
        // A refresh is under way: the latest count waits for its end.
        m_held = true;
        m_heldCount = count;
        return;
    }
    // The latest count asked for: one held for the refresh no longer is.
    m_held = false;
    if (waits)
    {
        m_pendingCount = count;
        const DataModel::CLinkWrite* write = DataModel::CLinkWrite::GetInnermost();
        m_pendingFromItems = m_pendingFromItems || (write != nullptr && write->IsInItem());
        if (!std::exchange(m_countPending, true))
            CCountChange::AwaitCount(*this);
        return;
    }
    // Applied at once, it is the latest: one that waits no longer is.
    if (std::exchange(m_countPending, false))
    {
        CCountChange::ForgetPendingCount(*this);
        m_pendingCause.Clear();
    }
    Apply(count);
}

void CSkinCollection::TakePendingCount()
{
    if (!std::exchange(m_countPending, false) || m_going)
        return;
    const bool fromItems = std::exchange(m_pendingFromItems, false);
    const bool stays = Bounded(m_pendingCount) == GetCount();
    if (!stays && KeepsChanging(Bounded(m_pendingCount)))
        return;
    const CCountChange::CCause cause = std::exchange(m_pendingCause, {});
    const CCountChange::CFrom from(cause);
    const Core::CLifeline::CWatch alive(GetLifeline());
    m_takingPending = true;
    Apply(m_pendingCount);
    if (!alive.IsAlive())
        return;
    m_takingPending = false;
    // Asked by the links of items for the count it holds, after other counts moved since its listeners
    // last heard of it (another writer of a count in the loop, say): what they write from it may no
    // longer hold, and they hear of it again, so that a loop through items comes to rest where each of
    // its links holds. Once a count moves in between at most: a loop that rests asks no more.
    if (stays && fromItems && m_toldAt != CCountChange::GetCountChanges())
    {
        CCountChange::NoteCurrentCause(m_tellingCause);
        if (!std::exchange(m_tellingPending, true))
            CCountChange::AwaitTelling(*this);
    }
}

bool CSkinCollection::KeepsChanging(int count)
{
    if (m_changeNumber != CCountChange::GetChangeNumber())
    {
        m_changeNumber = CCountChange::GetChangeNumber();
        m_changesInLoop = 0;
        m_stoppedInLoop = false;
    }
    if (m_stoppedInLoop)
        return true;
    if (++m_changesInLoop <= kMaxChangesInLoop && !CCountChange::GoesRoundAgain(*this, count))
        return false;
    m_stoppedInLoop = true;
    GetItemBudget().RecordCut(GetPrefix(), "Collection \"" + std::string(GetPrefix()) + "\" stops at " +
                                               std::to_string(GetCount()) + (GetCount() == 1 ? " item" : " items") +
                                               ": the links that set its count change it again and again.");
    return true;
}

void CSkinCollection::TellCountChanged()
{
    m_tellAtTurn = false;
    // A change that a loop of counts makes is told once the loop has no count left to apply: the items
    // that stand follow the loop once, not at every round.
    if (m_takingPending)
    {
        CCountChange::NoteCurrentCause(m_tellingCause);
        if (!std::exchange(m_tellingPending, true))
            CCountChange::AwaitTelling(*this);
        TellItemsFollowers();
        return;
    }
    m_toldAt = CCountChange::GetCountChanges();
    CSkinCollectionBase::TellCountChanged();
}

void CSkinCollection::TellPendingChange()
{
    if (!std::exchange(m_tellingPending, false) || m_going)
        return;
    const CCountChange::CCause cause = std::exchange(m_tellingCause, {});
    const CCountChange::CFrom from(cause);
    m_toldAt = CCountChange::GetCountChanges();
    CSkinCollectionBase::TellCountChanged();
}

void CSkinCollection::Apply(int count)
{
    // Asked again from within what its own change builds (its items' links, a FOREACH over it): nested in
    // that change, which starts the one refresh, if any.
    if (m_applying)
    {
        ChangeCount(count);
        return;
    }
    const int before = GetCount();
    const Core::CLifeline::CWatch alive(GetLifeline());
    m_applying = true;
    ChangeCount(count);
    if (!alive.IsAlive())
        return;
    m_applying = false;
    // Only a change that was made starts a refresh: one that changed nothing leaves the next change free
    // to go in at once. The build's steps are not shown as they go.
    if (GetCount() != before && !CCountChange::CBuildSteps::AreUnderWay())
        StartPacing();
}

void CSkinCollection::TakeBuildCount(int count)
{
    m_askedCount = InRange(count);
    m_held = false;
    m_awaitingTurn = false;
    const Core::CLifeline::CWatch alive(GetLifeline());
    // The build's own step: the items that it builds stand before the build goes on.
    if (!std::exchange(m_setBeforeTurn, false))
        Ask(count, false);
    // The build tells the listeners of every count it gives, which comes from none: a replay tells them
    // too, where the count it gives is the one that stood, so that what follows the count writes as the
    // build has it write.
    if (alive.IsAlive() && std::exchange(m_tellAtTurn, false))
        TellCountChanged();
}

void CSkinCollection::OnRefresh()
{
    if (!m_held)
    {
        // Nothing came during the refresh: the next change goes in at once again.
        StopPacing();
        return;
    }
    m_held = false;
    Apply(m_heldCount);
}

void CSkinCollection::StartPacing()
{
    // The command is its timer's identity and one removal takes one entry off: a second entry would
    // outlive the collection.
    if (m_pacing != nullptr)
        return;
    int periodMs = 0;
    ISkinCollectionItemFactory* factory = GetItemFactory();
    if (System::ITimerProvider* timer = factory != nullptr ? factory->GetPacingTimer(periodMs) : nullptr)
    {
        m_pacing = timer;
        m_pacing->AddTimer(periodMs, &m_refreshCommand);
    }
}

void CSkinCollection::StopPacing()
{
    if (m_pacing == nullptr)
        return;
    Core::ICommand* command = &m_refreshCommand;
    std::exchange(m_pacing, nullptr)->RemoveTimer(command, false);
    m_held = false;
}

void CSkinCollection::Disconnect()
{
    ForgetWaiting();
    StopPacing();
    m_changeWatcher = nullptr;
    CSkinCollectionBase::Disconnect();
}

void CSkinCollection::OnChangeUnderWay()
{
    // A collection that goes takes no part in what the change leaves; the build's steps end where the
    // build ends already.
    if (!m_going && m_changeWatcher != nullptr && !CCountChange::CBuildSteps::AreUnderWay())
    {
        TellReached();
        CCountChange::Watch(*m_changeWatcher);
    }
}

void CSkinCollection::TellReached()
{
    m_changeWatcher->OnReached(dynamic_cast<const void*>(this));
    if (GetCountObject() != nullptr)
        m_changeWatcher->OnReached(GetCountObject());
}

void CSkinCollection::Empty()
{
    AwaitTurn();
    ChangeCount(0);
}

void CSkinCollection::AwaitTurn()
{
    m_awaitingTurn = true;
    m_setBeforeTurn = false;
    m_tellAtTurn = CCountChange::CBuildSteps::AreReplayed();
}
} // namespace Orvak::SkinEngine

#include "Orvak/SkinEngine/Model/CSkinCollection.h"

#include "Orvak/Core/ICommand.h"
#include "Orvak/SkinEngine/Model/CCountChange.h"
#include "Orvak/SkinEngine/Model/ISkinCollectionItemFactory.h"
#include "Orvak/System/ITimerProvider.h"

#include <algorithm>
#include <utility>

namespace Orvak::SkinEngine
{
CSkinCollection::~CSkinCollection()
{
    // The items go while this is still a collection that can refuse their links' counts: a count set
    // now would start a refresh that nothing takes off again.
    m_going = true;
    RemoveAllItems();
    StopPacing();
    if (m_watching)
        CCountChange::Forget(*this);
}

int CSkinCollection::GetAskedCount() const
{
    if (m_held)
        return Bounded(m_heldCount);
    return m_countLooped ? Bounded(m_askedCount) : GetCount();
}

void CSkinCollection::SetCount(int count)
{
    if (m_going || m_countHeld)
        return;
    count = std::min(std::max(count, m_minimum), m_maximum);
    if (m_awaitingTurn)
        m_setBeforeTurn = true;
    if (!CCountChange::IsUnderWay() && !CCountChange::CBuildSteps::AreUnderWay())
    {
        // Asked for from outside any change of counts.
        m_askedCount = count;
        // Where a loop left the count, even the count it holds, asked for again, may rest elsewhere in
        // the build that starts from it: told as a loop that ended.
        if (std::exchange(m_countLooped, false) && m_changeWatcher != nullptr)
            m_changeWatcher->OnChangeEnded(true);
    }
    if (m_changing)
    {
        // Entered again from what this collection's own change builds (its items' links, a FOREACH over
        // it): the count goes in at once, nested, as it does while the skin builds, so that a loop of
        // links comes to rest within this change. The change under way starts the one refresh, if any.
        if (Bounded(count) != GetCount())
            CCountChange::NoteLoop();
        ChangeCount(count);
        return;
    }
    if (CCountChange::IsUnderWay())
    {
        // Set from within another collection's change (a link between their counts, or from its items):
        // part of that change, at once, as while the skin builds, so that a loop through several counts
        // comes to rest within it. It is the latest count asked for; one held for the refresh no longer
        // is.
        m_held = false;
        const int before = GetCount();
        ApplyCount(count);
        if (GetCount() != before)
            StartPacing();
        else
            PassOnUnchanged();
        return;
    }
    if (m_pacing != nullptr && !m_atOnce)
    {
        // A refresh is under way: the latest count waits for its end.
        m_held = true;
        m_heldCount = count;
        return;
    }
    const int before = GetCount();
    ApplyCount(count);
    // Only a change that was made starts a refresh: one that changed nothing (a link that hands on the
    // count the collection has) leaves the next change free to go in at once.
    if (GetCount() != before)
        StartPacing();
    else
        PassOnUnchanged();
}

void CSkinCollection::PassOnUnchanged()
{
    // What follows from the count is written again, as the build writes every link once (the items'
    // links as the items stand): a count that another one sets back from it then comes back to the
    // change, which loops, where a count left where it stood would end the change short of where the
    // build ends it. As this collection's own change, so that what comes back ends here, and as a change
    // of counts, so that nothing it sets is a value asked for.
    const CCountChange change;
    OnChangeUnderWay();
    m_changing = true;
    NotifyCountAgain();
    m_changing = false;
}

void CSkinCollection::TakeBuildCount(int count)
{
    m_askedCount = std::min(std::max(count, m_minimum), m_maximum);
    m_awaitingTurn = false;
    if (std::exchange(m_setBeforeTurn, false))
        return;
    SetCount(count);
}

void CSkinCollection::ApplyCount(int count)
{
    m_changing = true;
    ChangeCount(count);
    m_changing = false;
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
    const int before = GetCount();
    ApplyCount(m_heldCount);
    if (GetCount() == before)
        PassOnUnchanged();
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
    StopPacing();
    m_changeWatcher = nullptr;
    CSkinCollectionBase::Disconnect();
}

void CSkinCollection::OnChangeUnderWay()
{
    // A collection that goes takes no part in what the change leaves.
    if (m_going)
        return;
    if (!m_watching)
    {
        m_watching = true;
        CCountChange::Watch(*this);
    }
    if (m_changeWatcher != nullptr)
        CCountChange::Watch(*m_changeWatcher);
}

void CSkinCollection::OnChangeEnded(bool looped)
{
    m_watching = false;
    if (looped)
        m_countLooped = true;
}

void CSkinCollection::SetCountHeld(bool held)
{
    if (held)
        StopPacing();
    m_countHeld = held;
}

void CSkinCollection::SetAtOnce(bool atOnce)
{
    m_atOnce = atOnce;
    if (m_atOnce && std::exchange(m_held, false))
        ApplyCount(m_heldCount);
}

void CSkinCollection::Empty()
{
    m_awaitingTurn = true;
    m_setBeforeTurn = false;
    m_changing = true;
    ChangeCount(0);
    m_changing = false;
}
} // namespace Orvak::SkinEngine

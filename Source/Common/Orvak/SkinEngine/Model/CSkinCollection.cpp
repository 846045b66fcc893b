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
    RemoveAllItems();
    StopPacing();
}

int CSkinCollection::InRange(int count) const
{
    return std::min(std::max(count, m_minimum), m_maximum);
}

void CSkinCollection::SetCount(int count)
{
    if (m_going)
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
    Apply(count);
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
    if (std::exchange(m_setBeforeTurn, false))
        return;
    SetCount(count);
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
}
} // namespace Orvak::SkinEngine

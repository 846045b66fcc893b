#include "Orvak/SkinEngine/Model/CCountChange.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Orvak::SkinEngine
{
namespace
{
using CWatchers = std::unordered_set<CCountChange::IWatcher*>;
using CHolders = std::vector<CCountChange::IParkedItems*>;

// The watchers of an outermost change that ended, being told, and those of the changes that ended
// before it whose telling it nests in.
struct STelling
{
    CWatchers watchers;
    STelling* outer = nullptr;
};

// The changes under way on this thread, nested in one another. Nothing in it needs destroying when the
// thread ends: a thread-local object that did would keep the library that holds it loaded after it is
// closed. The watchers live from the first one to the end of the outermost change, the holders of
// parked items from the first one to the end of the outermost change or replay (or, kept for a replay,
// to the end of that replay).
struct SChanges
{
    int depth = 0;
    int atOnce = 0;
    int buildSteps = 0;
    int replays = 0;
    CWatchers* watchers = nullptr;
    STelling* telling = nullptr;
    CHolders* parked = nullptr;
    bool destroyingParked = false;
    bool keepParked = false;
    unsigned replayNumber = 0;
};

thread_local SChanges t_changes;

// Lets every item still parked go, then destroys them, once neither a change nor a replay is under way.
void DestroyParkedItems()
{
    SChanges& changes = t_changes;
    // Kept for one replay at most.
    changes.keepParked = false;
    // A change that destroying them sets off parks its own items among those being destroyed.
    if (changes.parked == nullptr || changes.depth > 0 || changes.replays > 0 || changes.destroyingParked)
        return;
    changes.destroyingParked = true;
    const std::unique_ptr<CHolders> holders(changes.parked);
    changes.parked = nullptr;
    // Disconnected while every item parked still stands, whatever one refers to in another; each
    // holder's in one change of its host.
    for (CCountChange::IParkedItems* holder : *holders)
    {
        holder->OpenParkedChange();
        holder->DisconnectParkedItems();
        holder->CloseParkedChange();
    }
    // Destroying a holder's items may destroy other holders (the collections inside them), which forget
    // themselves as they go, and take their parked items along: one at a time, from the last parked.
    changes.parked = holders.get();
    while (!holders->empty())
    {
        CCountChange::IParkedItems* holder = holders->back();
        holders->pop_back();
        holder->DestroyParkedItems();
    }
    changes.parked = nullptr;
    changes.destroyingParked = false;
}
} // namespace

CCountChange::CCountChange()
{
    ++t_changes.depth;
}

CCountChange::~CCountChange()
{
    SChanges& changes = t_changes;
    if (--changes.depth > 0)
        return;
    // Told while the items the change let go are still parked: a watcher may keep them for the replay
    // it makes soon after. Taken first: a watcher told may ask again within a change of its own. One at
    // a time: a watcher that goes meanwhile forgets itself.
    if (changes.watchers != nullptr)
    {
        STelling telling;
        telling.outer = changes.telling;
        telling.watchers.swap(*changes.watchers);
        delete changes.watchers;
        changes.watchers = nullptr;
        changes.telling = &telling;
        while (!telling.watchers.empty())
        {
            IWatcher* watcher = *telling.watchers.begin();
            telling.watchers.erase(telling.watchers.begin());
            watcher->OnChangeEnded();
        }
        changes.telling = telling.outer;
    }
    if (!changes.keepParked)
        DestroyParkedItems();
}

void CCountChange::KeepParkedUntilReplay()
{
    t_changes.keepParked = true;
}

void CCountChange::ReleaseKeptItems()
{
    if (t_changes.keepParked)
        DestroyParkedItems();
}

bool CCountChange::IsUnderWay()
{
    return t_changes.depth > 0;
}

void CCountChange::Watch(IWatcher& watcher)
{
    SChanges& changes = t_changes;
    if (changes.depth == 0)
        return;
    if (changes.watchers == nullptr)
        changes.watchers = new CWatchers;
    changes.watchers->insert(&watcher);
}

void CCountChange::Forget(IWatcher& watcher)
{
    SChanges& changes = t_changes;
    if (changes.watchers != nullptr)
        changes.watchers->erase(&watcher);
    for (STelling* telling = changes.telling; telling != nullptr; telling = telling->outer)
        telling->watchers.erase(&watcher);
}

bool CCountChange::ParksItems()
{
    const SChanges& changes = t_changes;
    return (changes.depth > 0 && changes.atOnce == 0) || changes.replays > 0 || changes.destroyingParked;
}

void CCountChange::ParkItems(IParkedItems& holder)
{
    SChanges& changes = t_changes;
    if (!ParksItems())
        return;
    if (changes.parked == nullptr)
        changes.parked = new CHolders;
    if (std::find(changes.parked->begin(), changes.parked->end(), &holder) == changes.parked->end())
        changes.parked->push_back(&holder);
}

void CCountChange::ForgetParkedItems(IParkedItems& holder)
{
    if (CHolders* parked = t_changes.parked)
        parked->erase(std::remove(parked->begin(), parked->end(), &holder), parked->end());
}

CCountChange::CItemsGoAtOnce::CItemsGoAtOnce()
{
    ++t_changes.atOnce;
}

CCountChange::CItemsGoAtOnce::~CItemsGoAtOnce()
{
    --t_changes.atOnce;
}

CCountChange::CBuildSteps::CBuildSteps(bool replay) : m_replay(replay)
{
    ++t_changes.buildSteps;
    if (m_replay && t_changes.replays++ == 0)
        ++t_changes.replayNumber;
}

CCountChange::CBuildSteps::~CBuildSteps()
{
    --t_changes.buildSteps;
    if (m_replay)
    {
        --t_changes.replays;
        DestroyParkedItems();
    }
}

bool CCountChange::CBuildSteps::AreUnderWay()
{
    return t_changes.buildSteps > 0;
}

bool CCountChange::CBuildSteps::AreReplayed()
{
    return t_changes.replays > 0;
}

unsigned CCountChange::CBuildSteps::GetReplayNumber()
{
    return t_changes.replayNumber;
}

bool CCountChange::DestroysParkedItems()
{
    return t_changes.destroyingParked;
}
} // namespace Orvak::SkinEngine

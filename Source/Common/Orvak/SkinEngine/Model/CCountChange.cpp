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

// The changes under way on this thread, nested in one another. Nothing in it needs destroying when the
// thread ends: a thread-local object that did would keep the library that holds it loaded after it is
// closed. The watchers live from the first one to the end of the outermost change, the holders of
// parked items from the first one to the end of the outermost replay.
struct SChanges
{
    int depth = 0;
    int buildSteps = 0;
    int replays = 0;
    CWatchers* watchers = nullptr;
    CHolders* parked = nullptr;
};

thread_local SChanges t_changes;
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
    // Taken first: a watcher told may ask again within a change of its own.
    const std::unique_ptr<CWatchers> watchers(changes.watchers);
    changes.watchers = nullptr;
    if (watchers != nullptr)
        for (IWatcher* watcher : *watchers)
            watcher->OnChangeEnded();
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
    if (t_changes.watchers != nullptr)
        t_changes.watchers->erase(&watcher);
}

CCountChange::CBuildSteps::CBuildSteps(bool replay) : m_replay(replay)
{
    ++t_changes.buildSteps;
    if (m_replay)
        ++t_changes.replays;
}

CCountChange::CBuildSteps::~CBuildSteps()
{
    SChanges& changes = t_changes;
    --changes.buildSteps;
    if (!m_replay || --changes.replays > 0)
        return;
    // One at a time, from the last parked: destroying a holder's items may destroy other holders (the
    // collections inside them), which forget themselves as they go.
    while (changes.parked != nullptr && !changes.parked->empty())
    {
        IParkedItems* holder = changes.parked->back();
        changes.parked->pop_back();
        holder->DestroyParkedItems();
    }
    delete changes.parked;
    changes.parked = nullptr;
}

bool CCountChange::CBuildSteps::AreReplayed()
{
    return t_changes.replays > 0;
}

bool CCountChange::CBuildSteps::AreUnderWay()
{
    return t_changes.buildSteps > 0;
}

void CCountChange::CBuildSteps::ParkItems(IParkedItems& holder)
{
    SChanges& changes = t_changes;
    if (changes.replays == 0)
        return;
    if (changes.parked == nullptr)
        changes.parked = new CHolders;
    if (std::find(changes.parked->begin(), changes.parked->end(), &holder) == changes.parked->end())
        changes.parked->push_back(&holder);
}

void CCountChange::CBuildSteps::ForgetParkedItems(IParkedItems& holder)
{
    if (CHolders* parked = t_changes.parked)
        parked->erase(std::remove(parked->begin(), parked->end(), &holder), parked->end());
}
} // namespace Orvak::SkinEngine

#include "Orvak/SkinEngine/Model/CCountChange.h"

#include <memory>
#include <unordered_set>

namespace Orvak::SkinEngine
{
namespace
{
using CWatchers = std::unordered_set<CCountChange::IWatcher*>;

// The changes under way on this thread, nested in one another. Nothing in it needs destroying when the
// thread ends: a thread-local object that did would keep the library that holds it loaded after it is
// closed. The watchers live from the first one to the end of the outermost change.
struct SChanges
{
    int depth = 0;
    int buildSteps = 0;
    int stepsTakenAgain = 0;
    bool looped = false;
    CWatchers* watchers = nullptr;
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
    const bool looped = changes.looped;
    changes.looped = false;
    // Taken first: a watcher told may ask again within a change of its own.
    const std::unique_ptr<CWatchers> watchers(changes.watchers);
    changes.watchers = nullptr;
    if (watchers != nullptr)
        for (IWatcher* watcher : *watchers)
            watcher->OnChangeEnded(looped);
}

bool CCountChange::IsUnderWay()
{
    return t_changes.depth > 0;
}

void CCountChange::NoteLoop()
{
    if (t_changes.depth > 0)
        t_changes.looped = true;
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

CCountChange::CBuildSteps::CBuildSteps(bool takenAgain) : m_takenAgain(takenAgain)
{
    ++t_changes.buildSteps;
    if (m_takenAgain)
        ++t_changes.stepsTakenAgain;
}

CCountChange::CBuildSteps::~CBuildSteps()
{
    --t_changes.buildSteps;
    if (m_takenAgain)
        --t_changes.stepsTakenAgain;
}

bool CCountChange::CBuildSteps::AreTakenAgain()
{
    return t_changes.stepsTakenAgain > 0;
}

bool CCountChange::CBuildSteps::AreUnderWay()
{
    return t_changes.buildSteps > 0;
}

void CCountChange::Forget(IWatcher& watcher)
{
    if (t_changes.watchers != nullptr)
        t_changes.watchers->erase(&watcher);
}
} // namespace Orvak::SkinEngine

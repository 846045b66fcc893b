#include "Orvak/SkinEngine/Model/CCountChange.h"

#include "Orvak/Core/ICommand.h"
#include "Orvak/DataModel/CLinkWrite.h"
#include "Orvak/DataModel/CValueTelling.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Orvak::SkinEngine
{
namespace
{
using CWatchers = std::unordered_set<CCountChange::IWatcher*>;
using CHolders = std::vector<CCountChange::IParkedItems*>;
using CPending = std::deque<CCountChange::IPendingCount*>;

// The counts each collection went from and to within the outermost change, as one number each.
using CTurns = std::unordered_map<const CCountChange::IPendingCount*, std::unordered_set<uint64_t>>;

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
    // The counts that wait for the outermost change to end, and the collections that wait to tell
    // their listeners; made by the first that waits, gone once none does.
    CPending* counts = nullptr;
    CPending* tellings = nullptr;
    bool draining = false;
    unsigned changeNumber = 0;
    // How often a collection's count changed so far.
    unsigned long long countChanges = 0;
    // What every collection holds, as the sum (without carries) of one number for each collection and
    // its count: the same counts give the same number, whatever changed between.
    uint64_t countsHeld = 0;
    // The steps taken into causes so far.
    uint64_t causeWork = 0;
    // The counts taken within the outermost change; made by the first, gone as the change ends.
    CTurns* turns = nullptr;
    // What the count or telling that waited and runs now comes from, and the tellings under way.
    const CCountChange::CCause* cause = nullptr;
    // The number of that cause, and the last number given.
    unsigned causeNumber = 0;
    unsigned causesGiven = 0;
    const CCountChange::CTelling* countTelling = nullptr;
};

thread_local SChanges t_changes;

// Applies the counts that wait, within a change of their own, where none is under way.
class CApplyWaitingCounts final : public Core::ICommand
{
public:
    void Execute() override { const CCountChange change; }
};
CApplyWaitingCounts s_applyWaitingCounts;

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

// Takes the first that waits from the list, emptying it; null where none waits.
CCountChange::IPendingCount* TakeFirst(CPending*& pending)
{
    if (pending == nullptr)
        return nullptr;
    CCountChange::IPendingCount* first = pending->front();
    pending->pop_front();
    if (pending->empty())
    {
        delete pending;
        pending = nullptr;
    }
    return first;
}

void Await(CPending*& pending, CCountChange::IPendingCount& collection)
{
    if (pending == nullptr)
        pending = new CPending;
    pending->push_back(&collection);
}

void ForgetIn(CPending*& pending, CCountChange::IPendingCount& collection)
{
    if (pending == nullptr)
        return;
    pending->erase(std::remove(pending->begin(), pending->end(), &collection), pending->end());
    if (pending->empty())
    {
        delete pending;
        pending = nullptr;
    }
}

// Applies the counts that wait, then tells the listeners of those that changed, as the outermost change
// ends: still within it, so that what they set off waits its turn in the same way.
void RunPending()
{
    SChanges& changes = t_changes;
    if (changes.draining || (changes.counts == nullptr && changes.tellings == nullptr))
        return;
    changes.draining = true;
    ++changes.depth;
    for (;;)
    {
        if (CCountChange::IPendingCount* next = TakeFirst(changes.counts))
            next->TakePendingCount();
        else if (CCountChange::IPendingCount* telling = TakeFirst(changes.tellings))
            telling->TellPendingChange();
        else
            break;
    }
    --changes.depth;
    changes.draining = false;
}
} // namespace

CCountChange::CCountChange()
{
    if (t_changes.depth++ == 0)
        ++t_changes.changeNumber;
}

CCountChange::~CCountChange()
{
    SChanges& changes = t_changes;
    if (changes.depth == 1)
        RunPending();
    if (--changes.depth > 0)
        return;
    delete std::exchange(changes.turns, nullptr);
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

bool CCountChange::DefersCounts()
{
    const SChanges& changes = t_changes;
    if (changes.depth > 0)
        return true;
    // A replay writes as the build's steps do, each where the build has it write.
    if (changes.replays > 0)
        return false;
    const DataModel::CLinkWrite* write = DataModel::CLinkWrite::GetInnermost();
    return write != nullptr && write->IsInItem() && DataModel::CValueTelling::IsUnderWay();
}

void CCountChange::AwaitCount(IPendingCount& collection)
{
    Await(t_changes.counts, collection);
    // Asked while a parameter's change is told, outside any change: they go in as the change that the
    // telling's end makes applies them.
    if (t_changes.depth == 0)
        DataModel::CValueTelling::RunOnceTold(s_applyWaitingCounts);
}

void CCountChange::AwaitTelling(IPendingCount& collection)
{
    Await(t_changes.tellings, collection);
}

void CCountChange::ForgetPendingCount(IPendingCount& collection)
{
    ForgetIn(t_changes.counts, collection);
}

void CCountChange::ForgetPending(IPendingCount& collection)
{
    ForgetIn(t_changes.counts, collection);
    ForgetIn(t_changes.tellings, collection);
}

unsigned CCountChange::GetChangeNumber()
{
    return t_changes.changeNumber;
}

namespace
{
// One collection at one count, spread over all the bits.
uint64_t Held(const void* collection, int count)
{
    uint64_t x = reinterpret_cast<uintptr_t>(collection) ^ (static_cast<uint64_t>(static_cast<uint32_t>(count)) << 40);
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
} // namespace

void CCountChange::NoteCountChanged(const void* collection, int from, int to)
{
    ++t_changes.countChanges;
    NoteCountHeld(collection, from, to);
}

void CCountChange::NoteCountHeld(const void* collection, int from, int to)
{
    t_changes.countsHeld ^= Held(collection, from) ^ Held(collection, to);
}

unsigned long long CCountChange::GetCountChanges()
{
    return t_changes.countChanges;
}

bool CCountChange::GoesRoundAgain(const IPendingCount& collection, int to)
{
    SChanges& changes = t_changes;
    if (changes.depth == 0)
        return false;
    if (changes.turns == nullptr)
        changes.turns = new CTurns;
    // The counts held now, this one's included, and where this one goes from them.
    const uint64_t turn = changes.countsHeld ^ Held(&collection, ~to);
    return !(*changes.turns)[&collection].insert(turn).second;
}

void CCountChange::ForgetTurns(const IPendingCount& collection)
{
    if (CTurns* turns = t_changes.turns)
        turns->erase(&collection);
}

CCountChange::CFrom::CFrom(const CCause& cause) : m_outer(t_changes.cause), m_outerNumber(t_changes.causeNumber)
{
    SChanges& changes = t_changes;
    changes.cause = &cause;
    // Never 0, which no cause was taken in from.
    if (++changes.causesGiven == 0)
        ++changes.causesGiven;
    changes.causeNumber = changes.causesGiven;
}

CCountChange::CFrom::~CFrom()
{
    t_changes.cause = m_outer;
    t_changes.causeNumber = m_outerNumber;
}

CCountChange::CTelling::CTelling(const void* collection)
    : m_collection(collection), m_mark(DataModel::CLinkWrite::GetInnermost()), m_outer(t_changes.countTelling)
{
    t_changes.countTelling = this;
}

CCountChange::CTelling::~CTelling()
{
    t_changes.countTelling = m_outer;
}

void CCountChange::CCause::Add(const SStep& step)
{
    ++t_changes.causeWork;
    m_steps.insert(step);
}

uint64_t CCountChange::GetCauseWorkCount()
{
    return t_changes.causeWork;
}

bool CCountChange::NoteCause(CCause& cause)
{
    const SChanges& changes = t_changes;
    // The steps of the tellings under way: each collection telling, with the outermost link that wrote
    // since it began (the listener it told, or what that listener set off first), where that link is one
    // of the skin's own.
    std::vector<std::pair<const void*, const void*>> steps;
    for (const CTelling* telling = changes.countTelling; telling != nullptr; telling = telling->m_outer)
    {
        const DataModel::CLinkWrite* outermost = nullptr;
        for (const DataModel::CLinkWrite* write = DataModel::CLinkWrite::GetInnermost();
             write != nullptr && write != telling->m_mark; write = write->GetOuter())
            outermost = write;
        if (outermost == nullptr || outermost->IsInItem())
            continue;
        const void* link = outermost->GetLink();
        const std::pair<const void*, const void*> step{telling->m_collection, link};
        if (changes.cause != nullptr && changes.cause->Holds(step))
            return false;
        steps.push_back(step);
    }
    for (const auto& step : steps)
        cause.Add(step);
    NoteCurrentCause(cause);
    return true;
}

void CCountChange::NoteCurrentCause(CCause& cause)
{
    const SChanges& changes = t_changes;
    if (changes.cause == nullptr || cause.m_merged == changes.causeNumber)
        return;
    t_changes.causeWork += changes.cause->m_steps.size();
    cause.m_steps.insert(changes.cause->m_steps.begin(), changes.cause->m_steps.end());
    cause.m_merged = changes.causeNumber;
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

#pragma once

#include <cstdint>
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Orvak::SkinEngine
{
// A change of a collection's items under way on the calling thread, from its count changing to its items
// matching it; what it sets off (another collection's count set through links, the values its items'
// links set) is part of it, and the changes set off nest in it.
//
// Within a change, or a replay of a skin's build (CBuildSteps), the items that go are parked as they
// stand rather than destroyed: the change may ask for them again (a loop of counts that comes back to
// where it started), and an item asked for again is woken where it stands rather than built anew, so
// that the change builds and destroys only what differs once it is over. The items still parked go as
// the outermost change or replay ends: all of them let go first, then all of them are destroyed, so that
// none outlives what another refers to. They may be kept on until the replay that follows a change
// (KeepParkedUntilReplay).
class CCountChange
{
public:
    // Learns of the end of the outermost change under way, and of what changes reach on the way.
    class IWatcher
    {
    public:
        virtual void OnChangeEnded() = 0;
        // A change reached the object (its most derived part, as links list their ends): a collection
        // whose count changed or was asked for anew, its count parameter, a value the change's own
        // steps set, or a value that a link of an item that goes wrote. What follows the change
        // settles only what it reached.
        virtual void OnReached(const void* /*object*/) {}
        // A value was asked for anew from outside the changes (a knob, a state, a link from either or
        // from a value that follows the audio): where other writers write it too, what follows settles
        // it.
        virtual void OnAsked(const void* /*object*/) {}
        // The links of an item write the object, outside the item, from now on (`delta` 1, once a link)
        // or no longer (-1): the item holds it, whatever else asks for it.
        virtual void OnHeldByItem(const void* /*object*/, int /*delta*/) {}
        // Whether the links of items write the object outside their items as things stand: what they
        // write there goes with them, so it is never asked for.
        [[nodiscard]] virtual bool IsHeldByItems(const void* /*object*/) const { return false; }
        // An item that stands keeps the parameter as a value of its own from now on (`delta` 1), or no
        // longer (-1).
        virtual void OnKeptByItem(const void* /*param*/, int /*delta*/) {}

    protected:
        ~IWatcher() = default;
    };

    // What keeps items parked until the outermost change or replay ends.
    class IParkedItems
    {
    public:
        // Disconnects the items still kept, then destroys them; each holder's are disconnected within
        // one change of its host, so that what they leave is laid out once, not once an item.
        virtual void OpenParkedChange() {}
        virtual void CloseParkedChange() {}
        virtual void DisconnectParkedItems() = 0;
        virtual void DestroyParkedItems() = 0;

    protected:
        ~IParkedItems() = default;
    };

    // A count asked for while a change is under way, and the change of a count that tells its listeners
    // once no other count waits: what a change sets off goes on after it rather than inside it.
    class IPendingCount
    {
    public:
        // Applies the count the collection was last asked for while it waited.
        virtual void TakePendingCount() = 0;
        // Tells the listeners of the collection's count that it changed.
        virtual void TellPendingChange() = 0;

    protected:
        ~IPendingCount() = default;
    };

    // Where a count or a telling that waits comes from: the collections that told their listeners on the
    // way to it, each with the link of the skin's own that wrote as it was told (by most derived parts). A
    // link of the skin's own does not write again into a count for a change of the count that told it
    // which its own write set off, as a listener is not told again of a change it set off while it runs:
    // a loop of links between counts goes round once, as the build has it. The links of items write
    // whenever what they read changes, those of the items a loop builds as they come and those of the
    // items that stand as they are told, so that a loop through items goes round until it rests (or a
    // bound, or a collection that comes back where it was, stops it: CSkinCollection): they are no step
    // of a cause, which thus holds no more than the skin's own links, however many items a loop holds.
    class CCause
    {
    public:
        using SStep = std::pair<const void*, const void*>;

        [[nodiscard]] bool Holds(const SStep& step) const { return m_steps.count(step) != 0; }
        void Add(const SStep& step);
        void Clear()
        {
            m_steps.clear();
            m_merged = 0;
        }

    private:
        friend class CCountChange;
        struct SStepHash
        {
            size_t operator()(const SStep& step) const noexcept
            {
                const std::hash<const void*> hash;
                return hash(step.first) ^ (hash(step.second) * 0x9e3779b97f4a7c15ull);
            }
        };

        std::unordered_set<SStep, SStepHash> m_steps;
        // The cause under way (by its number) whose steps this one took in last: every link of the
        // items a telling tells asks for the same count, which takes them in once.
        unsigned m_merged = 0;
    };
    // While a count or a telling that waited runs: what it comes from.
    class CFrom
    {
    public:
        explicit CFrom(const CCause& cause);
        ~CFrom();
        CFrom(const CFrom&) = delete;
        CFrom& operator=(const CFrom&) = delete;

    private:
        const CCause* m_outer;
        unsigned m_outerNumber;
    };
    // While a collection tells its listeners that its count changed (the collection by its most derived
    // part).
    class CTelling
    {
    public:
        explicit CTelling(const void* collection);
        ~CTelling();
        CTelling(const CTelling&) = delete;
        CTelling& operator=(const CTelling&) = delete;

    private:
        friend class CCountChange;

        const void* m_collection;
        // The link write under way as the telling began.
        const void* m_mark;
        const CTelling* m_outer;
    };
    // Adds to `cause` where a count asked for now comes from. False, adding nothing, where a link of the
    // skin's own writes it again for a change that its own write set off: the count is not asked for.
    [[nodiscard]] static bool NoteCause(CCause& cause);
    // Adds to `cause` what the count or telling under way comes from.
    static void NoteCurrentCause(CCause& cause);
    // The steps taken into causes so far on the calling thread: what knowing where counts come from costs.
    [[nodiscard]] static uint64_t GetCauseWorkCount();

    CCountChange();
    // The outermost change applies the counts that wait, in the order they were first asked for, each as
    // a change of its own inside no other collection's, and tells those that wait to tell their
    // listeners once no count waits any more; a loop of counts through links thus goes round after round, not deeper and
    // deeper. Then it tells its watchers and destroys what is still parked (unless a replay goes on, or a
    // watcher keeps it for the replay it makes).
    ~CCountChange();
    CCountChange(const CCountChange&) = delete;
    CCountChange& operator=(const CCountChange&) = delete;

    [[nodiscard]] static bool IsUnderWay();
    // Whether a count asked for now waits: for the outermost change under way to end, or, where a link of
    // an item asks for it as a parameter's change is told (the build's steps included, but for a replay
    // of them on a skin that stands), for the change to have been told to every listener: the counts that
    // the links of the items ask from one value, each as it is told, go in as one change then. (Each going
    // in at once would set off anew what the one before set off, and the items it builds would be told
    // the value in turn.)
    [[nodiscard]] static bool DefersCounts();
    // The collection waits with a count, or to tell its listeners: it asks once until it is run, keeping
    // what it waits for. One that goes first forgets it.
    static void AwaitCount(IPendingCount& collection);
    static void AwaitTelling(IPendingCount& collection);
    static void ForgetPending(IPendingCount& collection);
    static void ForgetPendingCount(IPendingCount& collection);
    // Which outermost change is under way, or ended last: each has a number of its own.
    [[nodiscard]] static unsigned GetChangeNumber();
    // The collection's count went from `from` to `to`; how often a count changed so far, on the calling
    // thread. What every collection holds is followed too, as one number (CountsHeld).
    static void NoteCountChanged(const void* collection, int from, int to);
    // The same for a collection whose items go with it: what it holds is followed, no change counted.
    static void NoteCountHeld(const void* collection, int from, int to);
    [[nodiscard]] static unsigned long long GetCountChanges();
    // Notes that the collection, taking the count that waited, goes to `to` from the counts every
    // collection holds now. True where it went so already within the outermost change, every count as it
    // stands now: the loop of counts that moves it came back to where it stood, and would go round again
    // and again without resting.
    [[nodiscard]] static bool GoesRoundAgain(const IPendingCount& collection, int to);
    // A collection that goes forgets what it took: another may come where it stood.
    static void ForgetTurns(const IPendingCount& collection);
    // Within a change, until it ends: a watcher is told once, however often it asks. One that goes
    // before the change ends forgets it first.
    static void Watch(IWatcher& watcher);
    static void Forget(IWatcher& watcher);

    // Whether items that go are parked: a replay is under way, or a change outside the steps of a
    // FOREACH's own resize.
    [[nodiscard]] static bool ParksItems();

    // The items a FOREACH lets go as its source changes go at once, within the change of its items
    // that it holds open, unless a replay is under way: those of a FOREACH in another collection's
    // items go as those items do, and one kept would be taken out of a group still shown.
    class CItemsGoAtOnce
    {
    public:
        CItemsGoAtOnce();
        ~CItemsGoAtOnce();
        CItemsGoAtOnce(const CItemsGoAtOnce&) = delete;
        CItemsGoAtOnce& operator=(const CItemsGoAtOnce&) = delete;
    };
    // The holder keeps items parked until the outermost change or replay ends; told once, however often
    // it asks. One that goes before then forgets it first.
    static void ParkItems(IParkedItems& holder);
    static void ForgetParkedItems(IParkedItems& holder);
    // Told the end of the outermost change, a watcher that replays the build soon after keeps the items
    // the change parked until that replay ends (or the next change does): those the build asks for
    // again are woken where they stand, keeping what they hold, and nothing is laid out as the change's
    // own steps left it. Their links stay paused meanwhile: one whose write parked its own item writes
    // nothing more until the replay wakes the item, where it writes as the build has its items write.
    static void KeepParkedUntilReplay();
    // The items kept so go now, where no change or replay is under way: the replay did not come.
    static void ReleaseKeptItems();
    // The items parked until the outermost change or replay ended are being destroyed.
    [[nodiscard]] static bool DestroysParkedItems();

    // The steps of a build under way on the calling thread: a skin's counts and links as it is made, or
    // replayed on a skin that stands already (settled, or a state that it takes). What they set follows
    // from the values asked for; nothing they set is asked for itself.
    class CBuildSteps
    {
    public:
        // A replay parks the items that go, as a change does, until the outermost one ends.
        explicit CBuildSteps(bool replay = false);
        ~CBuildSteps();
        CBuildSteps(const CBuildSteps&) = delete;
        CBuildSteps& operator=(const CBuildSteps&) = delete;

        [[nodiscard]] static bool AreUnderWay();
        // Whether the steps under way replay a build on a skin that stands.
        [[nodiscard]] static bool AreReplayed();
        // Which replay is under way, or ended last: each outermost one has a number of its own.
        [[nodiscard]] static unsigned GetReplayNumber();

    private:
        bool m_replay;
    };
};
} // namespace Orvak::SkinEngine

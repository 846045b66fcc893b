#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/SkinEngine/Model/CCountChange.h"
#include "Orvak/SkinEngine/Model/CSkinCollectionBase.h"

#include <climits>

namespace Orvak::System
{
class ITimerProvider;
}

namespace Orvak::SkinEngine
{
// The collection of a COLLECTION element: its users set its count.
//
// While its items are shown, a count that changes faster than the displays refresh (one that follows
// the audio, or a knob being dragged) is applied at most once a refresh: the first change at once, the
// latest of those that follow within the period at its end. A change nobody could see is not built. A
// count set by the build's steps goes in at once. One set from within a change of counts (a link of an
// item that feeds the count back, links between the counts of several collections) goes in with that
// change, unpaced, once the outermost change under way is over (CCountChange::IPendingCount), and its
// listeners learn of it once no count waits any more: a loop of counts goes round, a round at a time,
// until it rests or a bound stops it, or it comes back where it was (it would go round for ever).
//
// A change of counts ends where its own steps leave it; the model whose build set the count, told of
// its end (SetChangeWatcher), brings it where its build with the values asked for ends
// (CSkinModel::SettleAsBuilt).
class CSkinCollection : public CSkinCollectionBase,
                        public virtual DataModel::ICollection,
                        private CCountChange::IPendingCount
{
public:
    explicit CSkinCollection(const char* prefix) : CSkinCollectionBase(prefix) {}
    // Removes the items, refusing the counts they set meanwhile, then stops the pacing: no timer
    // entry outlives the collection.
    ~CSkinCollection() override;

    // The range the skin gives the count ("min_count", "max_count"): every count set is raised to the
    // minimum, then lowered to the maximum, as the skin's own count is. A saved state, which may come
    // from another skin or be damaged, thus never holds the collection outside it.
    void SetCountRange(int minimum, int maximum)
    {
        m_minimum = minimum;
        m_maximum = maximum;
    }

    // Brought into the range, then bounded to 0..kMaxCount. The count the collection holds changes
    // nothing. While a change made less than a refresh ago is shown, the count waits for the refresh
    // (see above).
    void SetCount(int count) override;
    // The count the build gives the collection, in its turn among the build's counts: the count asked
    // for from then on. A link of an item built before in the same build (a collection written earlier,
    // a FOREACH over it) that set the count already acts on it once it exists, as it does in a change
    // of the same values: its count stays.
    void TakeBuildCount(int count);
    // The count asked for: the build's, or the count last set since from outside the changes of counts
    // and the build's steps (a knob's, a state's, a link's from either or from a value that follows the
    // audio), one held for the refresh included. A build with the values asked for gives the collection
    // this count in its turn, and a state saved keeps it.
    [[nodiscard]] int GetAskedCount() const { return Bounded(m_askedCount); }
    using CSkinCollectionBase::GetCount;
    // The count last set: the one that waits for the change under way to end, or for the refresh, else
    // the count held. A link may read back what it wrote: a connection that finds its count elsewhere
    // writes that count back into its other end.
    [[nodiscard]] int GetCountSet() const
    {
        return m_countPending ? Bounded(m_pendingCount) : m_held ? Bounded(m_heldCount) : GetCount();
    }
    // Also stops the pacing; a count held for the refresh is dropped. The change watcher is forgotten.
    void Disconnect() override;

    // Learns of the end of every change of counts this collection's count takes part in, outside the
    // build's steps (not owned; null for none). It must outlive the collection or be forgotten first.
    void SetChangeWatcher(CCountChange::IWatcher* watcher) { m_changeWatcher = watcher; }
    // Lets every item go, whatever the range: the collection as it stands before the build sets its count,
    // waiting for its turn (TakeBuildCount).
    void Empty();
    // Waits for its turn among the build's counts (TakeBuildCount) where it stands, its items kept: a
    // replay of the build that reaches it gives it the count its turn asks for, and builds or lets go
    // only the items that differ.
    void AwaitTurn();

protected:
    void OnChangeUnderWay() override;
    void TellCountChanged() override;

private:
    void Ask(int count, bool mayWait);
    void ForgetWaiting();
    void TakePendingCount() override;
    void TellPendingChange() override;
    // A collection asked, within one outermost change, to go to `count` as it went before from the same
    // counts of every collection, or for more changes than a loop that runs to the bound makes: the
    // links that set it do not let it rest. The counts asked of it are dropped until that change is over, and the skin's next
    // report says so.
    [[nodiscard]] bool KeepsChanging(int count);
    [[nodiscard]] int InRange(int count) const;
    // Tells the change watcher that a change reached this collection and its count parameter.
    void TellReached();
    // Makes the items match the count, and starts a refresh where a change was made and is shown.
    void Apply(int count);
    void OnRefresh();
    // At most one refresh entry at a time.
    void StartPacing();
    void StopPacing();

    int m_minimum = 0;
    int m_maximum = INT_MAX;
    System::ITimerProvider* m_pacing = nullptr;
    // A count waits for the end of the refresh.
    bool m_held = false;
    int m_heldCount = 0;
    // The collection's own change is under way; the destructor runs.
    bool m_applying = false;
    bool m_going = false;
    int m_askedCount = 0;
    // The build has not given the collection its count yet, and whether something set it meanwhile.
    bool m_awaitingTurn = true;
    bool m_setBeforeTurn = false;
    // A replay awaits the turn: the turn tells the count's listeners, unless a change told them since.
    bool m_tellAtTurn = false;
    CCountChange::IWatcher* m_changeWatcher = nullptr;
    // A count asked for while a change was under way waits for it to end (CCountChange::IPendingCount);
    // so does the telling of a change applied then, until no count waits.
    bool m_countPending = false;
    int m_pendingCount = 0;
    // A link of an item asked for the count that waits.
    bool m_pendingFromItems = false;
    // How often counts had changed (CCountChange::GetCountChanges) as the listeners were last told.
    unsigned long long m_toldAt = 0;
    bool m_takingPending = false;
    bool m_tellingPending = false;
    // Where the count and the telling that wait come from.
    CCountChange::CCause m_pendingCause;
    CCountChange::CCause m_tellingCause;
    static constexpr int kMaxChangesInLoop = 2 * kMaxCount;
    // The changes of the count applied within the outermost change numbered m_changeNumber.
    unsigned m_changeNumber = 0;
    int m_changesInLoop = 0;
    bool m_stoppedInLoop = false;
    Core::TCommand<CSkinCollection> m_refreshCommand{this, &CSkinCollection::OnRefresh};
};
} // namespace Orvak::SkinEngine

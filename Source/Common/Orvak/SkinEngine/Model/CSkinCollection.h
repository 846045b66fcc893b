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
// latest of those that follow within the period at its end. A change nobody could see is not built.
// A count set from within a change of this collection's items or of another's (a link of one of its
// items that feeds the count back, links between the counts of several collections) goes in at once,
// nested in that change, as every count does while the skin builds: a loop of links thus comes to rest
// within the change, and one refresh follows the change of each collection it changed. A change loops
// only where a collection whose change is under way is asked for another count from within it; where
// it rests then follows from where the change started it, and the model whose build set the count, told
// of the change (SetChangeWatcher), settles it where its build with the same values rests
// (CSkinModel::SettleAsBuilt).
class CSkinCollection : public CSkinCollectionBase, public virtual DataModel::ICollection, private CCountChange::IWatcher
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

    // Brought into the range, then bounded to 0..kMaxCount. The same count builds and removes no item;
    // the count changed event tells it again, so that what follows from it (the items' links, links from
    // the count) is written again, as the build writes it. While a change made less than a refresh ago is
    // shown, the count waits for the refresh (see above).
    void SetCount(int count) override;
    // The count the build gives the collection, in its turn among the build's counts: the count asked
    // for from then on. A link of an item built before in the same build (a collection written earlier,
    // a FOREACH over it) that set the count already acts on it once it exists, as it does in a change
    // of the same values: its count stays.
    void TakeBuildCount(int count);
    // The count a build with the values asked for gives the collection: its build's, or the count last
    // asked for since from outside the changes of counts and the build's own steps (a knob's, a
    // state's, a link's from elsewhere); a count held for the refresh too.
    [[nodiscard]] int GetCountToBuild() const { return Bounded(m_askedCount); }
    using CSkinCollectionBase::GetCount;
    // The count last asked for: the one held for the refresh while one is, else the count built. A state
    // saved meanwhile keeps what the user asked for, not what is shown yet. A count asked for from
    // outside the changes of counts (a knob, a state, a link from elsewhere, the build) stays what is
    // asked for once a change that looped back on itself set the count since, as a parameter's value
    // does (CAskedParamValue): the build that starts from it sets the count again the same way.
    [[nodiscard]] int GetAskedCount() const;
    // Also stops the pacing; a count held for the refresh is dropped. The change watcher is forgotten.
    void Disconnect() override;

    // Learns of the end of every change of counts this collection's count takes part in (not owned;
    // null for none). It must outlive the collection or be forgotten first.
    void SetChangeWatcher(CCountChange::IWatcher* watcher) { m_changeWatcher = watcher; }
    // While held, the collection takes no count: a build that starts again from no items (see
    // CSkinModel::SettleAsBuilt) holds every collection first, so that nothing the items do as they go
    // sets a count again. Holding drops the pacing and a count held for the refresh.
    void SetCountHeld(bool held);
    // While at once, every count goes in as it is set, none waits for the refresh; a count held for it
    // goes in first.
    void SetAtOnce(bool atOnce);
    // Lets every item go, whatever the range: the collection as it stands before the build sets its count,
    // waiting for its turn (TakeBuildCount).
    void Empty();

protected:
    void OnChangeUnderWay() override;

private:
    void OnChangeEnded(bool looped) override;
    // Makes the items match the count, as this collection's own change.
    void ApplyCount(int count);
    // A count set that leaves the collection where it stood.
    void PassOnUnchanged();
    void OnRefresh();
    // At most one refresh entry at a time.
    void StartPacing();
    void StopPacing();

    int m_minimum = 0;
    int m_maximum = INT_MAX;
    System::ITimerProvider* m_pacing = nullptr;
    bool m_held = false;
    int m_heldCount = 0;
    // The collection's own change is under way.
    bool m_changing = false;
    // The destructor runs.
    bool m_going = false;
    bool m_countHeld = false;
    bool m_atOnce = false;
    // The count last asked for from outside the changes of counts and the build's steps, and whether a
    // change that looped set the count since.
    int m_askedCount = 0;
    bool m_countLooped = false;
    // The build has not given the collection its count yet, and whether something set it meanwhile.
    bool m_awaitingTurn = true;
    bool m_setBeforeTurn = false;
    // A change under way that set the count is watched until it ends.
    bool m_watching = false;
    CCountChange::IWatcher* m_changeWatcher = nullptr;
    Core::TCommand<CSkinCollection> m_refreshCommand{this, &CSkinCollection::OnRefresh};
};
} // namespace Orvak::SkinEngine

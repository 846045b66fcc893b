#pragma once

#include "Orvak/Core/TCommand.h"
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
// where it rests in a skin built with the same values, within the change, and one refresh follows the
// change of each collection it changed.
class CSkinCollection : public CSkinCollectionBase, public virtual DataModel::ICollection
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

    // Brought into the range, then bounded to 0..kMaxCount; the same count changes nothing. While a
    // change made less than a refresh ago is shown, the count waits for the refresh (see above).
    void SetCount(int count) override;
    using CSkinCollectionBase::GetCount;
    // The count last asked for: the one held for the refresh while one is, else the count built. A state
    // saved meanwhile keeps what the user asked for, not what is shown yet.
    [[nodiscard]] int GetAskedCount() const { return m_held ? Bounded(m_heldCount) : GetCount(); }
    // Also stops the pacing; a count held for the refresh is dropped.
    void Disconnect() override;

private:
    // Makes the items match the count, as this collection's own change.
    void ApplyCount(int count);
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
    Core::TCommand<CSkinCollection> m_refreshCommand{this, &CSkinCollection::OnRefresh};
};
} // namespace Orvak::SkinEngine

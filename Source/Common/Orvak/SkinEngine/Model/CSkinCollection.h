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
class CSkinCollection : public CSkinCollectionBase, public virtual DataModel::ICollection
{
public:
    explicit CSkinCollection(const char* prefix) : CSkinCollectionBase(prefix) {}
    // Stops the pacing before the items go.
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
    void OnRefresh();
    void StopPacing();

    int m_minimum = 0;
    int m_maximum = INT_MAX;
    System::ITimerProvider* m_pacing = nullptr;
    bool m_held = false;
    int m_heldCount = 0;
    Core::TCommand<CSkinCollection> m_refreshCommand{this, &CSkinCollection::OnRefresh};
};
} // namespace Orvak::SkinEngine

#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace Orvak::SkinEngine
{
// The items that the collections of one model may hold together, those nested in the items of others
// included: nested collections multiply their counts, so a file of a few hundred bytes could otherwise
// ask for millions of items. Each model has its own, shared by its collections and those of its items,
// so that one model cannot starve another. A collection cut short by a bound records it here, for the
// model's parse report.
class CCollectionItemBudget
{
public:
    static constexpr int kMaxItems = 4 * 4096;
    // Cuts beyond this many are counted, not described.
    static constexpr int kMaxDescribedCuts = 16;

    explicit CCollectionItemBudget(int maxItems = kMaxItems) : m_maxItems(maxItems) {}
    CCollectionItemBudget(const CCollectionItemBudget&) = delete;
    CCollectionItemBudget& operator=(const CCollectionItemBudget&) = delete;

    // How many of `wanted` more items fit.
    [[nodiscard]] int Fit(int wanted) const;
    void Add(int delta);
    [[nodiscard]] int GetItemCount() const;

    // A collection that holds fewer items than were asked of it: past `bound` (a collection's own
    // bound, or the model's), it holds `held` of `asked`.
    void RecordCut(const char* collection, int asked, int held, const char* bound);
    // One message per cut recorded since the last call, in order.
    [[nodiscard]] std::vector<std::string> TakeCutMessages();

private:
    const int m_maxItems;
    mutable std::mutex m_lock;
    int m_items = 0;
    std::vector<std::string> m_cuts;
    int m_undescribedCuts = 0;
};
} // namespace Orvak::SkinEngine

/*
 * Keeps one running item count and a list of cut messages behind one mutex; Fit only answers how
 * much room is left and reserves nothing, so the count moves through Add alone.
 */
#include "Orvak/SkinEngine/Model/CCollectionItemBudget.h"

#include <algorithm>

namespace Orvak::SkinEngine
{
int CCollectionItemBudget::Fit(int wanted) const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    // The inner max keeps the upper bound from falling below 0, as std::clamp requires: with 16384
    // allowed and 16380 held, 10 wanted gives 4, and a negative wanted gives 0.
    return std::clamp(m_maxItems - m_items, 0, std::max(wanted, 0));
}

void CCollectionItemBudget::Add(int delta)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    // A negative delta makes room again.
    m_items += delta;
}

int CCollectionItemBudget::GetItemCount() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_items;
}

void CCollectionItemBudget::RecordCut(const char* collection, int asked, int held, const char* bound)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    if (static_cast<int>(m_cuts.size()) >= kMaxDescribedCuts)
    {
        ++m_undescribedCuts;
        return;
    }
    m_cuts.push_back("Collection \"" + std::string(collection != nullptr ? collection : "") + "\" asks for " +
                     std::to_string(asked) + " items, beyond " + bound + ": it holds " + std::to_string(held) + ".");
}

std::vector<std::string> CCollectionItemBudget::TakeCutMessages()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    std::vector<std::string> messages;
    // The swap empties m_cuts, so later cuts are described again, up to the same bound.
    messages.swap(m_cuts);
    if (m_undescribedCuts > 0)
        messages.push_back(std::to_string(m_undescribedCuts) + " more collections were cut short.");
    m_undescribedCuts = 0;
    return messages;
}
} // namespace Orvak::SkinEngine

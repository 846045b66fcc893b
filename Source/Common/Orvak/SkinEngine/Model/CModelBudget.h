#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace Orvak::Core
{
class ICommand;
}

namespace Orvak::CoreUtilities
{
class CMemMessageLog;
}

namespace Orvak::SkinEngine
{
// What the model files read into one model may make, all loads together: the load of the model itself
// and those of the items of its collections, which share it.
//
// Items: those that the collections of the model hold at once, those nested in the items of others
// included. Nested collections multiply their counts, so that a file of a few hundred bytes could
// otherwise ask for millions of items; past the bound, a growing collection stops at the count that fits.
//
// Objects: the model objects (parameters, curves, surfaces, strings, actions, links, collections) that
// the elements of the loads make, each counted once with whatever sub-objects it brings. A file of
// repeats or of items of many elements could otherwise make millions; past the bound, the elements that
// would make one more are skipped. The objects of an item count while the item exists; those of the
// model's own load count until that load is made again.
//
// Each model has its own budget, so that one model cannot starve another. Every cut, a collection
// held short or objects left out, is recorded here for the report of the model's load.
class CModelBudget
{
public:
    static constexpr int kMaxItems = 4 * 4096;
    static constexpr int kMaxObjects = 16 * 4096;
    // Collection cuts beyond this many are counted, not described.
    static constexpr int kMaxDescribedCuts = 16;

    explicit CModelBudget(int maxItems = kMaxItems, int maxObjects = kMaxObjects)
        : m_maxItems(maxItems), m_maxObjects(maxObjects)
    {
    }
    CModelBudget(const CModelBudget&) = delete;
    CModelBudget& operator=(const CModelBudget&) = delete;

    // How many of `wanted` more items fit.
    [[nodiscard]] int Fit(int wanted) const;
    void Add(int delta);
    [[nodiscard]] int GetItemCount() const;

    // One more object, when it fits; otherwise it is counted as left out, and the answer is false.
    [[nodiscard]] bool TakeObject();
    // Objects that no longer exist.
    void ReleaseObjects(int count);
    [[nodiscard]] int GetObjectCount() const;

    // A collection that holds fewer items than were asked of it: past `bound` (a collection's own
    // bound, or the model's), it holds `held` of `asked`.
    void RecordCut(const char* collection, int asked, int held, const char* bound);
    // Another cut, told as it is.
    void RecordCut(const std::string& message);
    // One message per cut recorded since the last call, in order, then one for the objects left out.
    [[nodiscard]] std::vector<std::string> TakeCutMessages();
    // Runs after each cut recorded, on the thread that recorded it, while set (not owned; null for none):
    // a skin that is shown tells its user of what its collections hold back, which no load reports.
    void SetCutListener(Core::ICommand* listener);

    // For a load that one error makes void (the caller then discards the model): once the log holds an
    // error, the budget has stopped: no item or object fits any more, and nothing counts as cut. Null
    // ends the watch, and the stop with it. The log must outlive the watch.
    void StopAtFirstErrorOf(const CoreUtilities::CMemMessageLog* log);
    [[nodiscard]] bool HasStopped() const;

private:
    const int m_maxItems;
    const int m_maxObjects;
    mutable std::mutex m_lock;
    int m_items = 0;
    int m_objects = 0;
    int m_objectsLeftOut = 0;
    std::vector<std::string> m_cuts;
    int m_undescribedCuts = 0;
    Core::ICommand* m_cutListener = nullptr;
    const CoreUtilities::CMemMessageLog* m_watchedLog = nullptr;
    // The log's entries already looked at: each is looked at once, however often the budget is asked.
    mutable int m_watchedEntries = 0;
    mutable bool m_stopped = false;

    [[nodiscard]] bool HasStoppedLocked() const;
};
} // namespace Orvak::SkinEngine

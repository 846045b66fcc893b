#pragma once

#include <mutex>
#include <string>
#include <unordered_set>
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
// held short or objects left out, is recorded here for the report of the model's load, and for those
// of the changes after it. A collection is told of once a load, with what it holds when it is told:
// a count that moves back and forth past the bound would otherwise say the same collection again at
// every change, each time with another figure.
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
    // bound, or the model's), it holds `held` of `asked`. It replaces a cut of the same collection not
    // yet taken; one already taken since the load began is not told again.
    void RecordCut(const char* collection, int asked, int held, const char* bound);
    // The same for a collection cut for another reason, told as `message`.
    void RecordCut(const char* collection, const std::string& message);
    // Another cut, told as it is (once a load, as a collection's).
    void RecordCut(const std::string& message);
    // The collection's count was asked anew: a cut of it not yet taken no longer holds.
    void ForgetCut(const char* collection);
    // One message per cut recorded since the last call, in the order in which each was first recorded,
    // each with its last words, then one for the objects left out. What is taken is not told again
    // until ForgetCuts.
    [[nodiscard]] std::vector<std::string> TakeCutMessages();
    // A load made anew: the cuts not taken go, and those taken may be told again.
    void ForgetCuts();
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
    // A cut waiting to be taken, under what it cuts: a collection's name, or the message itself.
    struct SCut
    {
        std::string subject;
        std::string message;
    };
    std::vector<SCut> m_cuts;
    // The subjects of the cuts taken since the load began.
    std::unordered_set<std::string> m_told;
    int m_undescribedCuts = 0;
    Core::ICommand* m_cutListener = nullptr;
    const CoreUtilities::CMemMessageLog* m_watchedLog = nullptr;
    // The log's entries already looked at: each is looked at once, however often the budget is asked.
    mutable int m_watchedEntries = 0;
    mutable bool m_stopped = false;

    [[nodiscard]] bool HasStoppedLocked() const;
    void Record(const std::string& subject, const std::string& message);
};
} // namespace Orvak::SkinEngine

#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Serialization/IHistoryManager.h"

#include <cstddef>
#include <deque>
#include <memory>

namespace Orvak::Serialization
{
class CIncrementalMemDataObject;
class ISerializable;

// The undo history of one object's state, kept as a run of incremental snapshots: consecutive steps
// share every item that did not change, so recording often is cheap, and a recording equal to the
// current step is dropped. The history never looks inside the object; it lets the object Serialize
// into a snapshot and DeSerialize from one, and ignores their results.
//
// While the object runs inside the history (writing or reading its state), further calls that would
// change the history from within it are ignored: restoring a state must not record itself or
// destroy the snapshot being read. No locking: one thread at a time.
class CIncrementalHistoryManager : public virtual IHistoryManager
{
public:
    // Without a target every operation but Clear does nothing. The target is not owned.
    explicit CIncrementalHistoryManager(ISerializable* target);
    // Empties the history as Clear does, notifications included.
    ~CIncrementalHistoryManager() override;
    CIncrementalHistoryManager(const CIncrementalHistoryManager&) = delete;
    CIncrementalHistoryManager& operator=(const CIncrementalHistoryManager&) = delete;

    bool CanRedo() override;
    bool CanUndo() override;
    void Redo() override;
    void Undo() override;
    void Record() override;
    void UpdateCurrentState() override;
    void Clear() override;
    Core::IEventProvider& GetCanRedoChangedEventProvider() override;
    Core::IEventProvider& GetCanUndoChangedEventProvider() override;

    // The largest number of steps kept; -1 (or any negative number) keeps them all. It takes effect at
    // the next Record, which drops at most the one oldest step.
    void SetMaxCount(int maxCount);

private:
    class CTargetCall;

    CIncrementalMemDataObject* Current() const;
    void DropOldest();

    // Oldest first. Each snapshot shares with the one before it.
    std::deque<std::unique_ptr<CIncrementalMemDataObject>> m_snapshots;
    // Index of the current snapshot; equals the size of the list when it is empty.
    size_t m_current = 0;
    ISerializable* m_target;
    Core::CEventProvider m_canUndoChanged;
    Core::CEventProvider m_canRedoChanged;
    int m_maxCount = -1;
    bool m_inTargetCall = false;
};
} // namespace Orvak::Serialization

/*
 * Moves an object back and forth along a list of snapshots. Record serializes the target into a
 * new snapshot built against the current one, and only if something differs cuts off the steps
 * ahead and appends it. Undo and Redo shift the index and let the target read the snapshot found
 * there. Changes of position compare what was possible before and after, and raise the matching
 * event when the answer flips.
 */
#include "Orvak/Serialization/CIncrementalHistoryManager.h"

#include "Orvak/Serialization/CIncrementalMemDataObject.h"
#include "Orvak/Serialization/ISerializable.h"

namespace Orvak::Serialization
{
// Marks the time the target spends inside the history.
class CIncrementalHistoryManager::CTargetCall
{
public:
    explicit CTargetCall(bool& flag) : m_flag(flag) { m_flag = true; }
    // Lowers the flag on every way out, exceptions included. It restores no earlier value, which
    // suffices because callers check the flag before creating one of these.
    ~CTargetCall() { m_flag = false; }
    CTargetCall(const CTargetCall&) = delete;
    CTargetCall& operator=(const CTargetCall&) = delete;

private:
    bool& m_flag;
};

CIncrementalHistoryManager::CIncrementalHistoryManager(ISerializable* target) : m_target(target)
{
}

CIncrementalHistoryManager::~CIncrementalHistoryManager()
{
    // Clear returns at once while the flag is up, so it is lowered first.
    m_inTargetCall = false;
    Clear();
}

CIncrementalMemDataObject* CIncrementalHistoryManager::Current() const
{
    return m_current < m_snapshots.size() ? m_snapshots[m_current].get() : nullptr;
}

bool CIncrementalHistoryManager::CanRedo()
{
    return m_current + 1 < m_snapshots.size();
}

bool CIncrementalHistoryManager::CanUndo()
{
    return !m_snapshots.empty() && m_current > 0;
}

void CIncrementalHistoryManager::Redo()
{
    if (m_inTargetCall || !CanRedo() || m_target == nullptr)
        return;
    const bool couldUndo = CanUndo();
    ++m_current;
    {
        CTargetCall call(m_inTargetCall);
        m_target->DeSerialize(*m_snapshots[m_current]);
    }
    // Reaching the newest step ends redo, and leaving the oldest begins undo. With three steps and
    // index 1, Redo goes to 2 and only the redo event is raised.
    if (!CanRedo())
        m_canRedoChanged.Notify();
    if (!couldUndo)
        m_canUndoChanged.Notify();
}

void CIncrementalHistoryManager::Undo()
{
    if (m_inTargetCall || !CanUndo() || m_target == nullptr)
        return;
    const bool couldRedo = CanRedo();
    --m_current;
    {
        CTargetCall call(m_inTargetCall);
        m_target->DeSerialize(*m_snapshots[m_current]);
    }
    if (!CanUndo())
        m_canUndoChanged.Notify();
    if (!couldRedo)
        m_canRedoChanged.Notify();
}

void CIncrementalHistoryManager::Record()
{
    if (m_inTargetCall || m_target == nullptr)
        return;
    const bool couldRedo = CanRedo();
    const bool couldUndo = CanUndo();

    auto snapshot = std::make_unique<CIncrementalMemDataObject>(Current());
    {
        CTargetCall call(m_inTargetCall);
        m_target->Serialize(*snapshot);
    }
    // Leaving before the cut below keeps the redo steps when nothing new was recorded. The first
    // snapshot has no predecessor and so never counts as unchanged.
    if (snapshot->IsUnchanged())
        return;

    // With five steps and index 2, steps 3 and 4 go and the new one becomes index 3. An empty list
    // has no position after the index, hence the test.
    if (!m_snapshots.empty())
        m_snapshots.erase(m_snapshots.begin() + static_cast<std::ptrdiff_t>(m_current) + 1, m_snapshots.end());
    m_snapshots.push_back(std::move(snapshot));
    m_current = m_snapshots.size() - 1;
    if (m_maxCount >= 0 && m_snapshots.size() > static_cast<size_t>(m_maxCount))
        DropOldest();

    if (!couldUndo && CanUndo())
        m_canUndoChanged.Notify();
    if (couldRedo)
        m_canRedoChanged.Notify();
}

void CIncrementalHistoryManager::DropOldest()
{
    m_snapshots.pop_front();
    // The new oldest snapshot must never again reach for the one just destroyed.
    if (!m_snapshots.empty())
        m_snapshots.front()->SetPrevious(nullptr);
    // The remaining steps moved down one place, so index 3 becomes 2 for the same snapshot.
    if (m_current > 0)
        --m_current;
}

void CIncrementalHistoryManager::UpdateCurrentState()
{
    if (m_inTargetCall || m_target == nullptr)
        return;
    CIncrementalMemDataObject* current = Current();
    if (current == nullptr)
    {
        Record();
        return;
    }
    // The order matters: Clear marks the snapshot as changed, and ResetUnchanged then starts the
    // test afresh. Neighbouring snapshots keep the records they share, since each holds its own
    // reference.
    current->Clear();
    current->ResetUnchanged();
    CTargetCall call(m_inTargetCall);
    m_target->Serialize(*current);
}

void CIncrementalHistoryManager::Clear()
{
    if (m_inTargetCall)
        return;
    // Taken before the list is emptied, as both answers are false afterwards.
    const bool couldRedo = CanRedo();
    const bool couldUndo = CanUndo();
    m_snapshots.clear();
    m_current = 0;
    if (couldRedo)
        m_canRedoChanged.Notify();
    if (couldUndo)
        m_canUndoChanged.Notify();
}

Core::IEventProvider& CIncrementalHistoryManager::GetCanRedoChangedEventProvider()
{
    return m_canRedoChanged;
}

Core::IEventProvider& CIncrementalHistoryManager::GetCanUndoChangedEventProvider()
{
    return m_canUndoChanged;
}

void CIncrementalHistoryManager::SetMaxCount(int maxCount)
{
    m_maxCount = maxCount;
}
} // namespace Orvak::Serialization

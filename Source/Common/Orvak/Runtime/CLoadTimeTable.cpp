/*
 * Runs a fixed sequence of start and stop routines once for any number of nested starts. Provide
 * fills the slots while the count is zero, the first Start walks them upwards and the last Stop
 * walks them downwards. The public methods that touch the slots or the count take the same lock,
 * and ProvideRow relies on Provide already holding it.
 */
#include "Orvak/Runtime/CLoadTimeTable.h"

#include "Orvak/Core/CAutoLock.h"

namespace Orvak::Runtime
{
namespace
{
bool SameProvision(const SLoadTimeRow& a, const SLoadTimeRow& b)
{
    return a.kind == b.kind && a.start == b.start && a.stop == b.stop;
}
} // namespace

CLoadTimeTable::CLoadTimeTable(size_t rowCount) : m_rowCount(rowCount < kLoadTimeRowCount ? rowCount : kLoadTimeRowCount)
{
    for (size_t index = 0; index < kLoadTimeRowCount; ++index)
        m_rows[index] = LoadTimePending(static_cast<ELoadTimeRow>(index));
}

CLoadTimeTable::~CLoadTimeTable() = default;

bool CLoadTimeTable::ProvideRow(const SLoadTimeRow& row)
{
    const auto index = static_cast<size_t>(row.row);
    if (index >= m_rowCount)
        return false;
    // Checked before the slot is looked at, so a pending row cannot clear one already provided.
    if (row.kind == ELoadTimeRowKind::Pending)
        return true;
    SLoadTimeRow& slot = m_rows[index];
    // Comes before the started check, so providing an identical row again succeeds even while the
    // table is running.
    if (slot.kind != ELoadTimeRowKind::Pending)
        return SameProvision(slot, row);
    if (m_startCount > 0)
        return false;
    slot = row;
    return true;
}

bool CLoadTimeTable::Provide(const SLoadTimeRows& rows)
{
    Core::CAutoLock lock(m_lock);
    bool allTaken = true;
    for (size_t index = 0; index < rows.count; ++index)
        allTaken = ProvideRow(rows.rows[index]) && allTaken;
    return allTaken;
}

void CLoadTimeTable::Start()
{
    Core::CAutoLock lock(m_lock);
    // Counted before the rows run, so that a row that starts the module again cannot run them twice.
    if (m_startCount++ > 0)
        return;
    for (size_t index = 0; index < m_rowCount; ++index)
        if (m_rows[index].start != nullptr)
            m_rows[index].start();
}

bool CLoadTimeTable::Stop()
{
    Core::CAutoLock lock(m_lock);
    if (m_startCount == 0)
        return false;
    // The count reaches zero before the routines run, so a stop routine that calls Stop again gets
    // false and does not repeat the teardown.
    if (--m_startCount > 0)
        return true;
    // The test decrements after comparing, so three rows are visited as 2, 1, 0 and the unsigned
    // index never wraps inside the body.
    for (size_t index = m_rowCount; index-- > 0;)
        if (m_rows[index].stop != nullptr)
            m_rows[index].stop();
    return true;
}

int CLoadTimeTable::GetStartCount() const
{
    Core::CAutoLock lock(m_lock);
    return m_startCount;
}

ELoadTimeRowKind CLoadTimeTable::GetRowKind(ELoadTimeRow row) const
{
    Core::CAutoLock lock(m_lock);
    const auto index = static_cast<size_t>(row);
    return index < m_rowCount ? m_rows[index].kind : ELoadTimeRowKind::Pending;
}
} // namespace Orvak::Runtime

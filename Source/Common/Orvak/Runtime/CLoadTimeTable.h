#pragma once

#include "Orvak/Runtime/LoadTimeRow.h"
#include "Orvak/System/CCriticalSection.h"

namespace Orvak::Runtime
{
// The rows that a module establishes at start-up and releases at teardown. Subsystems provide their
// rows in any order; the table starts them in load order and stops them in the reverse order.
//
// Starting is counted, so that a module loaded, unloaded and loaded again, or started by more than one
// owner, establishes everything once and releases it only when its last owner stops: the first Start
// runs the rows, the Stop that balances it runs the teardown, and a later Start runs the rows again.
// Start and Stop may be called from any thread; the rows themselves run under the table's lock, one
// after the other, on the calling thread.
class CLoadTimeTable
{
public:
    // The first rowCount rows of the load order (all of them by default), none provided.
    explicit CLoadTimeTable(size_t rowCount = kLoadTimeRowCount);
    // Runs no teardown: a table destroyed while started leaves its rows' state to the module's end.
    ~CLoadTimeTable();
    CLoadTimeTable(const CLoadTimeTable&) = delete;
    CLoadTimeTable& operator=(const CLoadTimeTable&) = delete;

    // Takes a subsystem's rows. A row outside the table, or one that was already provided with other
    // routines, is refused and the first provision stays; providing a row again exactly as before, or
    // marking it pending, changes nothing. While the table is started nothing new is taken, since its
    // start routine would never have run. True when every row was taken or already in place.
    bool Provide(const SLoadTimeRows& rows);

    // The first call (and the first after a full stop) runs every start routine in load order; the
    // others only count.
    void Start();
    // Balances one Start; the last one runs every stop routine in reverse load order. False, doing
    // nothing, when the table is not started.
    bool Stop();

    [[nodiscard]] int GetStartCount() const;
    [[nodiscard]] size_t GetRowCount() const { return m_rowCount; }
    // Pending for a row nothing provides (and for one outside the table).
    [[nodiscard]] ELoadTimeRowKind GetRowKind(ELoadTimeRow row) const;

private:
    bool ProvideRow(const SLoadTimeRow& row);

    mutable System::CCriticalSection m_lock;
    SLoadTimeRow m_rows[kLoadTimeRowCount];
    size_t m_rowCount;
    int m_startCount = 0;
};
} // namespace Orvak::Runtime

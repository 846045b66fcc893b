#pragma once

#include "Orvak/Runtime/CLoadTimeTable.h"

#include <initializer_list>

namespace Orvak::Runtime
{
// The load-time table of this module image, with every row of the load order. Built on first use.
[[nodiscard]] CLoadTimeTable& GetModuleLoadTimeTable();

// Hands the module's table the rows of each subsystem (each subsystem library offers its own list, for
// instance Serialization::GetFoundationLoadTimeRows) and starts it: the first start establishes every
// row, later ones only count. Every call needs one StopModule. False when a row was refused (the module starts anyway
// with the rows it took).
bool StartModule(std::initializer_list<SLoadTimeRows> subsystems);
// Balances one StartModule; the last one tears the rows down in reverse order. False when the module is
// not started.
bool StopModule();

// Keeps the module started for the lifetime of this object. The bundle's entry file, which is linked
// into the module itself and so is never dropped, holds one at namespace scope: the rows are in place
// before any entry point runs and torn down when the module unloads. As the module image goes, what
// was created on first use after start-up (shared function instances, type descriptions) is destroyed
// first, newest first; then this teardown runs; then the registry and factories that the rows made.
// A row whose stop routine still uses a shared instance therefore takes it in its start routine.
class CModuleStartup
{
public:
    explicit CModuleStartup(std::initializer_list<SLoadTimeRows> subsystems);
    ~CModuleStartup();
    CModuleStartup(const CModuleStartup&) = delete;
    CModuleStartup& operator=(const CModuleStartup&) = delete;

    // True when every row of the subsystems was taken.
    [[nodiscard]] bool IsComplete() const { return m_complete; }

private:
    bool m_complete;
};
} // namespace Orvak::Runtime

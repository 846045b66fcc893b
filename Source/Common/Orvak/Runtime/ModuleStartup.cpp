/*
 * Ties the module's single load-time table to paired start and stop calls, or to an object that
 * makes both.
 */
#include "Orvak/Runtime/ModuleStartup.h"

namespace Orvak::Runtime
{
CLoadTimeTable& GetModuleLoadTimeTable()
{
    static CLoadTimeTable table;
    return table;
}

bool StartModule(std::initializer_list<SLoadTimeRows> subsystems)
{
    CLoadTimeTable& table = GetModuleLoadTimeTable();
    bool complete = true;
    // Provide stands left of && so that a refused list does not keep the later ones from being
    // handed over.
    for (const SLoadTimeRows& rows : subsystems)
        complete = table.Provide(rows) && complete;
    table.Start();
    return complete;
}

bool StopModule()
{
    return GetModuleLoadTimeTable().Stop();
}

CModuleStartup::CModuleStartup(std::initializer_list<SLoadTimeRows> subsystems) : m_complete(StartModule(subsystems))
{
}

CModuleStartup::~CModuleStartup()
{
    StopModule();
}
} // namespace Orvak::Runtime

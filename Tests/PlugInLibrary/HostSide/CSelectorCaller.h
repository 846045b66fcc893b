#pragma once

#include "Platform/HostInterface/HostInterface.h"

namespace PlugInTest
{
// Calls a bundle's selector routines as the host does: through the routine lookup, cast to the
// selector's prototype.
class CSelectorCaller
{
public:
    explicit CSelectorCaller(PIRoutineLookup* lookup)
        : m_lookup(lookup)
    {
    }

    // The lookup's answer; the routine is null when there is none.
    int32_t Look(uint32_t selector, PIGenericRoutine* routine) const { return m_lookup(selector, routine); }

    // The routine of a selector as its prototype; null when the bundle has none.
    template <typename Prototype>
    [[nodiscard]] Prototype* Get(uint32_t selector) const
    {
        PIGenericRoutine routine = nullptr;
        if (m_lookup(selector, &routine) != 0)
            return nullptr;
        return reinterpret_cast<Prototype*>(routine);
    }

    // Calls a selector's routine with the arguments; -9007 when the bundle has none.
    template <typename Prototype, typename... Arguments>
    int32_t Call(uint32_t selector, Arguments... arguments) const
    {
        Prototype* routine = Get<Prototype>(selector);
        return routine != nullptr ? routine(arguments...) : -9007;
    }

private:
    PIRoutineLookup* m_lookup;
};
} // namespace PlugInTest

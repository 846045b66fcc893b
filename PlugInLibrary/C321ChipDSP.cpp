/*
 * Fixes one chip's addresses and routing defaults, and reaches its control and status bits through
 * numbered host port flags of the object that GetDSPObject returns.
 */
#include "PlugInLibrary/C321ChipDSP.h"

#include "PlugInLibrary/DSPCardAccess.h"

namespace
{
constexpr int32_t kControl16Flag = 5;
constexpr int32_t kStatus3Flag = 7;
} // namespace

C321ChipDSP::C321ChipDSP()
{
    SetBaseAddress(0x801800);
    SetHostCommandVectorBase(58);
    SetRoutingDefaults(511, 510);
}

int32_t C321ChipDSP::TestControl16()
{
    uint8_t value = 0;
    // A failed read answers 0, just like a clear flag.
    return HostPortGetBit(GetDSPObject(), kControl16Flag, &value) == 0 && value != 0 ? 1 : 0;
}

int32_t C321ChipDSP::TestStatus3()
{
    uint8_t value = 0;
    return HostPortGetBit(GetDSPObject(), kStatus3Flag, &value) == 0 && value != 0 ? 1 : 0;
}

void C321ChipDSP::SetControl16()
{
    HostPortSetBit(GetDSPObject(), kControl16Flag, 1);
}

void C321ChipDSP::ClearControl16()
{
    HostPortSetBit(GetDSPObject(), kControl16Flag, 0);
}

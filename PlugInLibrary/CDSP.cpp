#include "PlugInLibrary/CDSP.h"

CDSP::~CDSP() = default;

void CDSP::Attach(SDSPRecord* dsp)
{
    m_dsp = dsp;
}

void CDSP::Detach()
{
    m_dsp = nullptr;
}

SDSIShell* CDSP::GetShell()
{
    return nullptr;
}

int32_t CDSP::LoadCode(CFBundleRef, int16_t)
{
    return 0;
}

int32_t CDSP::ReinitializeShell()
{
    return 0;
}

void CDSP::SetInputRouting(int16_t, int16_t, int32_t, int32_t) {}
void CDSP::SetOutputRouting(int16_t, int16_t, int32_t, int32_t) {}
void CDSP::SetInputRoutingDefault(int16_t, int16_t, int32_t) {}
void CDSP::SetOutputRoutingDefault(int16_t, int16_t, int32_t) {}
void CDSP::SetShellAddresses(int32_t, int32_t) {}
void CDSP::SetShellValue7(int32_t) {}

CDSP* GetNewCProcessDSP(SDSPRecord*)
{
    return nullptr;
}

#pragma once

#include "PlugInLibrary/CGenericDSP.h"

// A DSP321 chip: its control and status bits are reached through the DSP interface's host flags.
class C321ChipDSP : public CGenericDSP
{
public:
    C321ChipDSP();

    int32_t TestControl16() override;
    int32_t TestStatus3() override;
    void SetControl16() override;
    void ClearControl16() override;
};

#pragma once

#include "PlugInLibrary/CProcessDSP.h"

// The base of the chip variants: one value of its own and four chip operations that the chips fill.
class CGenericDSP : public CProcessDSP
{
public:
    virtual void SetGenericValue(int32_t value) { m_genericValue = value; }
    [[nodiscard]] virtual int32_t GetGenericValue() { return m_genericValue; }
    [[nodiscard]] virtual int32_t TestControl16() { return 0; }
    [[nodiscard]] virtual int32_t TestStatus3() { return 0; }
    virtual void SetControl16() {}
    virtual void ClearControl16() {}

private:
    int32_t m_genericValue = 0;
};

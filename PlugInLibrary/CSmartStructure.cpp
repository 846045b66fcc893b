#include "PlugInLibrary/CSmartStructure.h"

namespace
{
// Made and used on the host's main thread only.
CSmartStructure* g_currentStructure = nullptr;
} // namespace

CSmartStructure::CSmartStructure()
{
    g_currentStructure = this;
}

CSmartStructure::~CSmartStructure()
{
    if (g_currentStructure == this)
        g_currentStructure = nullptr;
}

CSmartStructure* CSmartStructure::GetCurrent()
{
    return g_currentStructure;
}

int32_t CSmartStructure::Grow(int32_t size)
{
    const int32_t offset = m_length;
    m_length += size;
    return offset;
}

void CSmartStructure::AddLongField(int32_t* offset)
{
    *offset = Grow(4);
}

void CSmartStructure::AddWordField(SSmartField* field)
{
    field->offset = Grow(static_cast<int32_t>(sizeof(PIPointerWord)));
    field->structure = this;
}

void CSmartStructure::AddFloatField(int32_t* offset)
{
    *offset = Grow(4);
}

void CSmartStructure::AddDoubleField(int32_t* offset)
{
    *offset = Grow(8);
}

void CSmartStructure::AddByteField(int32_t* offset)
{
    *offset = Grow(1);
}

int32_t CSmartStructure::GetLong(SSmartField)
{
    return 0;
}

PIPointerWord CSmartStructure::GetWord(SSmartField)
{
    return 0;
}

float CSmartStructure::GetFloat(SSmartField)
{
    return 0;
}

double CSmartStructure::GetDouble(SSmartField)
{
    return 0;
}

uint8_t CSmartStructure::GetByte(SSmartField)
{
    return 0;
}

void CSmartStructure::SetLong(SSmartField, int32_t) {}
void CSmartStructure::SetWord(SSmartField, PIPointerWord) {}
void CSmartStructure::SetFloat(SSmartField, float) {}
void CSmartStructure::SetDouble(SSmartField, double) {}
void CSmartStructure::SetByte(SSmartField, uint8_t) {}

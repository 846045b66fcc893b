#pragma once

#include "Platform/HostInterface/HostInterface.h"

#include <stdint.h>

class CSmartStructure;

// A field of a structure: its byte offset in the structure's record.
struct SSmartField
{
    int32_t offset = 0;
    CSmartStructure* structure = nullptr;
};

// A record layout built field by field, without alignment: longs and floats take 4 bytes, doubles 8,
// bytes 1, and words the size of an address (a word may hold one). The base reads 0 and stores
// nothing; data blocks keep the values.
class CSmartStructure
{
public:
    CSmartStructure();
    CSmartStructure(const CSmartStructure&) = delete;
    CSmartStructure& operator=(const CSmartStructure&) = delete;
    virtual ~CSmartStructure();

    virtual void AddLongField(int32_t* offset);
    virtual void AddWordField(SSmartField* field);
    virtual void AddFloatField(int32_t* offset);
    virtual void AddDoubleField(int32_t* offset);
    virtual void AddByteField(int32_t* offset);
    [[nodiscard]] virtual int32_t GetLong(SSmartField field);
    [[nodiscard]] virtual PIPointerWord GetWord(SSmartField field);
    [[nodiscard]] virtual float GetFloat(SSmartField field);
    [[nodiscard]] virtual double GetDouble(SSmartField field);
    [[nodiscard]] virtual uint8_t GetByte(SSmartField field);
    virtual void SetLong(SSmartField field, int32_t value);
    virtual void SetWord(SSmartField field, PIPointerWord value);
    virtual void SetFloat(SSmartField field, float value);
    virtual void SetDouble(SSmartField field, double value);
    virtual void SetByte(SSmartField field, uint8_t value);

    [[nodiscard]] int32_t GetLength() const { return m_length; }
    // The structure made last, which field declarations refer to.
    [[nodiscard]] static CSmartStructure* GetCurrent();

private:
    int32_t Grow(int32_t size);

    int32_t m_length = 0;
};

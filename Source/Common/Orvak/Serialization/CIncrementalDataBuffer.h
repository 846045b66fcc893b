#pragma once

#include "Orvak/Serialization/CTypedBytes.h"

namespace Orvak::Serialization
{
class CIncrementalMemDataObject;
class IDeSerialize;
class ISerialize;

// One value of an undo snapshot: a bool, an int, a float, a double, a text, a data block or a nested
// snapshot. It holds its value as a CDataBuffer does (same kinds, same bytes, same getter and setter
// rules) but is never written anywhere itself, and its nested objects are incremental snapshots that
// share their unchanged items with the same nested object of the snapshot before.
class CIncrementalDataBuffer
{
public:
    // Holds nothing. A non-zero size reserves a zero-filled block of that many bytes.
    explicit CIncrementalDataBuffer(int size = 0);
    virtual ~CIncrementalDataBuffer();
    CIncrementalDataBuffer(const CIncrementalDataBuffer&) = delete;
    CIncrementalDataBuffer& operator=(const CIncrementalDataBuffer&) = delete;

    // As CDataBuffer's getters: false, with the output untouched, unless the buffer holds that kind.
    virtual bool GetBool(bool& value) const;
    virtual bool GetInt(int& value) const;
    virtual bool GetFloat(float& value) const;
    virtual bool GetDouble(double& value) const;
    virtual bool GetString(char*& value) const;
    virtual bool GetData(void*& data, int& size) const;
    // Lets the object read the nested snapshot and returns its result.
    virtual bool GetObject(IDeSerialize& object) const;

    virtual bool SetBool(const bool& value);
    virtual bool SetInt(const int& value);
    virtual bool SetFloat(const float& value);
    virtual bool SetDouble(const double& value);
    virtual bool SetString(const char* value);
    // False, with the content unchanged, for a negative size or a null block of non-zero size.
    virtual bool SetData(const void* data, int size);
    // Lets the object write itself into a new nested snapshot whose previous snapshot is the nested
    // object held by the previous buffer (none when that buffer holds no nested object). unchanged
    // tells whether every item the object wrote equals the previous nested snapshot's; the result is
    // the object's own.
    virtual bool SetObject(const ISerialize& object, const CIncrementalDataBuffer* previous, bool& unchanged);

    // True when the buffer holds that kind with the same value. Numbers compare by their exact bits, so
    // that a value shared in place of a new one always reads back as what was written: a change to or
    // from NaN, or between 0 and -0, is a change. A null text equals only a null text.
    virtual bool IsEqual(bool value) const;
    virtual bool IsEqual(int value) const;
    virtual bool IsEqual(float value) const;
    virtual bool IsEqual(double value) const;
    virtual bool IsEqual(const char* text) const;
    virtual bool IsEqual(const void* data, int size) const;

private:
    void Release();
    void ReleaseObject();

    CTypedBytes m_value;
    CIncrementalMemDataObject* m_object = nullptr;
};
} // namespace Orvak::Serialization

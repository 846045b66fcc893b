/*
 * Pairs a typed byte store with an optional nested snapshot, so that one buffer can hold either a
 * plain value or a whole object. The store records the kind in both cases, and the nested snapshot
 * is kept only beside the object kind. Plain setters therefore store the value first and then drop
 * the nested snapshot, while SetObject empties everything before it builds a new one. The
 * comparisons tell a snapshot whether a value about to be written is already held by its
 * predecessor.
 */
#include "Orvak/Serialization/CIncrementalDataBuffer.h"

#include "Orvak/Serialization/CDataBuffer.h"
#include "Orvak/Serialization/CIncrementalMemDataObject.h"
#include "Orvak/Serialization/IDeSerialize.h"
#include "Orvak/Serialization/ISerialize.h"

#include <cstring>

namespace Orvak::Serialization
{
CIncrementalDataBuffer::CIncrementalDataBuffer(int size) : m_value(size) {}

CIncrementalDataBuffer::~CIncrementalDataBuffer()
{
    Release();
}

void CIncrementalDataBuffer::Release()
{
    ReleaseObject();
    m_value.Clear();
}

void CIncrementalDataBuffer::ReleaseObject()
{
    // The buffer owns the nested snapshot. Clearing the pointer keeps a later call, such as the
    // destructor's after a setter, from deleting it twice.
    delete m_object;
    m_object = nullptr;
}

bool CIncrementalDataBuffer::GetBool(bool& value) const
{
    return m_value.GetBool(value);
}

bool CIncrementalDataBuffer::GetInt(int& value) const
{
    return m_value.GetInt(value);
}

bool CIncrementalDataBuffer::GetFloat(float& value) const
{
    return m_value.GetFloat(value);
}

bool CIncrementalDataBuffer::GetDouble(double& value) const
{
    return m_value.GetDouble(value);
}

bool CIncrementalDataBuffer::GetString(char*& value) const
{
    return m_value.GetString(value);
}

bool CIncrementalDataBuffer::GetData(void*& data, int& size) const
{
    return m_value.GetData(data, size);
}

bool CIncrementalDataBuffer::GetObject(IDeSerialize& object) const
{
    // The kind alone is not enough: without a nested snapshot or with an empty store there is
    // nothing to read, and the object is not called.
    if (m_value.GetType() != CDataBuffer::kObject || m_object == nullptr || m_value.GetSize() == 0)
        return false;
    return object.DeSerialize(*m_object);
}

bool CIncrementalDataBuffer::SetBool(const bool& value)
{
    m_value.SetBool(value);
    ReleaseObject();
    return true;
}

bool CIncrementalDataBuffer::SetInt(const int& value)
{
    m_value.SetInt(value);
    ReleaseObject();
    return true;
}

bool CIncrementalDataBuffer::SetFloat(const float& value)
{
    m_value.SetFloat(value);
    ReleaseObject();
    return true;
}

bool CIncrementalDataBuffer::SetDouble(const double& value)
{
    m_value.SetDouble(value);
    ReleaseObject();
    return true;
}

bool CIncrementalDataBuffer::SetString(const char* value)
{
    // A refused text returns before the nested snapshot is dropped, so a failed call does not
    // destroy it.
    if (!m_value.SetString(value))
        return false;
    ReleaseObject();
    return true;
}

bool CIncrementalDataBuffer::SetData(const void* data, int size)
{
    if (!m_value.SetData(data, size))
        return false;
    ReleaseObject();
    return true;
}

bool CIncrementalDataBuffer::SetObject(const ISerialize& object, const CIncrementalDataBuffer* previous,
                                       bool& unchanged)
{
    Release();
    const CIncrementalMemDataObject* previousNested = nullptr;
    if (previous != nullptr && previous->m_value.GetType() == CDataBuffer::kObject &&
        previous->m_value.GetSize() != 0)
        previousNested = previous->m_object;

    // Without a nested predecessor the new snapshot counts as changed from the start, so unchanged
    // comes out false.
    m_object = new CIncrementalMemDataObject(previousNested);
    m_value.MarkNested(CDataBuffer::kObject);
    const bool written = object.Serialize(*m_object);
    // Must be read before SetPrevious below, which resets the flag to false.
    unchanged = m_object->IsUnchanged();
    // Nothing writes into a nested snapshot again, so it lets go of the previous one at once: that
    // one may die with its parent long before this one does.
    m_object->SetPrevious(nullptr);
    return written;
}

bool CIncrementalDataBuffer::IsEqual(bool value) const
{
    bool held = false;
    return GetBool(held) && held == value;
}

bool CIncrementalDataBuffer::IsEqual(int value) const
{
    return m_value.HoldsBits(value);
}

bool CIncrementalDataBuffer::IsEqual(float value) const
{
    return m_value.HoldsBits(value);
}

bool CIncrementalDataBuffer::IsEqual(double value) const
{
    return m_value.HoldsBits(value);
}

bool CIncrementalDataBuffer::IsEqual(const char* text) const
{
    return m_value.HoldsText(text);
}

bool CIncrementalDataBuffer::IsEqual(const void* data, int size) const
{
    if (m_value.GetType() != CDataBuffer::kData || size != m_value.GetSize())
        return false;
    // Two empty blocks are equal whatever the pointers are, and memcmp must not be given a null
    // one even for zero bytes.
    if (size == 0)
        return true;
    const unsigned char* held = m_value.GetBytes();
    return data != nullptr && held != nullptr && std::memcmp(held, data, size) == 0;
}
} // namespace Orvak::Serialization

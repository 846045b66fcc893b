/*
 * Holds one tagged value in two possible places: m_value carries the type code and the bytes, and
 * m_object the nested object when the code is kObject. The getters and setters of the other kinds
 * go through m_value, and those setters then drop m_object so that it does not outlive its kind.
 * Serialize and DeSerialize mirror each other: the type comes first, and it decides whether the
 * value is a block of bytes or a nested object.
 */
#include "Orvak/Serialization/CDataBuffer.h"

#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace Orvak::Serialization
{
namespace
{
template <class T>
bool NumbersEqual(T held, T value)
{
    // An unordered comparison (a NaN on either side) counts as equal.
    return std::isunordered(held, value) || held == value;
}
} // namespace

CDataBuffer::CDataBuffer(int size) : m_value(size) {}

CDataBuffer::~CDataBuffer()
{
    Release();
}

void CDataBuffer::Release()
{
    ReleaseObject();
    m_value.Clear();
}

// The pointer is reset because the buffer lives on after a setter calls this, and a later release
// would otherwise delete the same object again.
void CDataBuffer::ReleaseObject()
{
    delete m_object;
    m_object = nullptr;
}

bool CDataBuffer::GetBool(bool& value) const
{
    return m_value.GetBool(value);
}

bool CDataBuffer::GetInt(int& value) const
{
    return m_value.GetInt(value);
}

bool CDataBuffer::GetFloat(float& value) const
{
    return m_value.GetFloat(value);
}

bool CDataBuffer::GetDouble(double& value) const
{
    return m_value.GetDouble(value);
}

bool CDataBuffer::GetString(char*& value) const
{
    return m_value.GetString(value);
}

bool CDataBuffer::GetData(void*& data, int& size) const
{
    return m_value.GetData(data, size);
}

bool CDataBuffer::GetObject(IDeSerialize& object) const
{
    // When this test fails the target object is left untouched; once DeSerialize below has run,
    // false no longer promises that.
    if (m_value.GetType() != kObject || m_object == nullptr || m_value.GetSize() == 0)
        return false;
    return object.DeSerialize(*m_object);
}

bool CDataBuffer::SetBool(const bool& value)
{
    m_value.SetBool(value);
    ReleaseObject();
    return true;
}

bool CDataBuffer::SetInt(const int& value)
{
    m_value.SetInt(value);
    ReleaseObject();
    return true;
}

bool CDataBuffer::SetFloat(const float& value)
{
    m_value.SetFloat(value);
    ReleaseObject();
    return true;
}

bool CDataBuffer::SetDouble(const double& value)
{
    m_value.SetDouble(value);
    ReleaseObject();
    return true;
}

bool CDataBuffer::SetString(const char* value)
{
    // The nested object is released only after the text has been taken, so a refusal does not cost
    // it.
    if (!m_value.SetString(value))
        return false;
    ReleaseObject();
    return true;
}

bool CDataBuffer::SetData(const void* data, int size)
{
    if (!m_value.SetData(data, size))
        return false;
    ReleaseObject();
    return true;
}

bool CDataBuffer::SetObject(const ISerialize& object)
{
    // Unlike SetString and SetData, this drops the old content before the outcome is known, so a
    // failure does not bring it back.
    Release();
    m_value.MarkNested(kObject);
    m_object = new CMemDataObject;
    return object.Serialize(*m_object);
}

bool CDataBuffer::IsEqual(bool value) const
{
    bool held = false;
    // The getter's result is tested first, so the initial false in held is not mistaken for a
    // stored value when nothing could be read.
    return GetBool(held) && held == value;
}

bool CDataBuffer::IsEqual(int value) const
{
    int held = 0;
    return GetInt(held) && held == value;
}

bool CDataBuffer::IsEqual(float value) const
{
    float held = 0;
    return GetFloat(held) && NumbersEqual(held, value);
}

bool CDataBuffer::IsEqual(double value) const
{
    double held = 0;
    return GetDouble(held) && NumbersEqual(held, value);
}

bool CDataBuffer::IsEqual(const char* text) const
{
    return m_value.HoldsText(text);
}

bool CDataBuffer::IsEqual(const void* data, int size) const
{
    if (m_value.GetType() != kData)
        return false;
    const unsigned char* held = m_value.GetBytes();
    // Standing before the size comparison, this makes two null blocks equal whatever size was
    // passed.
    if (data == nullptr && held == nullptr)
        return true;
    if (size != m_value.GetSize())
        return false;
    // Both pointers are tested first so that memcmp does not receive a null one; a null block
    // against a non-null one is unequal.
    return data != nullptr && held != nullptr && std::memcmp(held, data, size) == 0;
}

bool CDataBuffer::Serialize(IWriteDataStream& stream) const
{
    // The result is kept rather than returned at once, so the value is still written after a
    // failed type write, and the failure is reported at the end.
    const bool typeWritten = stream.WriteInt("type", m_value.GetType());
    if (m_value.GetType() != kObject)
        return stream.WriteData("value", m_value.GetBytes(), m_value.GetSize()) && typeWritten;
    // A nested kind whose object could not be read back has nothing to write.
    if (m_object == nullptr)
        return false;
    return stream.WriteObject("value", *m_object) && typeWritten;
}

bool CDataBuffer::DeSerialize(const IReadDataStream& stream)
{
    Release();
    int type = 0;
    const bool result = stream.ReadInt("type", type);
    // The type must be set before the value is read, as it selects the branch below. A failed type
    // read does not end the work, but the method still returns false.
    if (result)
        m_value.SetType(type);

    if (m_value.GetType() != kObject)
    {
        void* data = nullptr;
        int size = 0;
        if (!stream.ReadData("value", data, size))
            return false;
        // The block belongs to this method as a new[] array: it is either deleted here or handed
        // to m_value by Adopt.
        auto* bytes = static_cast<unsigned char*>(data);
        // An empty value is not a failure: the buffer keeps its type without bytes, and the result
        // is that of the type read.
        if (bytes == nullptr || size <= 0)
        {
            delete[] bytes;
            return result;
        }
        m_value.Adopt(bytes, size);
        return result;
    }

    // The unique_ptr frees the object if the read fails. The type is then already kObject while
    // m_object is null, a state in which GetObject and Serialize both return false.
    auto object = std::make_unique<CMemDataObject>();
    if (!stream.ReadObject("value", *object))
        return false;
    m_value.MarkNested(kObject);
    m_object = object.release();
    return result;
}

const char* CDataBuffer::GetTypeName() const
{
    return kTypeGUID;
}
} // namespace Orvak::Serialization

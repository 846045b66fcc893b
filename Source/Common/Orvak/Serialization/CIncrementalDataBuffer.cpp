#include "Orvak/Serialization/CIncrementalDataBuffer.h"

#include "Orvak/Serialization/CDataBuffer.h"
#include "Orvak/Serialization/CIncrementalMemDataObject.h"
#include "Orvak/Serialization/IDeSerialize.h"
#include "Orvak/Serialization/ISerialize.h"

#include <cstdint>
#include <cstring>

namespace Orvak::Serialization
{
namespace
{
// Only tested for being non-zero: a nested snapshot has no byte count.
constexpr int kObjectMarker = 1;

// The bytes of a scalar, little-endian whatever the machine, as a CDataBuffer keeps them.
template <class T, class UInt>
void Encode(const T& value, unsigned char* bytes)
{
    static_assert(sizeof(T) == sizeof(UInt));
    UInt bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (size_t i = 0; i < sizeof(UInt); ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

template <class T, class UInt>
T Decode(const unsigned char* bytes)
{
    static_assert(sizeof(T) == sizeof(UInt));
    UInt bits = 0;
    for (size_t i = 0; i < sizeof(UInt); ++i)
        bits |= static_cast<UInt>(bytes[i]) << (8 * i);
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
} // namespace

CIncrementalDataBuffer::CIncrementalDataBuffer(int size) : m_type(CDataBuffer::kNone)
{
    if (size > 0)
    {
        m_data = new unsigned char[size]();
        m_size = size;
    }
}

CIncrementalDataBuffer::~CIncrementalDataBuffer()
{
    Release();
}

void CIncrementalDataBuffer::Release()
{
    delete m_object;
    delete[] m_data;
    m_object = nullptr;
    m_data = nullptr;
    m_size = 0;
}

void CIncrementalDataBuffer::SetBytes(int type, const unsigned char* bytes, int size)
{
    Release();
    m_type = type;
    if (size > 0)
    {
        m_data = new unsigned char[size];
        std::memcpy(m_data, bytes, size);
        m_size = size;
    }
}

bool CIncrementalDataBuffer::HoldsScalar(int type, int size) const
{
    return m_type == type && m_size == size && m_data != nullptr;
}

bool CIncrementalDataBuffer::HoldsBytes(int type, const unsigned char* bytes, int size) const
{
    return HoldsScalar(type, size) && std::memcmp(m_data, bytes, size) == 0;
}

bool CIncrementalDataBuffer::GetBool(bool& value) const
{
    if (!HoldsScalar(CDataBuffer::kBool, 1))
        return false;
    value = m_data[0] != 0;
    return true;
}

bool CIncrementalDataBuffer::GetInt(int& value) const
{
    if (!HoldsScalar(CDataBuffer::kInt, 4))
        return false;
    value = Decode<int32_t, uint32_t>(m_data);
    return true;
}

bool CIncrementalDataBuffer::GetFloat(float& value) const
{
    if (!HoldsScalar(CDataBuffer::kFloat, 4))
        return false;
    value = Decode<float, uint32_t>(m_data);
    return true;
}

bool CIncrementalDataBuffer::GetDouble(double& value) const
{
    if (!HoldsScalar(CDataBuffer::kDouble, 8))
        return false;
    value = Decode<double, uint64_t>(m_data);
    return true;
}

bool CIncrementalDataBuffer::GetString(char*& value) const
{
    if (m_type != CDataBuffer::kString)
        return false;
    if (m_size == 0 || m_data == nullptr)
    {
        value = nullptr;
        return true;
    }
    char* text = new char[m_size + 1];
    std::memcpy(text, m_data, m_size);
    text[m_size] = '\0';
    value = text;
    return true;
}

bool CIncrementalDataBuffer::GetData(void*& data, int& size) const
{
    if (m_type != CDataBuffer::kData)
        return false;
    if (m_size == 0 || m_data == nullptr)
    {
        data = nullptr;
        size = 0;
        return true;
    }
    unsigned char* block = new unsigned char[m_size];
    std::memcpy(block, m_data, m_size);
    data = block;
    size = m_size;
    return true;
}

bool CIncrementalDataBuffer::GetObject(IDeSerialize& object) const
{
    if (m_type != CDataBuffer::kObject || m_object == nullptr || m_size == 0)
        return false;
    return object.DeSerialize(*m_object);
}

bool CIncrementalDataBuffer::SetBool(const bool& value)
{
    const unsigned char byte = value ? 1 : 0;
    SetBytes(CDataBuffer::kBool, &byte, 1);
    return true;
}

bool CIncrementalDataBuffer::SetInt(const int& value)
{
    unsigned char bytes[4];
    Encode<int32_t, uint32_t>(value, bytes);
    SetBytes(CDataBuffer::kInt, bytes, 4);
    return true;
}

bool CIncrementalDataBuffer::SetFloat(const float& value)
{
    unsigned char bytes[4];
    Encode<float, uint32_t>(value, bytes);
    SetBytes(CDataBuffer::kFloat, bytes, 4);
    return true;
}

bool CIncrementalDataBuffer::SetDouble(const double& value)
{
    unsigned char bytes[8];
    Encode<double, uint64_t>(value, bytes);
    SetBytes(CDataBuffer::kDouble, bytes, 8);
    return true;
}

bool CIncrementalDataBuffer::SetString(const char* value)
{
    if (value == nullptr)
    {
        SetBytes(CDataBuffer::kString, nullptr, 0);
        return true;
    }
    const size_t length = std::strlen(value);
    if (length >= static_cast<size_t>(INT32_MAX))
        return false;
    SetBytes(CDataBuffer::kString, reinterpret_cast<const unsigned char*>(value), static_cast<int>(length) + 1);
    return true;
}

bool CIncrementalDataBuffer::SetData(const void* data, int size)
{
    if (size < 0 || (size > 0 && data == nullptr))
        return false;
    SetBytes(CDataBuffer::kData, static_cast<const unsigned char*>(data), size);
    return true;
}

bool CIncrementalDataBuffer::SetObject(const ISerialize& object, const CIncrementalDataBuffer* previous,
                                       bool& unchanged)
{
    Release();
    const CIncrementalMemDataObject* previousNested = nullptr;
    if (previous != nullptr && previous->m_type == CDataBuffer::kObject && previous->m_size != 0)
        previousNested = previous->m_object;

    m_object = new CIncrementalMemDataObject(previousNested);
    m_type = CDataBuffer::kObject;
    m_size = kObjectMarker;
    const bool written = object.Serialize(*m_object);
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
    unsigned char bytes[4];
    Encode<int32_t, uint32_t>(value, bytes);
    return HoldsBytes(CDataBuffer::kInt, bytes, 4);
}

bool CIncrementalDataBuffer::IsEqual(float value) const
{
    unsigned char bytes[4];
    Encode<float, uint32_t>(value, bytes);
    return HoldsBytes(CDataBuffer::kFloat, bytes, 4);
}

bool CIncrementalDataBuffer::IsEqual(double value) const
{
    unsigned char bytes[8];
    Encode<double, uint64_t>(value, bytes);
    return HoldsBytes(CDataBuffer::kDouble, bytes, 8);
}

bool CIncrementalDataBuffer::IsEqual(const char* text) const
{
    if (m_type != CDataBuffer::kString)
        return false;
    if (text == nullptr || m_data == nullptr || m_size == 0)
        return text == nullptr && m_data == nullptr;
    const char* held = reinterpret_cast<const char*>(m_data);
    const size_t heldLength = strnlen(held, static_cast<size_t>(m_size));
    return std::strlen(text) == heldLength && std::memcmp(held, text, heldLength) == 0;
}

bool CIncrementalDataBuffer::IsEqual(const void* data, int size) const
{
    if (m_type != CDataBuffer::kData || size != m_size)
        return false;
    if (size == 0)
        return true;
    return data != nullptr && m_data != nullptr && std::memcmp(m_data, data, size) == 0;
}
} // namespace Orvak::Serialization

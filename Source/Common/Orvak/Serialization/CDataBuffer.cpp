#include "Orvak/Serialization/CDataBuffer.h"

#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace Orvak::Serialization
{
namespace
{
// Only tested for being non-zero: a nested object has no byte count.
constexpr int kObjectMarker = 1;

// Scalars are kept little-endian whatever the machine, as saved dumps expect.
template <class UInt>
void StoreLittleEndian(UInt bits, unsigned char* bytes)
{
    for (size_t i = 0; i < sizeof(UInt); ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

template <class UInt>
UInt LoadLittleEndian(const unsigned char* bytes)
{
    UInt bits = 0;
    for (size_t i = 0; i < sizeof(UInt); ++i)
        bits |= static_cast<UInt>(bytes[i]) << (8 * i);
    return bits;
}

template <class T, class UInt>
void Encode(const T& value, unsigned char* bytes)
{
    static_assert(sizeof(T) == sizeof(UInt));
    UInt bits;
    std::memcpy(&bits, &value, sizeof bits);
    StoreLittleEndian(bits, bytes);
}

template <class T, class UInt>
T Decode(const unsigned char* bytes)
{
    static_assert(sizeof(T) == sizeof(UInt));
    const UInt bits = LoadLittleEndian<UInt>(bytes);
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <class T>
bool NumbersEqual(T held, T value)
{
    // An unordered comparison (a NaN on either side) counts as equal.
    return std::isunordered(held, value) || held == value;
}

} // namespace

CDataBuffer::CDataBuffer(int size)
{
    if (size > 0)
    {
        m_data = new unsigned char[size]();
        m_size = size;
    }
}

CDataBuffer::~CDataBuffer()
{
    Release();
}

void CDataBuffer::Release()
{
    if (m_object != nullptr)
        delete m_object;
    delete[] m_data;
    m_object = nullptr;
    m_data = nullptr;
    m_size = 0;
}

void CDataBuffer::SetBytes(int type, const unsigned char* bytes, int size)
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

bool CDataBuffer::HoldsScalar(int type, int size) const
{
    return m_type == type && m_size == size && m_data != nullptr;
}

bool CDataBuffer::GetBool(bool& value) const
{
    if (!HoldsScalar(kBool, 1))
        return false;
    // A damaged stream may carry any byte here; only 0 is false.
    value = m_data[0] != 0;
    return true;
}

bool CDataBuffer::GetInt(int& value) const
{
    if (!HoldsScalar(kInt, 4))
        return false;
    value = Decode<int32_t, uint32_t>(m_data);
    return true;
}

bool CDataBuffer::GetFloat(float& value) const
{
    if (!HoldsScalar(kFloat, 4))
        return false;
    value = Decode<float, uint32_t>(m_data);
    return true;
}

bool CDataBuffer::GetDouble(double& value) const
{
    if (!HoldsScalar(kDouble, 8))
        return false;
    value = Decode<double, uint64_t>(m_data);
    return true;
}

bool CDataBuffer::GetString(char*& value) const
{
    if (m_type != kString)
        return false;
    if (m_size == 0 || m_data == nullptr)
    {
        value = nullptr;
        return true;
    }
    // Bytes read from a damaged stream may lack their NUL: always hand out a terminated text.
    char* text = new char[m_size + 1];
    std::memcpy(text, m_data, m_size);
    text[m_size] = '\0';
    value = text;
    return true;
}

bool CDataBuffer::GetData(void*& data, int& size) const
{
    if (m_type != kData)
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

bool CDataBuffer::GetObject(IDeSerialize& object) const
{
    if (m_type != kObject || m_object == nullptr || m_size == 0)
        return false;
    return object.DeSerialize(*m_object);
}

bool CDataBuffer::SetBool(const bool& value)
{
    const unsigned char byte = value ? 1 : 0;
    SetBytes(kBool, &byte, 1);
    return true;
}

bool CDataBuffer::SetInt(const int& value)
{
    unsigned char bytes[4];
    Encode<int32_t, uint32_t>(value, bytes);
    SetBytes(kInt, bytes, 4);
    return true;
}

bool CDataBuffer::SetFloat(const float& value)
{
    unsigned char bytes[4];
    Encode<float, uint32_t>(value, bytes);
    SetBytes(kFloat, bytes, 4);
    return true;
}

bool CDataBuffer::SetDouble(const double& value)
{
    unsigned char bytes[8];
    Encode<double, uint64_t>(value, bytes);
    SetBytes(kDouble, bytes, 8);
    return true;
}

bool CDataBuffer::SetString(const char* value)
{
    if (value == nullptr)
    {
        SetBytes(kString, nullptr, 0);
        return true;
    }
    const size_t length = std::strlen(value);
    if (length >= static_cast<size_t>(INT32_MAX))
        return false;
    SetBytes(kString, reinterpret_cast<const unsigned char*>(value), static_cast<int>(length) + 1);
    return true;
}

bool CDataBuffer::SetData(const void* data, int size)
{
    if (size < 0 || (size > 0 && data == nullptr))
        return false;
    SetBytes(kData, static_cast<const unsigned char*>(data), size);
    return true;
}

bool CDataBuffer::SetObject(const ISerialize& object)
{
    Release();
    m_type = kObject;
    m_object = new CMemDataObject;
    m_size = kObjectMarker;
    return object.Serialize(*m_object);
}

bool CDataBuffer::IsEqual(bool value) const
{
    bool held = false;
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
    if (m_type != kString)
        return false;
    if (text == nullptr && m_data == nullptr)
        return true;
    if (m_size == 0 || text == nullptr || m_data == nullptr)
        return false;
    // Never read past the block, even when a damaged stream left the text without its NUL.
    const char* held = reinterpret_cast<const char*>(m_data);
    const size_t heldLength = strnlen(held, static_cast<size_t>(m_size));
    return std::strlen(text) == heldLength && std::memcmp(held, text, heldLength) == 0;
}

bool CDataBuffer::IsEqual(const void* data, int size) const
{
    if (m_type != kData)
        return false;
    if (data == nullptr && m_data == nullptr)
        return true;
    if (size != m_size)
        return false;
    return data != nullptr && m_data != nullptr && std::memcmp(m_data, data, m_size) == 0;
}

bool CDataBuffer::Serialize(IWriteDataStream& stream) const
{
    const bool typeWritten = stream.WriteInt("type", m_type);
    if (m_type != kObject)
        return stream.WriteData("value", m_data, m_size) && typeWritten;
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
    if (result)
        m_type = type;

    if (m_type != kObject)
    {
        void* data = nullptr;
        int size = 0;
        if (!stream.ReadData("value", data, size))
            return false;
        auto* bytes = static_cast<unsigned char*>(data);
        if (bytes == nullptr || size <= 0)
        {
            delete[] bytes;
            return result;
        }
        m_data = bytes;
        m_size = size;
        return result;
    }

    auto object = std::make_unique<CMemDataObject>();
    if (!stream.ReadObject("value", *object))
        return false;
    m_object = object.release();
    m_size = kObjectMarker;
    return result;
}

const char* CDataBuffer::GetTypeName() const
{
    return kTypeGUID;
}
} // namespace Orvak::Serialization

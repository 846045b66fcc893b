/*
 * Stores one value as a type code and an owned byte block. The scalar setters encode into a small
 * local array and hand it to Set, which replaces the old block; the getters check the type, and
 * for scalars the exact size, before they decode or copy. The HoldsBits and HoldsText tests
 * compare a value with the stored bytes without changing them.
 */
#include "Orvak/Serialization/CTypedBytes.h"

#include "Orvak/Serialization/CDataBuffer.h"

#include <cstdint>
#include <cstring>

namespace Orvak::Serialization
{
namespace
{
// Only tested for being non-zero: a nested object has no byte count.
constexpr int kNestedMarker = 1;

// Moves the value's bits into an unsigned integer of the same size and stores its lowest byte
// first by shifting, so the machine's own byte order plays no part. The int 258 (0x00000102)
// becomes the bytes 02 01 00 00.
template <class T, class UInt>
void Encode(const T& value, unsigned char* bytes)
{
    static_assert(sizeof(T) == sizeof(UInt));
    UInt bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (size_t i = 0; i < sizeof(UInt); ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// Reverses Encode. Each byte is widened to UInt before the shift, because shifting a plain int by
// 32 bits or more, as the upper half of a double needs, is undefined.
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

CTypedBytes::CTypedBytes(int size) : m_type(CDataBuffer::kNone)
{
    if (size > 0)
    {
        m_data = new unsigned char[size]();
        m_size = size;
    }
}

CTypedBytes::~CTypedBytes()
{
    delete[] m_data;
}

void CTypedBytes::Clear()
{
    delete[] m_data;
    m_data = nullptr;
    m_size = 0;
}

void CTypedBytes::MarkNested(int type)
{
    Clear();
    m_type = type;
    m_size = kNestedMarker;
}

void CTypedBytes::Adopt(unsigned char* bytes, int size)
{
    // The type is left alone, so the caller sets it separately. The block passed in must not be
    // the one already held, which is freed here.
    Clear();
    m_data = bytes;
    m_size = size;
}

// The old block is freed before the copy, so bytes must not point into it. With a size of 0 only
// the type is kept and the block stays null.
void CTypedBytes::Set(int type, const unsigned char* bytes, int size)
{
    Clear();
    m_type = type;
    if (size > 0)
    {
        m_data = new unsigned char[size];
        std::memcpy(m_data, bytes, size);
        m_size = size;
    }
}

// The block is tested as well as the size, because a nested object's marker gives a size of 1 with
// no bytes behind it.
bool CTypedBytes::HoldsScalar(int type, int size) const
{
    return m_type == type && m_size == size && m_data != nullptr;
}

bool CTypedBytes::HoldsBytes(int type, const unsigned char* bytes, int size) const
{
    return HoldsScalar(type, size) && std::memcmp(m_data, bytes, size) == 0;
}

bool CTypedBytes::GetBool(bool& value) const
{
    if (!HoldsScalar(CDataBuffer::kBool, 1))
        return false;
    // A damaged stream may carry any byte here; only 0 is false.
    value = m_data[0] != 0;
    return true;
}

bool CTypedBytes::GetInt(int& value) const
{
    if (!HoldsScalar(CDataBuffer::kInt, 4))
        return false;
    value = Decode<int32_t, uint32_t>(m_data);
    return true;
}

bool CTypedBytes::GetFloat(float& value) const
{
    if (!HoldsScalar(CDataBuffer::kFloat, 4))
        return false;
    value = Decode<float, uint32_t>(m_data);
    return true;
}

bool CTypedBytes::GetDouble(double& value) const
{
    if (!HoldsScalar(CDataBuffer::kDouble, 8))
        return false;
    value = Decode<double, uint64_t>(m_data);
    return true;
}

bool CTypedBytes::GetString(char*& value) const
{
    if (m_type != CDataBuffer::kString)
        return false;
    if (m_size == 0 || m_data == nullptr)
    {
        value = nullptr;
        return true;
    }
    // Bytes read from a damaged stream may lack their NUL: always hand out a terminated text.
    char* text = new char[m_size + 1];
    // The size already counts a stored NUL, so "ab" (size 3) is copied into four bytes, the last
    // one being the added terminator.
    std::memcpy(text, m_data, m_size);
    text[m_size] = '\0';
    value = text;
    return true;
}

bool CTypedBytes::GetData(void*& data, int& size) const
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

void CTypedBytes::SetBool(bool value)
{
    const unsigned char byte = value ? 1 : 0;
    Set(CDataBuffer::kBool, &byte, 1);
}

void CTypedBytes::SetInt(int value)
{
    unsigned char bytes[4];
    Encode<int32_t, uint32_t>(value, bytes);
    Set(CDataBuffer::kInt, bytes, 4);
}

void CTypedBytes::SetFloat(float value)
{
    unsigned char bytes[4];
    Encode<float, uint32_t>(value, bytes);
    Set(CDataBuffer::kFloat, bytes, 4);
}

void CTypedBytes::SetDouble(double value)
{
    unsigned char bytes[8];
    Encode<double, uint64_t>(value, bytes);
    Set(CDataBuffer::kDouble, bytes, 8);
}

// Null and empty stay distinct: null is stored as no bytes and "" as a single NUL, so GetString
// returns null for the first and an empty text for the second.
bool CTypedBytes::SetString(const char* value)
{
    if (value == nullptr)
    {
        Set(CDataBuffer::kString, nullptr, 0);
        return true;
    }
    const size_t length = std::strlen(value);
    // Leaves room for the NUL: the longest accepted text has INT32_MAX - 1 characters, and its
    // size with the NUL just fits an int.
    if (length >= static_cast<size_t>(INT32_MAX))
        return false;
    Set(CDataBuffer::kString, reinterpret_cast<const unsigned char*>(value), static_cast<int>(length) + 1);
    return true;
}

bool CTypedBytes::SetData(const void* data, int size)
{
    if (size < 0 || (size > 0 && data == nullptr))
        return false;
    Set(CDataBuffer::kData, static_cast<const unsigned char*>(data), size);
    return true;
}

bool CTypedBytes::HoldsBits(int value) const
{
    unsigned char bytes[4];
    Encode<int32_t, uint32_t>(value, bytes);
    return HoldsBytes(CDataBuffer::kInt, bytes, 4);
}

// Compares bits and not values: 0.0f and -0.0f differ here, while a NaN matches a stored NaN of
// the same bits.
bool CTypedBytes::HoldsBits(float value) const
{
    unsigned char bytes[4];
    Encode<float, uint32_t>(value, bytes);
    return HoldsBytes(CDataBuffer::kFloat, bytes, 4);
}

bool CTypedBytes::HoldsBits(double value) const
{
    unsigned char bytes[8];
    Encode<double, uint64_t>(value, bytes);
    return HoldsBytes(CDataBuffer::kDouble, bytes, 8);
}

bool CTypedBytes::HoldsText(const char* text) const
{
    if (m_type != CDataBuffer::kString)
        return false;
    // With a null on either side only two nulls are equal, so a null text does not match an empty
    // one.
    if (text == nullptr || m_data == nullptr || m_size == 0)
        return text == nullptr && m_data == nullptr;
    const char* held = reinterpret_cast<const char*>(m_data);
    const size_t heldLength = strnlen(held, static_cast<size_t>(m_size));
    return std::strlen(text) == heldLength && std::memcmp(held, text, heldLength) == 0;
}
} // namespace Orvak::Serialization

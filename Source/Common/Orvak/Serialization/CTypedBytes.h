#pragma once

namespace Orvak::Serialization
{
// The value of a CDataBuffer or a CIncrementalDataBuffer short of its nested object: the type code
// (CDataBuffer's codes) and the bytes of a scalar (little-endian whatever the machine, as saved dumps
// expect), a text (with its NUL) or a data block. Both buffers read and write their values through it,
// so that a snapshot's value always has the bytes a saved one has. The bytes are null exactly when
// the size is 0, or when the size is only the nested-object marker.
class CTypedBytes
{
public:
    // Holds nothing (CDataBuffer::kNone). A non-zero size reserves a zero-filled block of that many bytes.
    explicit CTypedBytes(int size);
    ~CTypedBytes();
    CTypedBytes(const CTypedBytes&) = delete;
    CTypedBytes& operator=(const CTypedBytes&) = delete;

    [[nodiscard]] int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }
    [[nodiscard]] int GetSize() const { return m_size; }
    [[nodiscard]] const unsigned char* GetBytes() const { return m_data; }

    // Frees the bytes; the type stays.
    void Clear();
    // Frees the bytes and marks a nested object of that type: no bytes, a non-zero size.
    void MarkNested(int type);
    // Takes ownership of a block allocated with new[] (a positive size).
    void Adopt(unsigned char* bytes, int size);

    // False, with the output untouched, unless the bytes hold that kind.
    bool GetBool(bool& value) const;
    bool GetInt(int& value) const;
    bool GetFloat(float& value) const;
    bool GetDouble(double& value) const;
    // A terminated copy allocated with new[], or null for an empty text.
    bool GetString(char*& value) const;
    // A copy allocated with new[], or null and 0 for an empty block.
    bool GetData(void*& data, int& size) const;

    void SetBool(bool value);
    void SetInt(int value);
    void SetFloat(float value);
    void SetDouble(double value);
    // False, with the content unchanged, for a text too long for an int size.
    bool SetString(const char* value);
    // False, with the content unchanged, for a negative size or a null block of non-zero size.
    bool SetData(const void* data, int size);

    // True when the bytes hold that kind with exactly the bits of value.
    [[nodiscard]] bool HoldsBits(int value) const;
    [[nodiscard]] bool HoldsBits(float value) const;
    [[nodiscard]] bool HoldsBits(double value) const;
    // True when the bytes hold a text equal to text; a null text equals only a null text. Never reads
    // past the block, even when a damaged stream left the text without its NUL.
    [[nodiscard]] bool HoldsText(const char* text) const;

private:
    void Set(int type, const unsigned char* bytes, int size);
    [[nodiscard]] bool HoldsScalar(int type, int size) const;
    [[nodiscard]] bool HoldsBytes(int type, const unsigned char* bytes, int size) const;

    int m_size = 0;
    int m_type;
    unsigned char* m_data = nullptr;
};
} // namespace Orvak::Serialization

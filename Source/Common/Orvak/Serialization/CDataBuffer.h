#pragma once

#include "Orvak/Serialization/CTypedBytes.h"
#include "Orvak/Serialization/IDataHolder.h"
#include "Orvak/Serialization/ISerializable.h"

namespace Orvak::Serialization
{
class CMemDataObject;

// One typed value: a bool, an int, a float, a double, a text, a data block or a nested in-memory object.
// Scalars are held as their little-endian bytes, and those bytes are what Serialize writes as "value":
// dumps of in-memory objects in saved state depend on that layout.
class CDataBuffer : public virtual IDataHolder, public virtual ISerializable
{
public:
    static constexpr const char* kTypeGUID = "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";

    // Type codes: what the buffer holds.
    static constexpr int kNone = -1;
    static constexpr int kObject = 0;
    static constexpr int kBool = 1;
    static constexpr int kInt = 2;
    static constexpr int kFloat = 3;
    static constexpr int kDouble = 4;
    static constexpr int kString = 5;
    static constexpr int kData = 6;

    // Holds nothing (kNone). A non-zero size reserves a zero-filled block of that many bytes.
    explicit CDataBuffer(int size = 0);
    ~CDataBuffer() override;
    CDataBuffer(const CDataBuffer&) = delete;
    CDataBuffer& operator=(const CDataBuffer&) = delete;

    bool GetBool(bool& value) const override;
    bool GetInt(int& value) const override;
    bool GetFloat(float& value) const override;
    bool GetDouble(double& value) const override;
    bool GetString(char*& value) const override;
    bool GetData(void*& data, int& size) const override;
    bool GetObject(IDeSerialize& object) const override;

    bool SetBool(const bool& value) override;
    bool SetInt(const int& value) override;
    bool SetFloat(const float& value) override;
    bool SetDouble(const double& value) override;
    bool SetString(const char* value) override;
    // False, with the content unchanged, for a negative size or a null block of non-zero size.
    bool SetData(const void* data, int size) override;
    // The nested object keeps whatever the object wrote, even when its Serialize failed; the result
    // reports that failure.
    bool SetObject(const ISerialize& object) override;

    // True when the buffer holds that kind with an equal value. Float and double compare as numbers,
    // and a NaN on either side counts as equal.
    virtual bool IsEqual(bool value) const;
    virtual bool IsEqual(int value) const;
    virtual bool IsEqual(float value) const;
    virtual bool IsEqual(double value) const;
    virtual bool IsEqual(const char* text) const;
    virtual bool IsEqual(const void* data, int size) const;

    // "type" (int), then "value": the bytes as a data block, or the nested object.
    bool Serialize(IWriteDataStream& stream) const override;
    bool DeSerialize(const IReadDataStream& stream) override;

    virtual const char* GetTypeName() const;

private:
    void Release();
    void ReleaseObject();

    CTypedBytes m_value;
    CMemDataObject* m_object = nullptr;
};
} // namespace Orvak::Serialization

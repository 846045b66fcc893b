#pragma once

#include "Orvak/Serialization/IReadWriteDataStream.h"
#include "Orvak/Serialization/ISerializable.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Orvak::Serialization
{
class CDataBuffer;

// The in-memory data stream: named items, each held in its own data buffer. Reads never convert
// between kinds. The whole object can be written into another stream as a dump ("ItemsCount", then
// "ItemName<i>" and "Item<i>" per item) and read back from one. Items keep no order.
class CMemDataObject : public virtual IReadWriteDataStream, public virtual ISerializable
{
public:
    CMemDataObject();
    ~CMemDataObject() override;
    CMemDataObject(const CMemDataObject&) = delete;
    CMemDataObject& operator=(const CMemDataObject&) = delete;

    bool ReadBool(const char* name, bool& value) const override;
    bool ReadInt(const char* name, int& value) const override;
    bool ReadFloat(const char* name, float& value) const override;
    bool ReadDouble(const char* name, double& value) const override;
    bool ReadString(const char* name, char*& value) const override;
    bool ReadData(const char* name, void*& data, int& size) const override;
    bool ReadObject(const char* name, IDeSerialize& object) const override;
    [[nodiscard]] int GetItemCount() const override;

    virtual bool HasValue(const char* name) const;

    bool WriteBool(const char* name, const bool& value) override;
    bool WriteInt(const char* name, const int& value) override;
    bool WriteFloat(const char* name, const float& value) override;
    bool WriteDouble(const char* name, const double& value) override;
    bool WriteString(const char* name, const char* value) override;
    bool WriteData(const char* name, const void* data, int size) override;
    // The nested item stays, with whatever the object wrote, even when the object's Serialize failed;
    // the result reports that failure.
    bool WriteObject(const char* name, const ISerialize& object) override;

    // Destroys the item of that name if there is one; true in every case.
    virtual bool RemoveValue(const char* name);
    virtual void Clear();

    // The dump of every item into another stream.
    bool Serialize(IWriteDataStream& stream) const override;
    // Replaces the whole content from a dump. Every item that reads completely is kept, even when
    // others fail; the result is true only when the count and every item were read. A count beyond
    // what the dump can hold (two items for each) reads nothing.
    bool DeSerialize(const IReadDataStream& stream) override;

private:
    const CDataBuffer* Find(const char* name) const;
    bool Add(const char* name, std::unique_ptr<CDataBuffer> buffer);

    std::unordered_map<std::string, std::unique_ptr<CDataBuffer>> m_items;
};
} // namespace Orvak::Serialization

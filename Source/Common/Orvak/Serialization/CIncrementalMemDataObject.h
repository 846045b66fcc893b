#pragma once

#include "Orvak/Serialization/IReadWriteDataStream.h"

#include <cstddef>
#include <vector>

namespace Orvak::Serialization
{
// A snapshot of an object's state for the undo history: an in-memory stream that knows the snapshot
// recorded before it. An item written with the same kind and value as the previous snapshot's item of
// that name is not copied: both snapshots hold one reference-counted record, which dies with the last
// snapshot holding it. Nested objects are snapshots of their own, compared and shared the same way, so
// a nested object whose items all stayed the same is shared as a whole.
//
// While it is filled, the snapshot tells whether every item it received was shared (IsUnchanged), so a
// recording that brings nothing new can be thrown away. Items of the previous snapshot that this one
// never receives do not count as a change.
//
// Reads see only this snapshot's own items (shared ones included) and never convert between kinds.
// The previous snapshot is followed only while items are written; whoever destroys it first points
// this one elsewhere (SetPrevious). No locking.
class CIncrementalMemDataObject : public virtual IReadWriteDataStream
{
public:
    // One value that several snapshots may hold.
    struct SSharedValue;

    explicit CIncrementalMemDataObject(const CIncrementalMemDataObject* previous = nullptr);
    ~CIncrementalMemDataObject() override;
    CIncrementalMemDataObject(const CIncrementalMemDataObject&) = delete;
    CIncrementalMemDataObject& operator=(const CIncrementalMemDataObject&) = delete;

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
    // Fails, leaving the item out, when the object's Serialize fails.
    bool WriteObject(const char* name, const ISerialize& object) override;

    // Lets go of every item; the snapshot no longer counts as unchanged.
    virtual void Clear();
    // Lets go of the item of that name if there is one; true in every case.
    virtual bool RemoveValue(const char* name);

    // The snapshot to share with from now on (or none); the snapshot no longer counts as unchanged.
    void SetPrevious(const CIncrementalMemDataObject* previous);
    // Starts the unchanged test again, before the snapshot is filled anew after Clear.
    void ResetUnchanged();
    bool IsUnchanged() const;

    // How many snapshots hold the value of that item (0 when there is no such item): a diagnostic of
    // the sharing.
    int GetReferenceCount(const char* name) const;

private:
    struct SScalar;

    bool WriteScalar(const char* name, const SScalar& value);
    SSharedValue* Find(const char* name, size_t hash) const;
    // The record of the item name, or null, also for a null name.
    const SSharedValue* FindNamed(const char* name) const;
    size_t FindSlot(const char* name, size_t hash) const;
    void Insert(SSharedValue* record);
    void EraseSlot(size_t slot);
    void Rehash(size_t capacity);
    static void Release(SSharedValue* record);

    const CIncrementalMemDataObject* m_previous;
    // Open addressing with linear probing over a power-of-two number of slots; null marks a free
    // slot. Names live in the records, so sharing a value shares its name too, and a snapshot's own
    // cost is one pointer slot per item.
    std::vector<SSharedValue*> m_slots;
    size_t m_count = 0;
    bool m_unchanged;
};
} // namespace Orvak::Serialization

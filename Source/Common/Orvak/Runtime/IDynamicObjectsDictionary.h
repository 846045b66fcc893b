#pragma once

#include "Orvak/Containers/IConstValueIterator.h"
#include "Orvak/Containers/IIterator.h"

namespace Orvak::Runtime
{
class IDynamicObject;

// A store of dynamic objects by identifier (exact, case-sensitive; null counts as the empty one), each
// entry held with an ownership flag: 1 means the dictionary deletes the object when the entry goes.
// The three iterators of one unchanged dictionary visit the entries in the same order.
class IDynamicObjectsDictionary
{
public:
    // Destroys every entry (owned objects are deleted).
    virtual void Clear() = 0;
    // Stores the object under a copy of the identifier; false when the identifier is taken, and the
    // object is then deleted when ownership is 1.
    virtual bool AddObject(const char* id, IDynamicObject* object, int ownership) = 0;
    // Takes the entry out without deleting its object and hands the object back with its ownership
    // flag; null when the identifier is absent.
    virtual IDynamicObject* DetachObject(const char* id, int* ownership) = 0;
    // Takes the entry out; its object is deleted when it was owned.
    virtual void RemoveObject(const char* id) = 0;
    [[nodiscard]] virtual IDynamicObject* FindObject(const char* id) const = 0;
    // New iterators standing at the end; the caller deletes them.
    [[nodiscard]] virtual Containers::IIterator<IDynamicObject>* GetIterator() = 0;
    [[nodiscard]] virtual Containers::IConstIterator<IDynamicObject>* GetConstIterator() const = 0;
    [[nodiscard]] virtual Containers::IConstValueIterator<const char*>* GetIdsIterator() const = 0;
    virtual ~IDynamicObjectsDictionary() = default;
};
} // namespace Orvak::Runtime

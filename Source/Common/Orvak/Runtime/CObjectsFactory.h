#pragma once

#include "Orvak/Runtime/CStringHashTable.h"
#include "Orvak/Runtime/IObjectFactory.h"

namespace Orvak::Runtime
{
// The process-wide registry that re-creates objects from the GUIDs stored in saved state. Each
// registration files a factory under the key "<class GUID>-<key GUID>", where the key GUID is the
// class's own GUID or that of an interface it implements. Registrations run once, at load, on the
// loading thread; afterwards the table is only read, so lookups from any thread need no lock.
class CObjectsFactory : public virtual IObjectFactory
{
public:
    // The process-wide registry, created empty (193 buckets) on the first call.
    static CObjectsFactory& GetInstance();

    // Files the factory (which stays the caller's and must outlive the registry's use) under the key
    // made of the two identifiers. True when the key was new; otherwise the first factory stays.
    static bool Register(const char* classId, const char* keyId, IObjectFactory* factory);

    // What the factory filed under "<classId>-<interfaceId>" creates from the same two identifiers,
    // or null when no factory is filed there. Null identifiers count as empty.
    void* CreateObject(const char* classId, const char* interfaceId) override;
    void* CreateObject(const char* classId) override;

    ~CObjectsFactory() override;
    CObjectsFactory(const CObjectsFactory&) = delete;
    CObjectsFactory& operator=(const CObjectsFactory&) = delete;

protected:
    // Only GetInstance builds the registry; tests reach a private one through a subclass.
    CObjectsFactory();

    bool Add(const char* classId, const char* keyId, IObjectFactory* factory);
    [[nodiscard]] const CStringHashTable& GetTable() const { return m_table; }

private:
    CStringHashTable m_table;
};

// Forwards to the process-wide registry.
void* CreateObject(const char* classId, const char* interfaceId);
} // namespace Orvak::Runtime

/*
 * Maps a pair of identifiers to a factory and lets that factory create the object. Registration
 * and lookup build their key with the same helper, so they agree on its form. Factories are stored
 * as borrowed pointers and are not deleted here.
 */
#include "Orvak/Runtime/CObjectsFactory.h"

#include "Orvak/Core/CCharString.h"

namespace Orvak::Runtime
{
namespace
{
// "<classId>-<keyId>"; a null identifier appends nothing.
Core::CCharString MakeKey(const char* classId, const char* keyId)
{
    Core::CCharString key;
    key.Append(classId, false);
    key.Append("-", false);
    key.Append(keyId, false);
    return key;
}
} // namespace

CObjectsFactory::CObjectsFactory() : m_table(100)
{
}

CObjectsFactory::~CObjectsFactory() = default;

CObjectsFactory& CObjectsFactory::GetInstance()
{
    // Built on the first call, so a registration made during start-up finds the registry ready
    // whatever the order of static initialization.
    static CObjectsFactory instance;
    return instance;
}

bool CObjectsFactory::Register(const char* classId, const char* keyId, IObjectFactory* factory)
{
    return GetInstance().Add(classId, keyId, factory);
}

bool CObjectsFactory::Add(const char* classId, const char* keyId, IObjectFactory* factory)
{
    return m_table.Insert(MakeKey(classId, keyId).GetString(), factory);
}

void* CObjectsFactory::CreateObject(const char* classId, const char* interfaceId)
{
    auto* factory = static_cast<IObjectFactory*>(m_table.Find(MakeKey(classId, interfaceId).GetString()));
    return factory != nullptr ? factory->CreateObject(classId, interfaceId) : nullptr;
}

void* CObjectsFactory::CreateObject(const char* classId)
{
    // Finds only a factory registered with the class identifier in both places: for "A" the key is
    // "A-A".
    return CreateObject(classId, classId);
}

void* CreateObject(const char* classId, const char* interfaceId)
{
    return CObjectsFactory::GetInstance().CreateObject(classId, interfaceId);
}
} // namespace Orvak::Runtime

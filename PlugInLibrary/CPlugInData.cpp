/*
 * Keeps the values of a record in a zero-filled local buffer and, once the host has supplied one,
 * in a shared buffer as well. The typed getters and setters go through Read and Write, which check
 * the field's bounds before they touch either buffer. PublishToHost hands out the address of the
 * shared pointer, so the host can fill it in during the send.
 */
#include "PlugInLibrary/CPlugInData.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/HostServiceMessages.h"

#include <cstring>
#include <new>

namespace
{
constexpr int32_t kNothingToServe = -9060;
} // namespace

CPlugInData::CPlugInData()
{
    AnnounceCreation(this, kPIObjectData);
}

CPlugInData::~CPlugInData()
{
    AnnounceDestruction(this);
}

unsigned char* CPlugInData::Local()
{
    // The size is taken once, at the first access, so the record's length must be final by then.
    if (m_local == nullptr)
    {
        if (GetLength() <= 0)
            throw CDAEError(kNothingToServe);
        m_local.reset(new (std::nothrow) unsigned char[static_cast<size_t>(GetLength())]());
        if (m_local == nullptr)
            throw CDAEError(kDAEErrOutOfMemory);
    }
    return m_local.get();
}

void CPlugInData::CheckField(SSmartField field, size_t size) const
{
    // The negative test comes first because the cast would turn -1 into a huge offset. With a
    // length of 12, a four-byte field fits at offset 8 (8 + 4 = 12) but not at 9.
    if (field.offset < 0 || static_cast<size_t>(field.offset) + size > static_cast<size_t>(GetLength()))
        throw CDAEError(kNothingToServe);
}

void CPlugInData::Read(SSmartField field, void* value, size_t size)
{
    CheckField(field, size);
    unsigned char* local = Local() + field.offset;
    // The local copy is refreshed on the way, so it follows what the engine wrote to this field.
    if (m_shared != nullptr)
        std::memcpy(local, static_cast<unsigned char*>(m_shared) + field.offset, size);
    std::memcpy(value, local, size);
}

void CPlugInData::Write(SSmartField field, const void* value, size_t size)
{
    CheckField(field, size);
    unsigned char* local = Local() + field.offset;
    if (m_shared != nullptr)
        std::memcpy(static_cast<unsigned char*>(m_shared) + field.offset, value, size);
    std::memcpy(local, value, size);
}

int32_t CPlugInData::GetLong(SSmartField field)
{
    int32_t value = 0;
    Read(field, &value, sizeof value);
    return value;
}

PIPointerWord CPlugInData::GetWord(SSmartField field)
{
    PIPointerWord value = 0;
    Read(field, &value, sizeof value);
    return value;
}

float CPlugInData::GetFloat(SSmartField field)
{
    float value = 0;
    Read(field, &value, sizeof value);
    return value;
}

double CPlugInData::GetDouble(SSmartField field)
{
    double value = 0;
    Read(field, &value, sizeof value);
    return value;
}

void CPlugInData::SetLong(SSmartField field, int32_t value)
{
    Write(field, &value, sizeof value);
}

void CPlugInData::SetWord(SSmartField field, PIPointerWord value)
{
    Write(field, &value, sizeof value);
}

void CPlugInData::SetFloat(SSmartField field, float value)
{
    Write(field, &value, sizeof value);
}

void CPlugInData::SetDouble(SSmartField field, double value)
{
    Write(field, &value, sizeof value);
}

int32_t CPlugInData::GetDataKind()
{
    return 0;
}

void CPlugInData::PublishToHost()
{
    void* before = m_shared;
    CHostServiceMessage message;
    message.Add(PIPointerWord{1}).Add(PIPointerWord{GetDataKind() & 0xFF}).Add(PIPointerWord{GetLength()}).Add(&m_shared);
    message.Send(this);
    // Republishing with an unchanged buffer copies nothing, which keeps values the engine has
    // changed there since.
    if (m_shared != before)
        CopyToSharedBuffer();
}

void CPlugInData::CopyToSharedBuffer()
{
    if (m_shared != nullptr && m_local != nullptr)
        std::memcpy(m_shared, m_local.get(), static_cast<size_t>(GetLength()));
}

S_RTASP_CustomDataAdmin::~S_RTASP_CustomDataAdmin() = default;

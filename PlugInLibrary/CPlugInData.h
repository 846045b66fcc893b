#pragma once

#include "PlugInLibrary/CSmartStructure.h"

#include <memory>

// A data block whose values the engine and the plug-in share. Until the engine gives it a shared
// buffer (during PublishToHost) the values live in a local buffer; afterwards writes go to both and
// reads come from the shared one. The byte fields keep the base's behaviour.
class CPlugInData : public CSmartStructure
{
public:
    // Announced to the host as kind 8.
    CPlugInData();
    ~CPlugInData() override;

    [[nodiscard]] int32_t GetLong(SSmartField field) override;
    [[nodiscard]] PIPointerWord GetWord(SSmartField field) override;
    [[nodiscard]] float GetFloat(SSmartField field) override;
    [[nodiscard]] double GetDouble(SSmartField field) override;
    void SetLong(SSmartField field, int32_t value) override;
    void SetWord(SSmartField field, PIPointerWord value) override;
    void SetFloat(SSmartField field, float value) override;
    void SetDouble(SSmartField field, double value) override;

    [[nodiscard]] virtual int32_t GetDataKind();
    // Sends {1, kind, length, address of the shared-buffer pointer}; a buffer the engine gave during
    // the send receives the local values.
    virtual void PublishToHost();
    virtual void CopyToSharedBuffer();
    [[nodiscard]] void* GetSharedBuffer() const { return m_shared; }

private:
    // The local buffer, made on first use: -9060 for a structure without fields, -9006 without memory.
    unsigned char* Local();
    // Checks that a field of that size lies within the record: -9060 otherwise.
    void CheckField(SSmartField field, size_t size) const;
    void Read(SSmartField field, void* value, size_t size);
    void Write(SSmartField field, const void* value, size_t size);

    void* m_shared = nullptr;
    std::unique_ptr<unsigned char[]> m_local;
};

// The data block of an adaptor plug-in.
class S_RTASP_CustomDataAdmin final : public CPlugInData
{
public:
    ~S_RTASP_CustomDataAdmin() override;
};

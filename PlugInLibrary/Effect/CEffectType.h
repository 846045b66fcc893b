#pragma once

#include "PlugInLibrary/CDSPProcessType.h"

#include <stdint.h>

#include <set>
#include <string>

class CEffectType;

// Makes a new process of the type; the type owns it from then on.
using EffectProcessFactory = CProcess* (*)(CEffectType* type);

// One kind of effect: its name, ids, channel formats, the host properties it supports and the
// product's process factory. Its plug-in id is also the reference by which the host names it.
class CEffectType : public CDSPProcessType
{
public:
    CEffectType(uint32_t plugInId, uint32_t productId, int32_t plugInKind, int32_t property21);
    ~CEffectType() override;

    void SetName(const char* names);
    void SetProcessFactory(EffectProcessFactory factory);
    // The first per-card setting.
    void SetCardSetting(int32_t setting);
    // Adds the feature 29 and keeps the codes; a code other than -1 also gives its channel count.
    void SetChannelFormats(int32_t inputCode, int32_t outputCode, int32_t third);
    void SetTypeIDString(const char* text);

    virtual void AddFeature(int32_t key);
    virtual int32_t GetProperty(int32_t key, int32_t* value);
    // Length-prefixed best fit; the out buffer holds maxLength + 1 bytes.
    virtual int32_t GetTypeName(int32_t maxLength, unsigned char* name);
    virtual int32_t GetInputChannelCount(int32_t inst, int16_t* count);
    virtual int32_t GetOutputChannelCount(int32_t inst, int16_t* count);
    virtual int32_t GetStemFormatCodes(int32_t* codes);
    // The header's product id, plug-in id and chunk id, and an empty name, then the process.
    int32_t GetChunk(int32_t inst, uint32_t id, SFicPlugInChunk* chunk) override;
    // -7157 for a chunk of another product, before the process sees it.
    int32_t SetChunk(int32_t inst, uint32_t id, SFicPlugInChunk* chunk) override;
    int32_t CompareChunk(int32_t inst, SFicPlugInChunk* chunk, uint8_t* equal) override;
    // Length-prefixed (256 bytes): the type id string, or the plug-in id as four characters.
    virtual int32_t GetTypeIDString(unsigned char* out);
    // The effect process's HandleTypeRequest; -7126 when the instance is no effect process.
    virtual int32_t ForwardToProcess(int32_t inst, int32_t value);

    int32_t GetTypeProperty(int32_t key, int32_t* value) override;
    int32_t GetNumInputChannels(int32_t inst, int16_t* count) override;
    int32_t GetNumOutputChannels(int32_t inst, int16_t* count) override;
    int32_t GetStemFormats(int32_t inst, SFicPlugInStemFormats* formats) override;
    int32_t GetProcessTypeName(int32_t inst, char* name) override;
    // The plug-in id.
    int32_t GetTypeID(uint32_t* id) override;
    [[nodiscard]] CDSPProcess* NewProcess() override;

    [[nodiscard]] uint32_t GetPlugInID() const { return m_plugInId; }
    [[nodiscard]] uint32_t GetProductID() const { return m_productId; }
    [[nodiscard]] uint32_t GetCategory() const { return m_category; }
    [[nodiscard]] int32_t GetInputCode() const { return m_inputCode; }
    [[nodiscard]] int32_t GetOutputCode() const { return m_outputCode; }
    [[nodiscard]] int32_t GetThirdStemValue() const { return m_third; }
    [[nodiscard]] int32_t GetInputCount() const { return m_inputCount; }
    [[nodiscard]] int32_t GetOutputCount() const { return m_outputCount; }
    [[nodiscard]] int32_t GetKind() const;
    // The type's place for the group's engine handle; null until the group sets it.
    void SetEngineHandleSlot(void** slot) { m_engineHandleSlot = slot; }
    [[nodiscard]] void* GetEngineHandle() const { return m_engineHandleSlot != nullptr ? *m_engineHandleSlot : nullptr; }

private:
    std::set<int32_t> m_features;
    std::string m_names;
    uint32_t m_plugInId;
    uint32_t m_productId;
    uint32_t m_category;
    int32_t m_property21;
    int32_t m_inputCount = 0;
    int32_t m_outputCount = 0;
    int32_t m_inputCode = 0;
    int32_t m_outputCode = 0;
    int32_t m_third = 0;
    EffectProcessFactory m_factory = nullptr;
    std::string m_typeIDString;
    int32_t m_cardSettings[5] = {1, 1, 1, 1, 1};
    void** m_engineHandleSlot = nullptr;
};

// The effect type whose instances the host engine renders: a new instance gets its adaptor plug-in
// at once.
class CEffectTypeRTAS : public CEffectType
{
public:
    CEffectTypeRTAS(uint32_t plugInId, uint32_t productId, int32_t property21);

    void AddFeature(int32_t key) override;
    // Makes the process, then its adaptor plug-in; a process of another class answers -77. A process
    // whose adaptor fails is let go again, so that no instance the host was refused stays.
    int32_t CreateProcess(int32_t* inst) override;
    // Terminates and deletes the instance; -7126 when there is none.
    int32_t DeleteProcess(int32_t inst) override;
};

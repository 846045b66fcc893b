#pragma once

#include "PlugInLibrary/CDSPProcessGroup.h"

#include <stdint.h>

#include <set>
#include <string>

class CEffectType;

// The process group of an effect plug-in: the manufacturer's and the plug-in's names and ids, which
// it answers to the host and stamps into and checks in every chunk, the compatible type for a new
// channel layout, and the plug-in's folder path. Names are newline-separated alternatives of
// decreasing length; the host gets the first that fits.
class CEffectGroup : public CDSPProcessGroup
{
public:
    CEffectGroup();
    ~CEffectGroup() override;

    // The product creates and adds its effect types here.
    virtual void CreateEffectTypes() = 0;

    void SetManufacturerNameAndID(const char* names, uint32_t id);
    void SetPlugInNameAndVersion(const char* names, int32_t version);
    // Points an engine-joined type at the group's engine handle, then adds it.
    void AddEffectType(CEffectType* type);

    // The plug-in version.
    int32_t SpareOperation1() override;
    // The group code: 3.
    int32_t SpareOperation2() override;
    // Length-prefixed best fits; the out buffer holds maxLength + 1 bytes (at most 256).
    int32_t GetManufacturerName(int32_t maxLength, char* name);
    int32_t GetPlugInName(int32_t maxLength, char* name);
    int32_t GetName(int32_t maxLength, char* name) override;
    // The group's manufacturer id with the product and plug-in ids of the effect type with the
    // 1-based index; -77 when the index names no effect type.
    int32_t GetProcessTypeIDs(int32_t index, uint32_t* manufacturer, uint32_t* product, uint32_t* plugIn) override;
    // GetChunk stamps the version and manufacturer id; SetChunk and CompareChunk refuse (-7157) a
    // chunk of another manufacturer before the type sees it.
    int32_t GetChunk(uint32_t type, int32_t inst, uint32_t id, SFicPlugInChunk* chunk) override;
    int32_t SetChunk(uint32_t type, int32_t inst, uint32_t id, SFicPlugInChunk* chunk) override;
    int32_t CompareChunk(uint32_t type, int32_t inst, SFicPlugInChunk* chunk, uint8_t* equal) override;
    // The type property query (the key travels as the instance): key 28 answers 2 for a value of
    // 'midi'; the group's own keys answer 1; others go to the type.
    int32_t HostRequest93(uint32_t type, int32_t key, int32_t* value) override;
    int32_t FindCompatibleType(SFicPlugInSpec* spec, int32_t inputs, int32_t outputs) override;
    void CreateProcessTypes() override;
    // The plug-in name's best fit for 15 characters, length-prefixed. The callers pass a length or an
    // instance number in the second argument, which cannot be told apart, and the smallest buffer
    // they give holds 16 bytes.
    int32_t GetGroupTypeName(char* name, int32_t) override;

    // "Plug-Ins/<manufacturer>/<plug-in>/<version's low byte>", at most 255 characters and a NUL.
    void GetPlugInFolderPath(char* out);
    [[nodiscard]] uint32_t GetManufacturerID() const { return m_manufacturerId; }
    [[nodiscard]] int32_t GetVersion() const { return m_version; }

private:
    // The effect type with the reference, or null.
    [[nodiscard]] CEffectType* FindEffectType(uint32_t reference);

    std::string m_manufacturerNames;
    uint32_t m_manufacturerId = 0;
    std::string m_plugInNames;
    int32_t m_version = 1;
    std::set<int32_t> m_ownKeys;
    std::string m_folderPath;
};

// An effect group whose instances have MIDI nodes, each named with an id unique in the group.
class CEffectGroupMIDI : public virtual CEffectGroup
{
public:
    // Switches the host library's guarded calls off for the whole process.
    CEffectGroupMIDI();
    ~CEffectGroupMIDI() override;

    // The first free id from *id (from 1 when *id is 0), taken and written back.
    virtual void AcquireMIDINodeID(int32_t* id);
    virtual void ReleaseMIDINodeID(int32_t id);

private:
    std::set<int32_t> m_nodeIds;
};

// Writes the best-fitting alternative as length-prefixed text; maxLength is clamped to 0..255.
void CopyBestFitPName(unsigned char* out, const char* names, int32_t maxLength);

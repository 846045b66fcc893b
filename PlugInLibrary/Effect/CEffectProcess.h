#pragma once

#include "PlugInLibrary/CDSPProcess.h"
#include "PlugInLibrary/Effect/CMeterList.h"
#include "PlugInLibrary/Effect/ChunkDataParser.h"

#include <stdint.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

class CEffectGroup;

// One range of the auxiliary ports as the host reads it.
struct SAuxPortInfo
{
    int32_t kind;
    int32_t firstPort;
    int32_t portCount;
    char name[256];
};

// One instance of an effect: the settings of its effect type, the master bypass control, the chunks it
// offers the host (the control-state chunk 'elck' among them), its meters, the side-chain input and
// its view.
class CEffectProcess : public CDSPProcess
{
public:
    CEffectProcess();
    ~CEffectProcess() override;

    // Copies the type's settings, attaches the meters, InitEffect, the meter arrays, the host
    // library's initialisation, then counts the controls it keeps in the control-state chunk.
    void Initialize() override;
    virtual int32_t HandleTypeRequest(int32_t value);
    // The registered name (the last match); nothing is written for an unregistered id.
    int32_t GetChunkName(uint32_t id, unsigned char* name) override;
    int32_t GetChunkSize(uint32_t id, int32_t* size) override;
    int32_t GetChunk(uint32_t id, SFicPlugInChunk* chunk) override;
    // Ids other than the control-state chunk's are taken and ignored.
    int32_t SetChunk(uint32_t id, SFicPlugInChunk* chunk) override;
    int32_t ClearMeterClipState() override;
    // The group's plug-in folder path, or the empty text outside an effect group.
    void GetBaseName(char* name) override;
    int32_t GetMasterBypassControl(int32_t* index) override;
    int32_t IsBypassed(int32_t value, uint8_t* bypassed) override;
    // Stores 0x7FFFFFFF or 0x80000000 in the master bypass control; nothing without one.
    int32_t SetBypassed(int32_t control, bool bypassed) override;
    // The type's channel counts, copied at initialisation.
    int32_t GetNumInputs(int16_t* count) override;
    int32_t GetNumOutputs(int16_t* count) override;
    int32_t ViewKeyDown(EventRecord* event, uint8_t* handled) override;
    // Length-prefixed text (256 bytes) of the last info string with the key; answers 0 also when none
    // matches, writing nothing.
    virtual int32_t GetInfoString(int32_t key, unsigned char* text);
    int32_t HostRequest146(int32_t key, char* text) override;
    // Another chunk than the control-state chunk compares equal.
    int32_t CompareChunk(SFicPlugInChunk* chunk, uint8_t* equal) override;
    // From 1; the control-state chunk is left out while no control is kept. Outside the list: four
    // blanks and -7157.
    int32_t GetChunkID(int32_t index, uint32_t* id) override;
    int32_t GetNumChunks(int32_t* count) override;
    // Meters: indexes from 1. An index naming no meter reads 0 and answers -7103.
    int32_t GetMeterCount(int32_t* count) override;
    int32_t GetMeterValues(int32_t index, int32_t* value) override;
    int32_t HostRequest55(int32_t index, char* attribute) override;
    int32_t CountMetersOfType(char type, int32_t* count) override;
    int32_t GetMeterIndexOfType(char type, int32_t n, int32_t* index) override;
    int32_t GetMeterClipState(uint8_t* clipped) override;
    virtual int32_t GetAuxPortCount(int32_t* count);
    // Writes nothing for an index that names no range.
    virtual int32_t GetAuxPortInfo(int32_t index, SAuxPortInfo* info);

    // Registers a chunk the instance offers; a size only counts for chunks other than 'elck' and
    // 'midi', which compute their own.
    void AddChunk(uint32_t id, const char* name, int32_t size);
    // Remembers the master bypass control and keeps a discrete one out of the control-state chunk.
    void SetMasterBypassControl(int32_t index);
    // Fills the control-state parser: a double per continuous control, a long per discrete one, in
    // control order; other controls and those kept out are skipped.
    void CollectControlValues();
    [[nodiscard]] CMeterList& GetMeterList() { return m_meterList; }
    [[nodiscard]] bool IsSideChainConnected() const { return m_sideChainConnected; }
    [[nodiscard]] int32_t GetSideChainPort() const { return m_sideChainPort; }
    [[nodiscard]] int32_t GetPlugInKind() const { return m_plugInKind; }
    [[nodiscard]] int32_t GetMasterBypassIndex() const { return m_masterBypass; }

protected:
    // The instance creates its controls, MIDI nodes and master bypass control here.
    virtual void InitEffect();
    // Asked for a key the view did not take.
    virtual bool DoKeyDown(EventRecord* event);
    // Sets the control from its entry of the parsed chunk (UpdateControlValue when direct, else as a
    // control change); 0 and nothing changed without a matching entry, -7401 for a control of neither
    // kind.
    virtual int32_t RestoreControlFromChunk(int32_t index, bool direct);
    // Reads the chunk into the control-state parser; -7157 for a damaged chunk, which leaves it empty.
    virtual int32_t ParseControlChunk(SFicPlugInChunk* chunk);
    virtual void OnSideChainConnected();
    virtual void OnSideChainDisconnected();
    // A derived class fills the info strings.
    void AddInfoString(int32_t key, const char* text);
    // Whether the port lies in a range of the auxiliary port list.
    [[nodiscard]] bool IsAuxPort(int32_t port) const;

private:
    struct SChunk
    {
        uint32_t id;
        std::string name;
    };
    struct SAuxPortRange
    {
        int32_t kind;
        int32_t firstPort;
        int32_t portCount;
        std::string name;
    };

    // The control-state chunk's content: its size, writing, restoring and comparing. A damaged chunk
    // restores nothing (-7157) and compares unequal.
    int32_t GetControlChunkSize(int32_t* size);
    int32_t WriteControlChunk(SFicPlugInChunk* chunk);
    int32_t RestoreControlChunk(SFicPlugInChunk* chunk);
    int32_t CompareControlChunk(SFicPlugInChunk* chunk, uint8_t* equal);
    [[nodiscard]] bool IsControlChunkHidden() const { return m_savedControls == 0; }
    [[nodiscard]] bool IsMeterIndex(int32_t index) const { return index >= 1 && index <= m_meterCount; }

    ChunkDataParser m_controlParser;
    int32_t m_plugInKind = 0;
    bool m_sideChainConnected = false;
    int32_t m_sideChainPort = 0;
    int32_t m_masterBypass = 0;
    int32_t m_meterCount = 0;
    std::unique_ptr<int32_t[]> m_meterValues;
    std::unique_ptr<uint8_t[]> m_meterClips;
    std::vector<SAuxPortRange> m_auxPorts;
    std::vector<SChunk> m_chunks;
    std::vector<int32_t> m_chunkSizes;
    bool m_hasCustomChunk = false;
    CMeterList m_meterList;
    int32_t m_controlChunkSize = 0;
    std::set<uint32_t> m_keptOutControls;
    int32_t m_savedControls = 0;
    int32_t m_channelSettings[3] = {0, 0, 0};
    int16_t m_inputCount = 0;
    int16_t m_outputCount = 0;
    int16_t m_dialogResourceID = -1;
    std::vector<std::pair<int32_t, std::string>> m_infoStrings;
};

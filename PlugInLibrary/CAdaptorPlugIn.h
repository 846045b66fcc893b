#pragma once

#include "PlugInLibrary/CPlugIn.h"
#include "PlugInLibrary/CSmartStructure.h"

#include <memory>
#include <vector>

class CPlugInData;
class CPlugInWorker;
class CProcess;
class S_RTASP_CustomDataAdmin;

// The native plug-in of an effect instance: it reads the instance's layout from its process and from
// the host's object for it, then makes the matching ports, one worker with the process callback and a
// data block of seven values the callback reads: the process, its input and output port records, the
// main input count, the output count, the extra-input index and whether the host's frame count is
// used. Everything it makes is gone again when construction fails.
class CAdaptorPlugIn final : public CPlugIn
{
public:
    enum EValue
    {
        kProcess,
        kInputRecords,
        kOutputRecords,
        kMainInputCount,
        kOutputCount,
        kExtraInputIndex,
        kUsesHostFrames,
        kValueCount
    };

    // The port record arrays hold one record pointer per input port (main inputs, then the extra
    // input) and per output. Without a callback the worker carries the default one. Throws CDAEError.
    CAdaptorPlugIn(const SPIPlugInDescriptor& descriptor, CProcess* process, SPIPortRecord** inputRecords,
        SPIPortRecord** outputRecords, PIProcessCallback callback);
    ~CAdaptorPlugIn() override;

    [[nodiscard]] CPlugInWorker* GetWorker() const { return m_worker.get(); }
    [[nodiscard]] CPlugInData* GetDataBlock() const;
    [[nodiscard]] PIProcessCallback GetSecondaryCallback() const { return m_secondaryCallback; }
    [[nodiscard]] const char* GetInstanceName() const { return m_name; }
    [[nodiscard]] int16_t GetInputPortTotal() const { return m_inputPortCount; }
    [[nodiscard]] int16_t GetOutputTotal() const { return m_outputCount; }

    // The engine's calls on its audio thread: the port records take the block's buffers and frame
    // count, then the process is told (HostRequest105) and marked as run; a refusal sends the outputs
    // to the engine's fallback buffer. They allocate, lock and throw nothing.
    static void DefaultProcessCallback(SPIWorkerBlock* block, SPIRenderContext* context);
    static void SecondaryProcessCallback(SPIWorkerBlock* block, SPIRenderContext* context);

private:
    std::unique_ptr<CPlugInWorker> m_worker;
    std::unique_ptr<S_RTASP_CustomDataAdmin> m_data;
    std::vector<std::unique_ptr<CPlugInPort>> m_ports;
    SSmartField m_fields[kValueCount];
    int16_t m_inputPortCount = 0;
    int16_t m_outputCount = 0;
    PIProcessCallback m_secondaryCallback = nullptr;
    char m_name[64] = {};
};

#pragma once

#include "PlugInLibrary/Effect/CEffectProcess.h"

#include <stdint.h>

#include <atomic>
#include <memory>

class CAdaptorPlugIn;

// An effect process that the host's real-time engine renders: it keeps the port connections, owns
// the adaptor plug-in the engine calls each block, and turns that call into Render.
class CEffectProcessRTAS : public virtual CEffectProcess
{
public:
    static constexpr int32_t kDefaultPortCount = 48;

    CEffectProcessRTAS();
    ~CEffectProcessRTAS() override;

    // The effect's initialisation, then fresh tables of the port count, nothing connected.
    void Initialize() override;
    CEffectProcessRTAS* GetRenderedProcess() override { return this; }
    // Ignored once initialised.
    virtual void SetPortCount(int32_t count);
    int32_t IsInputConnected(int32_t port, uint8_t* connected) override;
    // Output availability: true for a valid, free port.
    int32_t HostRequest28(int32_t port, uint8_t* available) override;
    int32_t IsOutputConnected(int32_t port, uint8_t* connected) override;
    int32_t ConnectInput(int32_t port, int32_t connection) override;
    int32_t DisconnectInput(int32_t port) override;
    int32_t ConnectOutput(int32_t port, int32_t connection) override;
    int32_t DisconnectOutput(int32_t port) override;
    // The master bypass control also sets the bypass flag (value above 0).
    int32_t UpdateControlValue(int32_t index, int32_t value) override;
    int32_t GetLatency(int16_t* latency) override;
    using CEffectProcess::GetLatency;
    // Frees the tables and the adaptor plug-in, then the host library's part.
    void Terminate() override;
    // Key 5 lets GetCustomInfoString edit the text.
    int32_t GetInfoString(int32_t key, unsigned char* text) override;
    int32_t GetStreamFormat(int16_t value1, int16_t value2, char* format) override;
    int32_t CheckStreamFormat(int16_t value1, int16_t value2, char* format) override;
    // Makes and registers the adaptor plug-in: -9006 when it cannot be made, a thrown host code as
    // that code.
    virtual int32_t CreatePlugIn(uint32_t manufacturer, uint32_t product, uint32_t plugIn, void* engine,
        int32_t instance);
    // The block: one buffer per input (the side-chain last) and per output, frames each.
    virtual void Render(float** inputs, float** outputs, int32_t frames) = 0;

    // The engine's call per block, on its audio thread. It allocates, locks and throws nothing.
    static void RenderCallback(SPIWorkerBlock* block, SPIRenderContext* context);

    [[nodiscard]] bool IsBypassFlagSet() const { return m_bypassed.load(std::memory_order_relaxed); }
    [[nodiscard]] int32_t GetPortCount() const { return m_portCount; }
    [[nodiscard]] CAdaptorPlugIn* GetPlugIn() const { return m_plugIn.get(); }
    [[nodiscard]] SPIWorkerBlock* GetWorker() const { return m_worker; }
    [[nodiscard]] SPIRenderContext* GetRenderContext() const { return m_context; }

protected:
    // Edits the info text of key 5 (a C string of at most 255 characters); nothing here.
    virtual void GetCustomInfoString(char* text);
    // Makes the adaptor plug-in; its constructor's failures are thrown.
    [[nodiscard]] virtual CAdaptorPlugIn* NewAdaptorPlugIn(const SPIPlugInDescriptor& descriptor);

private:
    void FreeTables();
    // Fills the buffer tables from the block, bounded by the port count and the block's slots.
    void TakeBuffers(SPIWorkerBlock* block, SPIRenderContext* context);

    std::atomic<bool> m_bypassed{false};
    SPIWorkerBlock* m_worker = nullptr;
    SPIRenderContext* m_context = nullptr;
    bool m_initialised = false;
    int32_t m_portCount = kDefaultPortCount;
    std::unique_ptr<float*[]> m_inputBuffers;
    std::unique_ptr<float*[]> m_outputBuffers;
    // Leading entries of the buffer tables the last block may have set; all beyond are null, so a
    // block walks the channels it has and clears only what the one before set.
    int64_t m_filledPorts = 0;
    std::unique_ptr<int32_t[]> m_inputConnections;
    std::unique_ptr<int32_t[]> m_outputConnections;
    std::unique_ptr<CAdaptorPlugIn> m_plugIn;
};

/*
 * Ties an effect instance to the host's real-time engine: it records port connections, makes the
 * adaptor plug-in the engine calls, and turns each call into Render. RenderCallback finds the
 * instance in the block's values, TakeBuffers spreads the block's slots over the buffer tables,
 * and Render receives those tables. Initialize must have built the tables first; before that and
 * after Terminate the callback returns early. All four tables share the length m_portCount.
 */
#include "PlugInLibrary/Effect/CEffectProcessRTAS.h"

#include "PlugInLibrary/CAdaptorPlugIn.h"
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/PortConnections.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
constexpr int32_t kCustomInfoKey = 5;
constexpr int32_t kDefaultFrames = 32;
constexpr size_t kInfoTextLength = 255;

template <typename T>
std::unique_ptr<T[]> ZeroedTable(int32_t count)
{
    return std::make_unique<T[]>(static_cast<size_t>(std::max(count, 0)));
}
} // namespace

CEffectProcessRTAS::CEffectProcessRTAS() = default;

// Defined here because destroying m_plugIn needs the complete CAdaptorPlugIn, which the header
// only declares.
CEffectProcessRTAS::~CEffectProcessRTAS() = default;

void CEffectProcessRTAS::Initialize()
{
    // The base runs first: InitEffect, called from it, can still set the port count on a first
    // initialisation, and the tables are sized by the result.
    CEffectProcess::Initialize();
    FreeTables();
    m_inputBuffers = ZeroedTable<float*>(m_portCount);
    m_outputBuffers = ZeroedTable<float*>(m_portCount);
    m_inputConnections = ZeroedTable<int32_t>(m_portCount);
    m_outputConnections = ZeroedTable<int32_t>(m_portCount);
    m_filledPorts = 0;
    m_initialised = true;
}

void CEffectProcessRTAS::FreeTables()
{
    // RenderCallback and SetPortCount test this flag: while it is false, a callback returns before
    // it reads a table, and the port count may change.
    m_initialised = false;
    m_inputBuffers.reset();
    m_outputBuffers.reset();
    m_filledPorts = 0;
    m_inputConnections.reset();
    m_outputConnections.reset();
}

void CEffectProcessRTAS::SetPortCount(int32_t count)
{
    if (!m_initialised)
        m_portCount = std::max(count, 0);
}

int32_t CEffectProcessRTAS::IsInputConnected(int32_t port, uint8_t* connected)
{
    bool answer = false;
    int32_t result = 0;
    // Auxiliary ports are looked up here, not by PortConnections. Ports count from 1, so port 3 is
    // entry 2; one outside the table reads as unconnected with result 0.
    if (IsAuxPort(port))
        answer = m_inputConnections != nullptr && port >= 1 && port <= m_portCount && m_inputConnections[port - 1] != 0;
    else
        result = PortConnections::IsConnected(port, &answer, m_inputConnections.get(), m_inputConnections ? m_portCount : 0);
    *connected = answer ? 1 : 0;
    return result;
}

int32_t CEffectProcessRTAS::HostRequest28(int32_t port, uint8_t* available)
{
    bool answer = true;
    if (!IsAuxPort(port))
        PortConnections::IsConnectionFree(port, &answer, m_outputConnections.get(), m_outputConnections ? m_portCount : 0);
    *available = answer ? 1 : 0;
    return 0;
}

int32_t CEffectProcessRTAS::IsOutputConnected(int32_t port, uint8_t* connected)
{
    bool answer = false;
    const int32_t result =
        PortConnections::IsConnected(port, &answer, m_outputConnections.get(), m_outputConnections ? m_portCount : 0);
    *connected = answer ? 1 : 0;
    return result;
}

int32_t CEffectProcessRTAS::ConnectInput(int32_t port, int32_t connection)
{
    // Port 0 means no side-chain input, so it must not match the initial side-chain port 0.
    if (port == GetSideChainPort() && port != 0)
        OnSideChainConnected();
    return PortConnections::ConnectInput(port, connection, m_inputConnections.get(),
        m_inputConnections ? m_portCount : 0);
}

int32_t CEffectProcessRTAS::DisconnectInput(int32_t port)
{
    if (port == GetSideChainPort() && port != 0)
        OnSideChainDisconnected();
    return PortConnections::Disconnect(port, m_inputConnections.get(), m_inputConnections ? m_portCount : 0);
}

int32_t CEffectProcessRTAS::ConnectOutput(int32_t port, int32_t connection)
{
    return PortConnections::ConnectOutput(port, connection, m_outputConnections.get(),
        m_outputConnections ? m_portCount : 0);
}

int32_t CEffectProcessRTAS::DisconnectOutput(int32_t port)
{
    return PortConnections::Disconnect(port, m_outputConnections.get(), m_outputConnections ? m_portCount : 0);
}

int32_t CEffectProcessRTAS::UpdateControlValue(int32_t index, int32_t value)
{
    // Index 0 means no master bypass control. Of the two values SetBypassed stores, 0x7FFFFFFF is
    // above 0 and sets the flag, while 0x80000000 is negative as int32_t and clears it.
    if (index == GetMasterBypassIndex() && index != 0)
        m_bypassed.store(value > 0, std::memory_order_relaxed);
    return CEffectProcess::UpdateControlValue(index, value);
}

int32_t CEffectProcessRTAS::GetLatency(int16_t* latency)
{
    *latency = 0;
    return 0;
}

void CEffectProcessRTAS::Terminate()
{
    // The adaptor was given a pointer to this instance, so it goes before the base is terminated.
    FreeTables();
    m_plugIn.reset();
    CEffectProcess::Terminate();
}

int32_t CEffectProcessRTAS::GetInfoString(int32_t key, unsigned char* text)
{
    if (key != kCustomInfoKey)
        return CEffectProcess::GetInfoString(key, text);
    // The caller's text is input as well as output, so its length byte must be valid on entry.
    // That byte is at most 255, which leaves room for the terminating zero. If the hook turns
    // "abc" into "abcde", the length goes from 3 to 5.
    char buffer[kInfoTextLength + 1] = {};
    std::memcpy(buffer, text + 1, text[0]);
    GetCustomInfoString(buffer);
    const size_t length = strnlen(buffer, kInfoTextLength);
    text[0] = static_cast<unsigned char>(length);
    std::memcpy(text + 1, buffer, length);
    return 0;
}

void CEffectProcessRTAS::GetCustomInfoString(char*)
{
}

int32_t CEffectProcessRTAS::GetStreamFormat(int16_t, int16_t, char* format)
{
    return PortConnections::GetDefaultStreamFormat(format);
}

int32_t CEffectProcessRTAS::CheckStreamFormat(int16_t, int16_t, char* format)
{
    return PortConnections::CheckStreamFormat(format);
}

CAdaptorPlugIn* CEffectProcessRTAS::NewAdaptorPlugIn(const SPIPlugInDescriptor& descriptor)
{
    // The render callback reads the block's buffer slots itself, so the adaptor gets no port records.
    return new (std::nothrow) CAdaptorPlugIn(descriptor, this, nullptr, nullptr, &RenderCallback);
}

int32_t CEffectProcessRTAS::CreatePlugIn(uint32_t manufacturer, uint32_t product, uint32_t plugIn, void* engine,
    int32_t instance)
{
    SPIPlugInDescriptor descriptor{};
    descriptor.words[0] = static_cast<int32_t>(manufacturer);
    descriptor.words[1] = static_cast<int32_t>(product);
    descriptor.words[2] = static_cast<int32_t>(plugIn);
    descriptor.pointers[0] = engine;
    descriptor.pointers[1] = reinterpret_cast<void*>(static_cast<intptr_t>(instance));
    CAdaptorPlugIn* made = nullptr;
    try
    {
        made = NewAdaptorPlugIn(descriptor);
    }
    catch (const CDAEError& error)
    {
        return error.GetCode();
    }
    catch (long code)
    {
        return static_cast<int16_t>(code);
    }
    catch (int code)
    {
        return static_cast<int16_t>(code);
    }
    catch (const std::bad_alloc&)
    {
        return kDAEErrOutOfMemory;
    }
    if (made == nullptr)
        return kDAEErrOutOfMemory;
    // Ownership is taken before publishing, so a published adaptor already has an owner. An
    // earlier adaptor is deleted here.
    m_plugIn.reset(made);
    m_plugIn->PublishToHost();
    return 0;
}

void CEffectProcessRTAS::TakeBuffers(SPIWorkerBlock* block, SPIRenderContext* context)
{
    const PIPointerWord* values = block->values;
    const auto mainInputs = static_cast<int64_t>(values[CAdaptorPlugIn::kMainInputCount]);
    const auto outputs = static_cast<int64_t>(values[CAdaptorPlugIn::kOutputCount]);
    // Slots hold the main inputs, then the side-chain if present, then the outputs. With 2 main
    // inputs, a side-chain and 2 outputs, slots 0 to 2 are inputs and 3 to 4 outputs; 3 ports are
    // used, and the third output entry is null.
    const int64_t inputs = mainInputs + (values[CAdaptorPlugIn::kExtraInputIndex] != 0 ? 1 : 0);
    const int64_t slots = std::max(block->slotCount, 0);
    // A host with more channels than ports, or fewer slots than channels, fills what both hold.
    // Ports past both counts get null, as do the ones the previous block set beyond them.
    const int64_t used = std::clamp(std::max(inputs, outputs), int64_t{0}, static_cast<int64_t>(m_portCount));
    for (int64_t i = 0; i < used; ++i)
    {
        m_inputBuffers[i] = i < inputs && i < slots ? static_cast<float*>(block->slots[i]) : nullptr;
        const int64_t slot = inputs + i;
        m_outputBuffers[i] = i < outputs && slot >= 0 && slot < slots ? static_cast<float*>(block->slots[slot]) : nullptr;
    }
    // If the previous block used 5 ports and this one 3, entries 3 and 4 are cleared. Clamping to
    // m_portCount keeps m_filledPorts within the tables.
    for (int64_t i = used; i < m_filledPorts; ++i)
    {
        m_inputBuffers[i] = nullptr;
        m_outputBuffers[i] = nullptr;
    }
    m_filledPorts = used;
    m_worker = block;
    m_context = context;
}

void CEffectProcessRTAS::RenderCallback(SPIWorkerBlock* block, SPIRenderContext* context)
{
    if (block == nullptr || context == nullptr || block->values == nullptr || block->slots == nullptr)
        return;
    // The block carries a CProcess pointer as a number, so it is cast back to that type.
    // GetRenderedProcess then yields the derived object, which static_cast cannot reach through a
    // virtual base.
    auto* base = reinterpret_cast<CProcess*>(block->values[CAdaptorPlugIn::kProcess]);
    CEffectProcessRTAS* process = base != nullptr ? base->GetRenderedProcess() : nullptr;
    if (process == nullptr || !process->m_initialised)
        return;
    process->TakeBuffers(block, context);
    const int32_t frames =
        block->values[CAdaptorPlugIn::kUsesHostFrames] != 0 ? context->frameCount : kDefaultFrames;
    // An exception must not unwind into the engine; after one, the block is not marked as
    // rendered.
    try
    {
        process->Render(process->m_inputBuffers.get(), process->m_outputBuffers.get(), frames);
    }
    catch (...)
    {
        return;
    }
    process->SetRendered(true);
}

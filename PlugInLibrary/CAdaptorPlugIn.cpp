/*
 * Builds a plug-in from what a process and its host object report, and feeds that process on the
 * engine's callbacks. The constructor settles the port counts, makes the worker, data block and
 * ports, and stores the seven words last, once the counts are final. Render reads those words by
 * the same EValue index, hands the block's buffers to the port records and calls the process. Both
 * sides depend on one slot layout, so the constructor's counts and Render's arithmetic must change
 * together.
 */
#include "PlugInLibrary/CAdaptorPlugIn.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CPlugInData.h"
#include "PlugInLibrary/CPlugInPort.h"
#include "PlugInLibrary/CPlugInWorker.h"
#include "PlugInLibrary/CProcess.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "PlugInLibrary/HostUtilities.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
constexpr int32_t kExtraInputAttribute = 5;
constexpr int32_t kSecondaryCallbackAttribute = 38;
constexpr int32_t kExtraStemsAttribute = 41;
constexpr int32_t kHostFramesAttribute = 48;
constexpr uint32_t kHostFramesQuery = 0x76717461; // 'vqta'
constexpr int32_t kDefaultFrames = 32;
constexpr int32_t kMaxExtraStems = 32;
constexpr int32_t kNameLength = 63;

// Made with a failure thrown as the host's out-of-memory code.
template <typename T, typename... Arguments>
std::unique_ptr<T> Make(Arguments... arguments)
{
    std::unique_ptr<T> made(new (std::nothrow) T(arguments...));
    if (made == nullptr)
        throw CDAEError(kDAEErrOutOfMemory);
    return made;
}

// The process run of both callbacks; they differ in the outputs' frame count and the process value.
void Render(SPIWorkerBlock* block, SPIRenderContext* context, bool secondary)
{
    if (block == nullptr || context == nullptr || block->values == nullptr || block->slots == nullptr)
        return;
    const PIPointerWord* values = block->values;
    auto* process = reinterpret_cast<CProcess*>(values[CAdaptorPlugIn::kProcess]);
    auto** inputs = reinterpret_cast<SPIPortRecord**>(values[CAdaptorPlugIn::kInputRecords]);
    auto** outputs = reinterpret_cast<SPIPortRecord**>(values[CAdaptorPlugIn::kOutputRecords]);
    const auto mainInputs = static_cast<int32_t>(values[CAdaptorPlugIn::kMainInputCount]);
    const auto outputCount = static_cast<int32_t>(values[CAdaptorPlugIn::kOutputCount]);
    const auto extraIndex = static_cast<int32_t>(values[CAdaptorPlugIn::kExtraInputIndex]);
    const int32_t frames = values[CAdaptorPlugIn::kUsesHostFrames] != 0 ? context->frameCount : kDefaultFrames;
    // Also the first output slot. With 2 main inputs, an extra input and 2 outputs, slots 0 and 1
    // are the main inputs, 2 the extra one, 3 and 4 the outputs.
    const int32_t inputSlots = mainInputs + (extraIndex != 0 ? 1 : 0);
    const int32_t slotCount = block->slotCount;

    for (int32_t i = 0; inputs != nullptr && i < mainInputs && i < slotCount && inputs[i] != nullptr; ++i)
    {
        inputs[i]->buffer = block->slots[i];
        inputs[i]->frameCount = frames;
    }
    for (int32_t i = 0; outputs != nullptr && i < outputCount && inputSlots + i < slotCount && outputs[i] != nullptr;
         ++i)
    {
        outputs[i]->buffer = block->slots[inputSlots + i];
        // Outputs are told a frame count only in the secondary callback; the default one gives
        // them 0.
        outputs[i]->frameCount = secondary ? frames : 0;
    }
    if (extraIndex != 0 && inputs != nullptr && mainInputs < slotCount)
    {
        // The record array holds the input ports only: an index past them names the extra input's
        // own record, the last one.
        const int32_t position = std::min(extraIndex, inputSlots);
        // The index counts from 1: with 2 main inputs an extra index of 9 becomes 3, which is
        // inputs[2].
        if (position >= 1 && inputs[position - 1] != nullptr)
        {
            inputs[position - 1]->buffer = block->slots[mainInputs];
            inputs[position - 1]->frameCount = frames;
        }
    }
    if (process == nullptr)
        return;
    int32_t value = secondary ? context->processValue : 0;
    int32_t answer = 0;
    try
    {
        // No exception may unwind into the engine that made the call, so it becomes an error code
        // and takes the refusal path below.
        answer = process->HostRequest105(&value);
    }
    catch (...)
    {
        answer = kDAEErrUnexpected;
    }
    process->SetRendered(true);
    if (answer != 0)
    {
        // Only the slots are redirected; the output records keep the buffers they were given
        // above.
        for (int32_t i = inputSlots; i < inputSlots + outputCount && i < slotCount; ++i)
            block->slots[i] = context->fallbackBuffer;
    }
}
} // namespace

CAdaptorPlugIn::CAdaptorPlugIn(const SPIPlugInDescriptor& descriptor, CProcess* process, SPIPortRecord** inputRecords,
    SPIPortRecord** outputRecords, PIProcessCallback callback)
    : CPlugIn(descriptor)
{
    RequireNonNull(process);
    IPIHostInstance* host = process->GetHostObject();
    unsigned char name[kNameLength + 1] = {};
    if (host != nullptr && host->GetInstanceName(name, kNameLength) == 0)
    {
        // The name is length-prefixed: byte 0 holds the count and the text follows. The clamp
        // keeps a larger count from running past either array.
        const size_t length = std::min<size_t>(name[0], kNameLength);
        std::memcpy(m_name, name + 1, length);
        m_name[length] = '\0';
    }
    else
    {
        std::strcpy(m_name, "<unknown>");
    }
    auto attribute = [host](int32_t key) { return host != nullptr ? host->GetAttribute(key) : 0; };

    m_worker = Make<CPlugInWorker>(static_cast<CPlugIn*>(this), callback != nullptr ? callback : &DefaultProcessCallback,
        static_cast<void*>(m_name));
    m_data = Make<S_RTASP_CustomDataAdmin>();
    for (SSmartField& field : m_fields)
        m_data->AddWordField(&field);
    if (attribute(kSecondaryCallbackAttribute) != 0 && callback == nullptr)
        m_secondaryCallback = &SecondaryProcessCallback;

    int32_t mainInputs = process->GetInputCount();
    int32_t outputs = process->GetOutputCount();
    const bool extraStems = attribute(kExtraStemsAttribute) != 0;
    if (extraStems && host != nullptr)
    {
        SPIStemEntry stems[kMaxExtraStems] = {};
        const int32_t count = std::clamp(host->GetExtraStems(stems, kMaxExtraStems), 0, kMaxExtraStems);
        for (int32_t i = 0; i < count; ++i)
        {
            if (stems[i].present == 0)
                continue;
            // Each present stem widens both sides equally: 2 in and 2 out plus a two-channel stem
            // gives 4 and 4.
            const int32_t channels = GetStemFormatChannelCount(stems[i].format);
            mainInputs += channels;
            outputs += channels;
        }
    }
    const int32_t extraIndex = attribute(kExtraInputAttribute);
    int32_t inputPorts = mainInputs + (extraIndex != 0 ? 1 : 0);
    PIPointerWord usesHostFrames = attribute(kHostFramesAttribute) != 0 ? 1 : 0;
    if (usesHostFrames != 0)
    {
        // The attribute alone is not enough: the query must also succeed and give non-zero, or
        // Render uses the fixed frame count.
        PIPointerWord supported = 0;
        if (FicGestalt(kHostFramesQuery, &supported) != 0 || supported == 0)
            usesHostFrames = 0;
    }
    // With extra stems there are at least as many main inputs as outputs. For 3 main inputs, an
    // extra one and 4 outputs, the input ports go from 4 to 5 and the main inputs from 3 to 4.
    if (extraStems && outputs > mainInputs)
    {
        inputPorts += outputs - mainInputs;
        mainInputs = outputs;
    }
    m_inputPortCount = static_cast<int16_t>(inputPorts);
    m_outputCount = static_cast<int16_t>(outputs);

    for (int32_t index = 1; index <= inputPorts; ++index)
    {
        // The extra input is the last port and bears the host's index instead of its position: 2
        // main inputs and index 7 give ports 1, 2 and 7.
        const int32_t portIndex = index == inputPorts && extraIndex != 0 ? extraIndex : index;
        m_ports.push_back(Make<CPlugInInput>(static_cast<CPlugIn*>(this), portIndex));
        m_worker->inputs.Add(m_ports.back().get());
    }
    for (int32_t index = 1; index <= outputs; ++index)
    {
        m_ports.push_back(Make<CPlugInOutput>(static_cast<CPlugIn*>(this), index));
        m_worker->outputs.Add(m_ports.back().get());
    }
    m_worker->dataObjects.Add(m_data.get());
    // The order must be that of EValue, since a value's position is all that identifies it to
    // Render.
    const PIPointerWord values[kValueCount] = {reinterpret_cast<PIPointerWord>(process),
        reinterpret_cast<PIPointerWord>(inputRecords), reinterpret_cast<PIPointerWord>(outputRecords), mainInputs,
        outputs, extraIndex, usesHostFrames};
    for (int32_t i = 0; i < kValueCount; ++i)
        m_data->SetWord(m_fields[i], values[i]);
}

// Defined here because the header only forward-declares classes that its unique_ptr members
// delete.
CAdaptorPlugIn::~CAdaptorPlugIn() = default;

CPlugInData* CAdaptorPlugIn::GetDataBlock() const
{
    return m_data.get();
}

void CAdaptorPlugIn::DefaultProcessCallback(SPIWorkerBlock* block, SPIRenderContext* context)
{
    Render(block, context, false);
}

void CAdaptorPlugIn::SecondaryProcessCallback(SPIWorkerBlock* block, SPIRenderContext* context)
{
    Render(block, context, true);
}

/*
 * Drives one plug-in instance through numbered selector calls into its bundle, from creation to
 * rendering. Create runs Open once, and its order matters: the type is chosen before the instance
 * is made, and the worker and MIDI client are collected from the engine right after. The control,
 * chunk and view methods then pass the stored type and instance number with each call. Audio takes
 * another path: PrepareBlock stores input pointers and a frame count, and Render points the slots
 * at them and calls the worker directly, leaving the result in the output buffers.
 */
#include "Host/CBundleInstance.h"

#include "Host/CPlugInBundle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace Host
{
namespace
{
constexpr int32_t kHostFramesAttribute = 48;
// Both lengths leave out the terminator: the buffers are one byte longer, and their last byte is
// set to zero after the call.
constexpr int32_t kNameLength = 63;
constexpr int32_t kTextLength = 63;

std::string HostError(const char* what, int32_t code)
{
    return std::string(what) + " answered host error " + std::to_string(code);
}
} // namespace

// The instance is owned before Open runs, so a failure or an exception there destroys it, and the
// destructor closes whatever the plug-in had already made.
std::unique_ptr<CBundleInstance> CBundleInstance::Create(CPlugInBundle& bundle, CBundleEngine& engine,
                                                         double sampleRate, std::string& error)
{
    std::unique_ptr<CBundleInstance> instance(new CBundleInstance(bundle, engine));
    if (!instance->Open(sampleRate, error))
    {
        error = "cannot make an instance of '" + bundle.GetModulePath() + "': " + error;
        return nullptr;
    }
    return instance;
}

bool CBundleInstance::Open(double sampleRate, std::string& error)
{
    int32_t answer = m_bundle.Call<PISelector14Routine>(14, &CBundleEngine::HostCallback);
    // The comma form used here and below stores the message, then returns false.
    if (answer != 0)
        return error = HostError("SetHostCallback", answer), false;
    answer = SetSampleRate(sampleRate);
    if (answer != 0)
        return error = HostError("SetSampleRate", answer), false;
    int16_t types = 0;
    answer = m_bundle.Call<PISelector22Routine>(22, &types);
    if (answer != 0 || types < 1)
        return error = answer != 0 ? HostError("GetNumProcessTypes", answer) : "the plug-in offers no type", false;
    // The first stereo type wins; failing one, the first type. A type's id may be any number, 0 too.
    bool found = false;
    bool stereo = false;
    // Type indexes start at 1. With a mono type followed by two stereo ones, index 1 is kept as
    // the fallback, index 2 replaces it and ends the loop, and index 3 is not asked about. A type
    // that cannot be described is passed over.
    for (int32_t index = 1; index <= types && !stereo; ++index)
    {
        uint32_t manufacturer = 0, product = 0, id = 0;
        if (m_bundle.Call<PISelector6Routine>(6, index, &manufacturer, &product, &id) != 0)
            continue;
        int16_t inputs = 0, outputs = 0;
        m_bundle.Call<PISelector10Routine>(10, id, 0, &inputs);
        m_bundle.Call<PISelector17Routine>(17, id, 0, &outputs);
        stereo = inputs == 2 && outputs == 2;
        if (!found || stereo)
            m_type = id;
        found = true;
    }
    if (!found)
        return error = "the plug-in names none of its types", false;

    // The instance renders the host's block length, and has a name of the host's.
    m_host.SetAttribute(kHostFramesAttribute, 1);
    m_host.SetName("Instance 1");
    // Discards workers published earlier, so that those taken after creation belong to this
    // instance. The registration count serves the same end for MIDI clients: the search below
    // starts at the first new one.
    m_engine.TakePublishedWorkers();
    const size_t registrations = m_engine.CountMIDIClientRegistrations();
    Platform::HostInterface::SetCreatingHostInstance(&m_host);
    answer = m_bundle.Call<PISelector19Routine>(19, m_type, &m_instance);
    // Cleared before the answer is checked, so that a failed creation leaves no pointer to m_host,
    // which is destroyed with this object.
    Platform::HostInterface::SetCreatingHostInstance(nullptr);
    if (answer != 0)
        return error = HostError("CreateProcess", answer), false;
    // From here on a failure in Open still closes the plug-in's instance, through the destructor.
    m_created = true;
    const std::vector<CBundleEngine::SWorker> workers = m_engine.TakePublishedWorkers();
    // The list is oldest first, so the newest worker renders. Its callback and values are used at
    // every block and are checked only here.
    if (workers.empty() || workers.back().callback == nullptr || workers.back().values == nullptr)
        return error = "the instance published no worker to render it", false;
    m_worker = workers.back();
    // The instance's MIDI input, if it opened one: the client it registered while being made.
    for (size_t i = registrations; i < m_engine.CountMIDIClientRegistrations() && m_midiClient == nullptr; ++i)
    {
        // A client that is no longer registered comes back null and is skipped. The first one with
        // an input slot is kept, and its slot number goes to m_midiSlot.
        SDirectMIDIClientTable* client = m_engine.GetMIDIClient(i);
        if (client != nullptr && m_engine.FindMIDIInputSlot(client, m_midiSlot))
            m_midiClient = client;
    }

    int16_t controls = 0;
    answer = m_bundle.Call<PISelector40Routine>(40, m_type, m_instance, &controls);
    if (answer != 0)
        return error = HostError("GetNumControls", answer), false;
    // An entry is added even when a query fails, so that control n stays at position n - 1.
    for (int32_t control = 1; control <= controls; ++control)
    {
        SControl described;
        char name[kNameLength + 1] = {};
        int16_t result = 0;
        m_bundle.Call<PISelector131Routine>(131, m_type, m_instance, control, name, kNameLength, 0u, &result);
        name[kNameLength] = '\0';
        described.name = name;
        m_bundle.Call<PISelector42Routine>(42, m_type, m_instance, control, &described.steps);
        // The pointer is kept only as a number to compare. A null one becomes 0, which
        // FindControlByNameId does not match.
        void* nameId = nullptr;
        m_bundle.Call<PISelector86Routine>(86, m_type, m_instance, control, &nameId);
        described.nameId = reinterpret_cast<uintptr_t>(nameId);
        m_controls.push_back(described);
    }

    const auto zeroed = [] {
        auto* buffer = static_cast<float*>(std::calloc(kMaxFrames, sizeof(float)));
        if (buffer == nullptr)
            throw std::bad_alloc();
        return CZeroedBuffer(buffer);
    };
    for (auto& buffer : m_outputs)
        buffer = zeroed();
    m_silence = zeroed();
    m_fallback = zeroed();
    // Must come before the slots are filled, since SlotBuffer reads m_inputs.
    m_inputs[0] = m_silence.get();
    m_inputs[1] = m_silence.get();
    const int slots = std::min(m_worker.inputs + m_worker.outputs, 4);
    for (int i = 0; i < slots; ++i)
        m_slots[i] = SlotBuffer(i);
    // The block points at m_slots itself, so Render can refill the array without rebuilding the
    // block.
    m_block = SPIWorkerBlock{m_worker.values, m_slots, slots};
    m_context = SPIRenderContext{m_fallback.get(), 0, 0};
    return true;
}

// The bundle is held by reference and must outlive the instance, which is closed through it here.
CBundleInstance::~CBundleInstance()
{
    if (m_created)
        m_bundle.Call<PISelector20Routine>(20, m_type, m_instance);
}

int CBundleInstance::FindControlByNameId(uintptr_t nameId) const
{
    for (size_t i = 0; i < m_controls.size(); ++i)
    {
        if (nameId != 0 && m_controls[i].nameId == nameId)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// Uses the update selector rather than the set one, because the value is the engine's report and
// not a new request.
bool CBundleInstance::TakeToken(const SEngineToken& token)
{
    const int control = FindControlByNameId(token.nameId);
    if (control == 0)
        return false;
    UpdateControlValue(control, token.payload.value);
    return true;
}

// A call that fails without writing reads as 0, the same as a real value of 0.
int32_t CBundleInstance::GetControlValue(int control) const
{
    int32_t value = 0;
    m_bundle.Call<PISelector45Routine>(45, m_type, m_instance, control, &value);
    return value;
}

int32_t CBundleInstance::SetControlValue(int control, int32_t value)
{
    return m_bundle.Call<PISelector46Routine>(46, m_type, m_instance, control, value);
}

int32_t CBundleInstance::UpdateControlValue(int control, int32_t value)
{
    return m_bundle.Call<PISelector99Routine>(99, m_type, m_instance, control, value);
}

std::string CBundleInstance::GetValueText(int control, int32_t value) const
{
    char text[kTextLength + 1] = {};
    m_bundle.Call<PISelector90Routine>(90, m_type, m_instance, control, value, text, kTextLength);
    text[kTextLength] = '\0';
    return text;
}

// Takes the bytes from the highest down. The first unsuitable one discards the text so far:
// 0x41422743 yields A and B, meets a quote (0x27), and is returned whole in hex.
std::string CBundleInstance::SChunk::GetIdText() const
{
    std::string text = "'";
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = static_cast<unsigned char>(id >> shift);
        if (c < 0x20 || c > 0x7E || c == '\'' || c == '\\')
        {
            char hex[sizeof "0x00000000"];
            std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(id));
            return hex;
        }
        text.push_back(static_cast<char>(c));
    }
    return text + "'";
}

// On failure the list may hold the chunks read before the error, so use it only when the answer is
// true.
bool CBundleInstance::GetChunks(std::vector<SChunk>& chunks, std::string& error) const
{
    chunks.clear();
    int32_t count = 0;
    int32_t answer = m_bundle.Call<PISelector62Routine>(62, m_type, m_instance, &count);
    if (answer != 0)
        return error = HostError("GetNumChunks", answer), false;
    if (count < 0 || count > kMaxChunks)
        return error = "the instance lists " + std::to_string(count) + " chunks", false;
    for (int32_t index = 1; index <= count; ++index)
    {
        SChunk chunk;
        answer = m_bundle.Call<PISelector63Routine>(63, m_type, m_instance, index, &chunk.id);
        if (answer != 0)
            return error = HostError("GetChunkID", answer), false;
        int32_t size = 0;
        answer = m_bundle.Call<PISelector65Routine>(65, m_type, m_instance, chunk.id, &size);
        if (answer != 0)
            return error = HostError("GetChunkSize", answer), false;
        if (size < kFicPlugInChunkHeaderSize)
            return error = "the instance cannot write its chunk " + chunk.GetIdText() + " (it gives its size as " +
                           std::to_string(size) + " bytes)",
                   false;
        if (size > kMaxChunkBytes)
            return error = "the instance's chunk " + chunk.GetIdText() + " is " + std::to_string(size) +
                           " bytes, more than the host keeps",
                   false;
        // Room for the record's whole layout, however short the chunk.
        chunk.bytes.assign(std::max<size_t>(static_cast<size_t>(size), sizeof(SFicPlugInChunk)), 0);
        auto* record = reinterpret_cast<SFicPlugInChunk*>(chunk.bytes.data());
        // The plug-in receives the record with its size and id already filled in.
        record->totalSize = size;
        record->chunkId = static_cast<int32_t>(chunk.id);
        answer = m_bundle.Call<PISelector66Routine>(66, m_type, m_instance, chunk.id, record);
        if (answer != 0)
            return error = HostError("GetChunk", answer), false;
        // Drops the padding, because HandOverChunk and CompareChunk take the record's size from
        // the length of bytes.
        chunk.bytes.resize(static_cast<size_t>(size));
        chunks.push_back(std::move(chunk));
    }
    return true;
}

int32_t CBundleInstance::SetChunk(const SChunk& chunk) const
{
    SChunk copy = chunk;
    return HandOverChunk(copy);
}

// The size is taken before padding, so the record states the chunk's real length. A chunk too
// short for a header returns -1 without reaching the plug-in. A padded chunk stays longer
// afterwards.
int32_t CBundleInstance::HandOverChunk(SChunk& chunk) const
{
    const size_t size = chunk.bytes.size();
    if (size < static_cast<size_t>(kFicPlugInChunkHeaderSize))
        return -1;
    // Room for the record's whole layout, however short the chunk.
    if (size < sizeof(SFicPlugInChunk))
        chunk.bytes.resize(sizeof(SFicPlugInChunk), 0);
    auto* record = reinterpret_cast<SFicPlugInChunk*>(chunk.bytes.data());
    record->totalSize = static_cast<int32_t>(size);
    return m_bundle.Call<PISelector67Routine>(67, m_type, m_instance, chunk.id, record);
}

int32_t CBundleInstance::GetViewRect(Rect& rect) const
{
    return m_bundle.Call<PISelector4Routine>(4, m_type, m_instance, &rect);
}

int32_t CBundleInstance::SetViewPort(GrafPtr port) const
{
    return m_bundle.Call<PISelector47Routine>(47, m_type, m_instance, port);
}

bool CBundleInstance::CompareChunk(const SChunk& chunk) const
{
    if (chunk.bytes.size() < static_cast<size_t>(kFicPlugInChunkHeaderSize))
        return false;
    // Compares a copy, since the caller's chunk is const and the size word is overwritten.
    std::vector<unsigned char> copy(std::max(chunk.bytes.size(), sizeof(SFicPlugInChunk)), 0);
    std::memcpy(copy.data(), chunk.bytes.data(), chunk.bytes.size());
    // The record's size word is the host's to set, as for a chunk handed over: the plug-in reads as
    // far as it says, and a saved header may say more than the record holds.
    auto* record = reinterpret_cast<SFicPlugInChunk*>(copy.data());
    record->totalSize = static_cast<int32_t>(chunk.bytes.size());
    uint8_t equal = 0;
    const int32_t answer = m_bundle.Call<PISelector128Routine>(128, m_type, m_instance, record, &equal);
    return answer == 0 && equal != 0;
}

bool CBundleInstance::QueueControlChanges(std::vector<SDirectMIDIEvent> events)
{
    if (m_midiClient == nullptr)
        return false;
    m_engine.QueueMIDIInput(m_midiClient, m_midiSlot, std::move(events));
    return true;
}

// Concerns the bundle rather than one instance, so Open can call it before creation. The rate is
// rounded to a whole number: 44099.6 becomes 44100.
int32_t CBundleInstance::SetSampleRate(double sampleRate) const
{
    return m_bundle.Call<PISelector7Routine>(7, static_cast<int32_t>(std::lround(sampleRate)));
}

void CBundleInstance::PrepareBlock(const float* left, const float* right, int frames)
{
    m_inputs[0] = left;
    m_inputs[1] = right;
    // Keeps the count within the output buffers: -5 becomes 0 and 70000 becomes 65536.
    m_context.frameCount = std::clamp(frames, 0, kMaxFrames);
}

// With two inputs and two outputs, slot 1 is the right input and slot 3 gives min(3 - 2, 1) = 1,
// the second output. With one input, slot 1 is already the first output. Further inputs share the
// right one.
void* CBundleInstance::SlotBuffer(int slot) const
{
    // The engine's slots are writable by type; a plug-in only reads its inputs.
    if (slot < m_worker.inputs)
        return const_cast<float*>(m_inputs[std::min(slot, 1)]);
    return m_outputs[static_cast<size_t>(std::min(slot - m_worker.inputs, 1))].get();
}

void CBundleInstance::Render()
{
    // The engine points the slots at its buffers before every block; a plug-in may have moved them.
    const int slots = m_block.slotCount;
    // This is also how the pointers from PrepareBlock reach the plug-in.
    for (int i = 0; i < slots; ++i)
        m_slots[i] = SlotBuffer(i);
    m_worker.callback(&m_block, &m_context);
}
} // namespace Host

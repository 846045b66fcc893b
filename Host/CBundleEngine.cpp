/*
 * Stands in for the audio engine a plug-in expects, answering its host calls, its data object
 * messages and its tokens. Plain function callbacks reach the engine through one global pointer,
 * set on construction. A data object is registered with its kind, its messages publish workers and
 * ask for value blocks, and TakePublishedWorkers then joins the two. Tokens are sorted by thread:
 * those from the thread that built the engine are handled at once, while control value requests
 * from elsewhere wait in a fixed queue until AnswerPendingTokens.
 */
#include "Host/CBundleEngine.h"

#include "Platform/HostInterface/StandInDirectMIDI.h"
#include "Platform/HostInterface/StandInFrameworks.h"

#include <algorithm>

namespace Host
{
namespace
{
constexpr uint32_t kHostFramesQuery = 0x76717461; // 'vqta'
// A data message holds four words: this kind, a word that isn't read, the block's size in bytes,
// and the address where the block's pointer is written.
constexpr PIPointerWord kDataMessage = 1;
constexpr PIPointerWord kWorkerMessage = 6;
constexpr size_t kDataMessageWords = 4;
// Data blocks the plug-in asks for are bounded: far above any real instance's.
constexpr PIPointerWord kMaxDataBlockBytes = 1 << 20;

// DispatchToken and HostCallback carry no engine argument, so they find it here. The engine built
// last is the one that gets their calls.
CBundleEngine* g_active = nullptr;

// kCurrentValue and kViewResized are matched against a token's subtype, the other two against its
// type. The same subtype kCurrentValue therefore reaches OnToken under kSetValue and
// OnCurrentValue under kCurrentReport.
constexpr uint32_t kSetValue = 0x53455456;    // 'SETV'
constexpr uint32_t kCurrentValue = 0x4341564C; // 'CAVL'
constexpr uint32_t kViewResized = 0x574E5253;  // 'WNRS'
constexpr uint32_t kCurrentReport = 0x43555256; // 'CURV'

// The engine's token dispatch, on whichever thread the plug-in sends from: it records nothing,
// allocates nothing and takes no lock.
int32_t DispatchToken(SEngineToken* token)
{
    if (token == nullptr)
        return -1;
    if (g_active != nullptr && token->type == kSetValue && token->subtype == kCurrentValue)
        g_active->OnToken(*token);
    else if (g_active != nullptr && token->type == kSetValue && token->subtype == kViewResized)
        g_active->OnViewResized();
    else if (g_active != nullptr && token->type == kCurrentReport && token->subtype == kCurrentValue)
        g_active->OnCurrentValue(*token);
    // A token of no known kind, or one sent while no engine exists, still reports success.
    return 0;
}

// Reads the lists of a worker message: {6, callback, list count, (count, item...)...}.
bool ReadWorker(const std::vector<PIPointerWord>& words, std::vector<std::vector<PIPointerWord>>& lists)
{
    // At least three lists are demanded because ObjectOperation3 indexes lists 0 to 2 without
    // checking again.
    if (words.size() < 3 || words[0] != kWorkerMessage || words[2] < 3)
        return false;
    size_t at = 3;
    for (PIPointerWord list = 0; list < words[2]; ++list)
    {
        // The order of the tests matters: once at is below the size, the subtraction can't wrap,
        // and a negative count is refused before its cast. For {6, f, 3, 1, D, 2, a, b, 1, c}, at
        // goes 3, 5, 8, 10 and the lists are {D}, {a, b} and {c}: two inputs and one output.
        if (at >= words.size() || words[at] < 0 || static_cast<size_t>(words[at]) > words.size() - at - 1)
            return false;
        const auto count = static_cast<size_t>(words[at]);
        lists.emplace_back(words.begin() + static_cast<ptrdiff_t>(at + 1),
                           words.begin() + static_cast<ptrdiff_t>(at + 1 + count));
        at += 1 + count;
    }
    return true;
}
} // namespace

// The constructing thread becomes the main thread for every later thread check, so the engine must
// be built on the thread that will answer tokens.
CBundleEngine::CBundleEngine()
    : m_dae(std::make_unique<Platform::HostInterface::CStandInDAE>()),
      m_dsi(std::make_unique<Platform::HostInterface::CStandInDSI>()),
      m_dspManager(std::make_unique<Platform::HostInterface::CStandInDSPManager>()),
      m_mainThread(std::this_thread::get_id())
{
    // Instances render the host's own block length.
    m_dae->SetGestalt(kHostFramesQuery, 0, 1);
    m_dae->Replace("FicSDSDispatchToken", reinterpret_cast<void*>(&DispatchToken));
    // Each block's MIDI delivery runs on the audio thread. Of the engine's calls only the MIDI clients'
    // registrations are read back.
    m_dae->GetDirectMIDI().SetRecording(false);
    m_dae->RecordOnly({"FicRegisterDirectMIDIClient"});
    g_active = this;
}

CBundleEngine::~CBundleEngine()
{
    // An engine built after this one has taken over the pointer and must keep it.
    if (g_active == this)
        g_active = nullptr;
}

int16_t CBundleEngine::HostCallback(int16_t request, ComponentRecord*, char** record)
{
    if (request != kPIHostRequestServices)
        return 0;
    // The cast to IHostServices comes before the pointer is stored, since the receiver reads it as
    // that interface and a base's address can differ from the object's.
    if (g_active == nullptr || record == nullptr)
        return -1;
    *reinterpret_cast<IHostServices**>(record) = static_cast<IHostServices*>(g_active);
    return 0;
}

int16_t CBundleEngine::ObjectOperation1(void* object, uint8_t kind)
{
    m_kinds[object] = kind;
    return 0;
}

int16_t CBundleEngine::ObjectOperation2(void* object)
{
    m_kinds.erase(object);
    const auto block = m_blocks.find(object);
    if (block != m_blocks.end())
    {
        // Workers not yet taken go along with their data object's block. Those taken earlier hold
        // a raw pointer into that block, so they must not run once the object is removed.
        m_published.erase(std::remove_if(m_published.begin(), m_published.end(),
                                         [object](const SWorker& worker) { return worker.dataObject == object; }),
                          m_published.end());
        m_blocks.erase(block);
    }
    return 0;
}

int16_t CBundleEngine::ObjectOperation3(void* object, void* record)
{
    if (record == nullptr)
        return -1;
    const auto* message = static_cast<const SPIHostMessage*>(record);
    if (message->words == nullptr || message->size < 0)
        return -1;
    // The size is in bytes and a trailing partial word is dropped: with 8-byte words, 20 bytes
    // give two words.
    const std::vector<PIPointerWord> words(message->words,
                                           message->words + static_cast<size_t>(message->size) / sizeof(PIPointerWord));
    const auto kind = m_kinds.find(object);
    if (kind != m_kinds.end() && kind->second == kPIObjectData && words.size() == kDataMessageWords &&
        words[0] == kDataMessage)
    {
        // The engine serves a data object the block it asks for; the object copies its values in.
        if (words[2] <= 0 || words[2] > kMaxDataBlockBytes || words[3] == 0)
            return -1;
        // Rounded up to whole words: with 8-byte words, a request for 20 bytes gets (20 + 7) / 8 =
        // 3 words.
        const size_t count = (static_cast<size_t>(words[2]) + sizeof(PIPointerWord) - 1) / sizeof(PIPointerWord);
        SDataBlock& block = m_blocks[object];
        // A block published again keeps its place unless it grew.
        if (block.words == nullptr || block.count < count)
        {
            // New words start at zero. Growing frees the old block without copying its values, and
            // pointers taken to it end there; a block that is large enough keeps both its address
            // and its contents.
            block.words.reset(new PIPointerWord[count]());
            block.count = count;
        }
        *reinterpret_cast<void**>(words[3]) = block.words.get();
        return 0;
    }
    std::vector<std::vector<PIPointerWord>> lists;
    if (ReadWorker(words, lists))
    {
        SWorker worker;
        worker.callback = reinterpret_cast<PIProcessCallback>(words[1]);
        // The data object publishes its block after the worker: the block is looked up when taken.
        worker.dataObject = lists[0].empty() ? nullptr : reinterpret_cast<void*>(lists[0][0]);
        // The first list names the data object; the next two only give the numbers of inputs and
        // outputs.
        worker.inputs = static_cast<int>(lists[1].size());
        worker.outputs = static_cast<int>(lists[2].size());
        m_published.push_back(worker);
    }
    // Messages that are neither a block request nor a readable worker are accepted and ignored.
    return 0;
}

size_t CBundleEngine::CountMIDIClientRegistrations() const
{
    return m_dae->GetCalls("FicRegisterDirectMIDIClient").size();
}

// Registrations count from 0 in call order, and the table is the call's second word. Null comes
// back for an index out of range or a client that is no longer registered.
SDirectMIDIClientTable* CBundleEngine::GetMIDIClient(size_t registration) const
{
    const auto calls = m_dae->GetCalls("FicRegisterDirectMIDIClient");
    if (registration >= calls.size() || calls[registration].words.size() < 2)
        return nullptr;
    auto* table = reinterpret_cast<SDirectMIDIClientTable*>(calls[registration].words[1]);
    return m_dae->GetDirectMIDI().IsRegistered(table) ? table : nullptr;
}

void CBundleEngine::QueueMIDIInput(const SDirectMIDIClientTable* client, int32_t slot,
                                   std::vector<SDirectMIDIEvent> events)
{
    m_dae->GetDirectMIDI().QueueInput(client, slot, std::move(events));
}

// The numbered slots are tried from 0 up and the kKind1Slot input last, so the lowest registered
// slot wins. When none is registered, slot is left as it was.
bool CBundleEngine::FindMIDIInputSlot(const SDirectMIDIClientTable* client, int32_t& slot) const
{
    const auto& midi = m_dae->GetDirectMIDI();
    for (int32_t candidate = 0; candidate < kDirectMIDISlotCount; ++candidate)
    {
        const auto* input = midi.GetInput(client, candidate);
        if (input != nullptr && input->registered)
            return slot = candidate, true;
    }
    const auto* kind1 = midi.GetInput(client, Platform::HostInterface::CStandInDirectMIDI::kKind1Slot);
    if (kind1 != nullptr && kind1->registered)
        return slot = Platform::HostInterface::CStandInDirectMIDI::kKind1Slot, true;
    return false;
}

std::vector<CBundleEngine::SWorker> CBundleEngine::TakePublishedWorkers()
{
    std::vector<SWorker> workers;
    // Swapping empties the published list, so each worker is handed out once. The values stay
    // owned by the engine, and are null if the object has asked for no block.
    workers.swap(m_published);
    for (SWorker& worker : workers)
    {
        const auto block = m_blocks.find(worker.dataObject);
        worker.values = block != m_blocks.end() ? block->second.words.get() : nullptr;
    }
    return workers;
}

void CBundleEngine::OnToken(const SEngineToken& token)
{
    if (std::this_thread::get_id() == m_mainThread)
    {
        if (m_answer)
            m_answer(token);
        return;
    }
    // The relaxed load and later plain store suffice only while a single thread besides the main
    // one sends tokens.
    const size_t count = m_pendingCount.load(std::memory_order_relaxed);
    if (count >= kPendingCapacity)
    {
        // With the queue full, the new token is dropped and counted; those already waiting are
        // kept.
        m_lostTokens.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    m_pending[count] = token;
    // Released after the entry is written, so that the acquire load in AnswerPendingTokens sees
    // complete tokens up to this count.
    m_pendingCount.store(count + 1, std::memory_order_release);
}

bool CBundleEngine::WatchCurrentValues(const std::vector<uintptr_t>& nameIds, const std::vector<int32_t>& values)
{
    // Cleared first, so a refused call leaves nothing watched. Names and values are paired by
    // index.
    m_watchedCount = 0;
    if (nameIds.size() > kMostWatchedValues || values.size() != nameIds.size())
        return false;
    std::copy(nameIds.begin(), nameIds.end(), m_watchedNames.begin());
    std::copy(values.begin(), values.end(), m_watchedValues.begin());
    m_watchedCount = nameIds.size();
    return true;
}

void CBundleEngine::OnCurrentValue(const SEngineToken& token)
{
    // The main thread reports while no block runs; what it reports is read from the instance.
    if (std::this_thread::get_id() == m_mainThread)
        return;
    // The search doesn't stop at a match, so a name watched twice has both values updated. A name
    // id of 0 matches nothing.
    for (size_t i = 0; i < m_watchedCount; ++i)
    {
        if (m_watchedNames[i] == token.nameId && token.nameId != 0)
            m_watchedValues[i] = token.payload.value;
    }
}

void CBundleEngine::OnViewResized()
{
    // The editor lives on the main thread; a resize from anywhere else is no view's.
    if (std::this_thread::get_id() == m_mainThread && m_viewResized)
        m_viewResized();
}

// Answers tokens in the order they came, or discards them if no answer is set. Call it only while
// the other thread sends nothing: the count is read once and then set to 0, so a token added in
// between would be lost.
void CBundleEngine::AnswerPendingTokens()
{
    const size_t count = m_pendingCount.load(std::memory_order_acquire);
    for (size_t i = 0; i < count; ++i)
    {
        if (m_answer)
            m_answer(m_pending[i]);
    }
    m_pendingCount.store(0, std::memory_order_release);
}
} // namespace Host

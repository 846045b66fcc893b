/*
 * Stands in for three frameworks, DAE, DSI and DSPManager, with one generated C function per entry
 * of their function lists. Each function packs its arguments into words and hands them to the
 * active CStandInFramework of its kind, whose Call records them and answers from a handler, a
 * fixed value or 0. Publish puts the function addresses into a bundle, where callers look them up.
 * The subclasses install handlers over small models: handles, names and tokens for DAE, linked
 * cards, DSPs and shells for DSI, and reference-counted interfaces for DSPManager.
 */
#include "Platform/HostInterface/StandInFrameworks.h"

#include "Platform/HostInterface/StandInDirectMIDI.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace Platform::HostInterface
{
namespace
{
// Indexed by EKind. The generated functions have no object argument, so this is how they find
// their framework. The pointers do not own; the destructor clears them.
CStandInFramework* g_active[3] = {};

// Pointers need reinterpret_cast and integers static_cast. Because the test is constexpr, the
// branch that does not fit the type is discarded and need not compile.
template <typename Value>
intptr_t ToWord(Value value)
{
    if constexpr (std::is_pointer_v<Value>)
        return reinterpret_cast<intptr_t>(value);
    else
        return static_cast<intptr_t>(value);
}

// The macros write "Words arguments" with a parenthesised list, which expands to a call. An empty
// list gives an empty vector, and a single value gives one element and not a size, since braces
// prefer the initializer list.
template <typename... Values>
std::vector<intptr_t> Words(Values... values)
{
    return {ToWord(values)...};
}

template <typename Result>
Result FromWord(intptr_t word)
{
    if constexpr (std::is_pointer_v<Result>)
        return reinterpret_cast<Result>(word);
    else
        return static_cast<Result>(word);
}

template <typename Result>
Result CallActive(CStandInFramework::EKind kind, const char* name, std::vector<intptr_t> words)
{
    CStandInFramework* active = g_active[static_cast<int>(kind)];
    // With no framework of this kind alive the answer is -1, cast to the function's own result
    // type; for an unsigned result that is its largest value.
    if (active == nullptr)
        return FromWord<Result>(-1);
    return FromWord<Result>(active->Call(SFrameworkCall{name, std::move(words), {}}));
}

// For framework DAE and name FicGestalt this defines DAEFicGestalt, which reports itself as
// "FicGestalt". Handlers, answers and recorded calls all use the name without the prefix.
#define ORVAK_STAND_IN_FUNCTION(framework, name, result, parameters, arguments)                                       \
    result framework##name parameters                                                                                 \
    {                                                                                                                  \
        return CallActive<result>(CStandInFramework::EKind::framework, #name, Words arguments);                        \
    }
// These adapters accept a full list entry and pass on what the definition needs; index and kind
// are dropped.
#define ORVAK_DAE_STAND_IN(index, name, kind, result, parameters, arguments)                                           \
    ORVAK_STAND_IN_FUNCTION(DAE, name, result, parameters, arguments)
#define ORVAK_DSI_STAND_IN(index, name, kind, result, parameters, arguments)                                           \
    ORVAK_STAND_IN_FUNCTION(DSI, name, result, parameters, arguments)
#define ORVAK_DSPMANAGER_STAND_IN(index, name, kind, result, parameters, arguments)                                    \
    ORVAK_STAND_IN_FUNCTION(DSPManager, name, result, parameters, arguments)
// The definitions land in the unnamed namespace, so they are local to this source and cannot
// collide with functions of the same name elsewhere.
ORVAK_DAE_FUNCTIONS(ORVAK_DAE_STAND_IN)
ORVAK_DSI_FUNCTIONS(ORVAK_DSI_STAND_IN)
ORVAK_DSPMANAGER_FUNCTIONS(ORVAK_DSPMANAGER_STAND_IN)

std::map<std::string, void*> FunctionTable(CStandInFramework::EKind kind)
{
    // Keys are the names without prefix, while the addresses belong to the prefixed functions
    // generated above.
    std::map<std::string, void*> table;
#define ORVAK_DAE_ENTRY(index, name, kind, result, parameters, arguments)                                              \
    table[#name] = reinterpret_cast<void*>(&DAE##name);
#define ORVAK_DSI_ENTRY(index, name, kind, result, parameters, arguments)                                              \
    table[#name] = reinterpret_cast<void*>(&DSI##name);
#define ORVAK_DSPMANAGER_ENTRY(index, name, kind, result, parameters, arguments)                                       \
    table[#name] = reinterpret_cast<void*>(&DSPManager##name);
    switch (kind)
    {
    case CStandInFramework::EKind::DAE:
        ORVAK_DAE_FUNCTIONS(ORVAK_DAE_ENTRY)
        break;
    case CStandInFramework::EKind::DSI:
        ORVAK_DSI_FUNCTIONS(ORVAK_DSI_ENTRY)
        break;
    case CStandInFramework::EKind::DSPManager:
        ORVAK_DSPMANAGER_FUNCTIONS(ORVAK_DSPMANAGER_ENTRY)
        break;
    }
    return table;
}

template <typename Record>
Record* At(intptr_t word)
{
    return reinterpret_cast<Record*>(word);
}

// Stores a value through an out-argument word; 0, or -1 for a null destination.
template <typename Value>
intptr_t Store(intptr_t destination, Value value)
{
    // The write is as wide as Value, so callers spell the type out, as in Store<uint8_t> for a
    // flag, and do not leave it to be deduced from the argument.
    if (destination == 0)
        return -1;
    *At<Value>(destination) = value;
    return 0;
}

// Puts the first character in the highest byte: "hsds" becomes 0x68736473. The char[5] reference
// rejects literals of another length, and the uint8_t casts keep characters above 127 from
// spreading sign bits into the other bytes.
constexpr uint32_t Selector(const char (&text)[5])
{
    return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) | (uint32_t(uint8_t(text[2])) << 8)
        | uint32_t(uint8_t(text[3]));
}
} // namespace

CStandInFramework::CStandInFramework(EKind kind, const std::string& identifier, const std::string& folder)
    : m_kind(kind)
    , m_bundle(Platform::CoreFoundation::CreateBundle(folder, identifier))
{
    // Can run before a subclass has installed its handlers: the table holds only the dispatching
    // functions, and Call looks handlers up at the time of each call.
    Publish();
    // The newest framework of a kind takes over. An older one still exists but no longer gets
    // calls from the generated functions.
    g_active[static_cast<int>(kind)] = this;
}

CStandInFramework::~CStandInFramework()
{
    // A newer framework of the same kind may have taken the slot, and destroying the older one
    // must not disconnect it.
    if (g_active[static_cast<int>(m_kind)] == this)
        g_active[static_cast<int>(m_kind)] = nullptr;
    // CFRelease must not be given null, which is what a failed bundle creation would leave here.
    if (m_bundle != nullptr)
        CFRelease(m_bundle);
}

// Has no effect while a handler is set for the same name, because Call asks the handlers first.
void CStandInFramework::SetAnswer(const std::string& name, intptr_t answer)
{
    m_answers[name] = answer;
}

// An empty handler removes the entry, after which the name falls back to its fixed answer or 0.
// Handlers installed by a subclass constructor can be replaced or removed the same way.
void CStandInFramework::SetHandler(const std::string& name, Handler handler)
{
    if (handler)
        m_handlers[name] = std::move(handler);
    else
        m_handlers.erase(name);
}

void CStandInFramework::Remove(const std::string& name)
{
    m_removed.insert(name);
    Publish();
}

// Callers that look the name up in the bundle get this pointer itself and bypass Call, so their
// calls are neither recorded nor answered here.
void CStandInFramework::Replace(const std::string& name, void* function)
{
    m_replaced[name] = function;
    Publish();
}

std::vector<SFrameworkCall> CallsNamed(const std::vector<SFrameworkCall>& calls, const std::string& name)
{
    std::vector<SFrameworkCall> named;
    for (const SFrameworkCall& call : calls)
        if (call.name == name)
            named.push_back(call);
    return named;
}

std::vector<SFrameworkCall> CStandInFramework::GetCalls(const std::string& name) const
{
    return CallsNamed(m_calls, name);
}

size_t CStandInFramework::CountCalls(const std::string& name) const
{
    return static_cast<size_t>(
        std::count_if(m_calls.begin(), m_calls.end(), [&](const SFrameworkCall& call) { return call.name == name; }));
}

// Limits only what is stored: other names are still answered as usual, and calls recorded earlier
// stay.
void CStandInFramework::RecordOnly(std::set<std::string> names)
{
    m_recordingAll = false;
    m_recorded = std::move(names);
}

void CStandInFramework::RecordAll()
{
    m_recordingAll = true;
    m_recorded.clear();
}

intptr_t CStandInFramework::Call(SFrameworkCall call)
{
    // Stored before the handler runs, so if a handler calls back into the framework, the nested
    // call is recorded after the outer one.
    if (m_recordingAll || m_recorded.count(call.name) != 0)
        m_calls.push_back(call);
    const auto handler = m_handlers.find(call.name);
    if (handler != m_handlers.end())
        return handler->second(call);
    // A name with neither handler nor answer gives 0, which the handlers here use for success in
    // most calls.
    const auto answer = m_answers.find(call.name);
    return answer != m_answers.end() ? answer->second : 0;
}

void CStandInFramework::Publish()
{
    // Starts from the full list each time, so the result depends only on the kind and the two sets
    // of changes, not on the order in which they were made.
    std::map<std::string, void*> table = FunctionTable(m_kind);
    for (const auto& [name, function] : m_replaced)
        table[name] = function;
    // Comes after the replacements, so a name that was both replaced and removed is absent from
    // the bundle.
    for (const std::string& name : m_removed)
        table.erase(name);
    Platform::CoreFoundation::SetBundleFunctions(m_bundle, std::move(table));
}

// Answers with fields that SetHostInterfaceAnswers can change at any time, so a client that
// already holds the pointer sees the new answers. Operation5 also notes each section it is given.
class CStandInDAE::CHostInterface final : public IHostInterface
{
public:
    int32_t Operation1() override { return operation1; }
    int32_t Operation2() override { return 0; }
    int32_t Operation3() override { return 0; }
    int32_t Operation4() override { return 0; }
    int32_t Operation5(int32_t section) override
    {
        sections.push_back(section);
        return operation5;
    }

    int32_t operation1 = 1;
    int32_t operation5 = 0;
    std::vector<int32_t> sections;
};

CStandInDAE::CStandInDAE(const std::string& identifier, const std::string& folder)
    : CStandInFramework(EKind::DAE, identifier, folder)
    , m_hostInterface(std::make_shared<CHostInterface>())
{
    SetAnswer("FicIsAlive", 1);
    // A result of 0 with the value 0 is still a successful query that stores 0; a selector that
    // was not set answers -1.
    SetGestalt(Selector("hsds"), 0, 0);
    // Converted to the base type first, so that the word holds the address of the IHostInterface
    // part, which can differ from that of the whole object.
    IHostInterface* hostInterface = m_hostInterface.get();
    SetGestalt(Selector("pisi"), 0, reinterpret_cast<PIPointerWord>(hostInterface));
    SetHandler("FicGestalt", [this](const SFrameworkCall& call) -> intptr_t {
        const auto answer = m_gestalt.find(static_cast<uint32_t>(call.words[0]));
        if (answer == m_gestalt.end())
            return -1;
        // The value is stored only when the scripted result is 0. Any other result is passed back
        // with the destination untouched, and a null destination turns success into -1.
        if (answer->second.first == 0 && Store<PIPointerWord>(call.words[1], answer->second.second) != 0)
            return -1;
        return answer->second.first;
    });
    // Servers, objects and critical sections share one counter and one map, so a handle belongs to
    // only one of them. The mapped number is the entry depth, which is used for sections alone.
    const auto newHandle = [this](const SFrameworkCall&) -> intptr_t {
        const int32_t handle = m_nextHandle++;
        m_live[handle] = 0;
        return handle;
    };
    SetHandler("FicNewServer", newHandle);
    SetHandler("FicNewObject", newHandle);
    SetHandler("FicFindStandardType", [](const SFrameworkCall& call) -> intptr_t {
        // Only 56 and 57 are found: 56 is 0x38, so it answers 0x5038, and 57 answers 0x5039.
        return call.words[1] == 56 || call.words[1] == 57 ? 0x5000 + call.words[1] : 0;
    });
    SetHandler("FicDelete", [this](const SFrameworkCall& call) -> intptr_t {
        // A handle that is unknown or already deleted removes nothing and answers -1.
        return m_live.erase(static_cast<int32_t>(call.words[0])) != 0 ? 0 : -1;
    });
    SetHandler("FicCreateCriticalSection", [this, newHandle](const SFrameworkCall& call) -> intptr_t {
        const intptr_t handle = newHandle(call);
        // Membership in m_sections is what makes a handle a critical section; the handle of a
        // server or object is refused by the enter and leave handlers.
        m_sections.insert(static_cast<int32_t>(handle));
        return handle;
    });
    SetHandler("FicDeleteCriticalSection", [this](const SFrameworkCall& call) -> intptr_t {
        const auto section = static_cast<int32_t>(call.words[0]);
        if (m_sections.erase(section) == 0)
            return -1;
        m_live.erase(section);
        return 0;
    });
    // Counts entries and does not lock: entering twice gives a depth of 2 and takes two leaves to
    // undo.
    SetHandler("FicEnterCriticalSection", [this](const SFrameworkCall& call) -> intptr_t {
        const auto section = static_cast<int32_t>(call.words[0]);
        if (m_sections.count(section) == 0)
            return -1;
        ++m_live[section];
        return 0;
    });
    SetHandler("FicLeaveCriticalSection", [this](const SFrameworkCall& call) -> intptr_t {
        const auto section = static_cast<int32_t>(call.words[0]);
        // A leave without a matching enter is refused, which keeps the depth from falling below 0.
        if (m_sections.count(section) == 0 || m_live[section] == 0)
            return -1;
        --m_live[section];
        return 0;
    });
    AddNamingService();
    m_directMIDI = std::make_unique<CStandInDirectMIDI>();
    // The first word is the version and the second the client table. Whatever Register answers,
    // scripted failures included, becomes the function's result.
    SetHandler("FicRegisterDirectMIDIClient", [this](const SFrameworkCall& call) -> intptr_t {
        return m_directMIDI->Register(static_cast<int32_t>(call.words[0]), At<SDirectMIDIClientTable>(call.words[1]));
    });
    SetHandler("FicUnRegisterDirectMIDIClient", [this](const SFrameworkCall& call) -> intptr_t {
        return m_directMIDI->Unregister(At<SDirectMIDIClientTable>(call.words[0]));
    });
}

CStandInDAE::~CStandInDAE() = default;

void CStandInDAE::AddNamingService()
{
    SetHandler("FicSDSGetNameId", [](const SFrameworkCall& call) -> intptr_t {
        const char* name = At<const char>(call.words[1]);
        // Only the root can be looked up, by an empty name under parent 0. Other names answer -1,
        // even those reserved through FicSDSReserveName.
        if (call.words[0] != 0 || name == nullptr || name[0] != '\0')
            return -1;
        return Store<int32_t>(call.words[2], kRootNameId);
    });
    SetHandler("FicSDSReserveName", [this](const SFrameworkCall& call) -> intptr_t {
        const char* name = At<const char>(call.words[1]);
        // Tested before an id is taken, so a refused call uses up no id and leaves no name behind.
        if (name == nullptr || call.words[2] == 0)
            return -1;
        // Reserving the same name twice under one parent gives two ids, and FicSDSFreeName then
        // removes both entries.
        const int32_t id = m_nextNameId++;
        m_names[id] = {static_cast<int32_t>(call.words[0]), name};
        return Store<int32_t>(call.words[2], id);
    });
    // A null name frees all names directly under the parent, otherwise those that match. Names
    // below a freed name stay, since only the direct parent is compared.
    SetHandler("FicSDSFreeName", [this](const SFrameworkCall& call) -> intptr_t {
        const auto parent = static_cast<int32_t>(call.words[0]);
        const char* name = At<const char>(call.words[1]);
        size_t freed = 0;
        for (auto entry = m_names.begin(); entry != m_names.end();)
        {
            if (entry->second.first == parent && (name == nullptr || entry->second.second == name))
            {
                // erase returns the following entry, so the loop steps forward itself only when
                // nothing was erased.
                entry = m_names.erase(entry);
                ++freed;
            }
            else
                ++entry;
        }
        return freed != 0 ? 0 : -1;
    });
    SetHandler("FicSDSDispatchToken", [this](const SFrameworkCall& call) -> intptr_t {
        const SEngineToken* token = At<const SEngineToken>(call.words[0]);
        if (token == nullptr)
            return -1;
        // Keeps the fixed SEngineToken part; bytes that follow it in a longer token are not
        // recorded.
        m_dispatched.push_back(*token);
        // The reply gets a copy, so its values hold even if the caller's token changes while the
        // reply runs.
        const SEngineToken sent = *token;
        // The host reports a value the plug-in set back to it (selector 99) once the dispatch is done.
        if (m_setValueReply && sent.type == 0x53455456 && sent.subtype == 0x4341564C) // 'SETV', 'CAVL'
            m_setValueReply(sent);
        return 0;
    });
    SetHandler("FicSDSGetTokenAndTaskVal", [this](const SFrameworkCall& call) -> intptr_t {
        // Both destinations are checked before the queue is touched, so a refused call does not
        // lose a token.
        if (call.words[1] == 0 || call.words[2] == 0)
            return -1;
        // An empty queue is no error: the answer is 0 with a null token, and the task value is
        // left alone.
        if (m_queued.empty())
            return Store<SEngineToken*>(call.words[1], nullptr);
        // The bytes move into m_handedOut, which keeps the returned token pointer valid until the
        // next token is taken.
        m_handedOut = std::move(m_queued.front().first);
        void* taskValue = m_queued.front().second;
        m_queued.erase(m_queued.begin());
        Store<void*>(call.words[2], taskValue);
        return Store<SEngineToken*>(call.words[1], reinterpret_cast<SEngineToken*>(m_handedOut.data()));
    });
}

void CStandInDAE::QueueToken(const SEngineToken& token, void* taskValue)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&token);
    QueueTokenBytes(std::vector<uint8_t>(bytes, bytes + sizeof token), taskValue);
}

void CStandInDAE::QueueTokenBytes(std::vector<uint8_t> bytes, void* taskValue)
{
    // Short input is padded with zero bytes, because the receiver reads it as a whole
    // SEngineToken. Longer input keeps its trailing bytes.
    if (bytes.size() < sizeof(SEngineToken))
        bytes.resize(sizeof(SEngineToken));
    m_queued.emplace_back(std::move(bytes), taskValue);
}

void CStandInDAE::SetGestalt(uint32_t selector, int32_t result, PIPointerWord value)
{
    m_gestalt[selector] = {result, value};
}

IHostInterface* CStandInDAE::GetHostInterface()
{
    return m_hostInterface.get();
}

// Changes the existing object, so the pointer published under the "pisi" selector stays the same.
void CStandInDAE::SetHostInterfaceAnswers(int32_t operation1, int32_t operation5)
{
    m_hostInterface->operation1 = operation1;
    m_hostInterface->operation5 = operation5;
}

const std::vector<int32_t>& CStandInDAE::GetHostInterfaceSections() const
{
    return m_hostInterface->sections;
}

// -1 marks a handle that is not a critical section, as distinct from 0 for a section that nobody
// has entered.
int CStandInDAE::GetSectionDepth(int32_t section) const
{
    if (m_sections.count(section) == 0)
        return -1;
    return m_live.at(section);
}

CStandInDSI::CStandInDSI(const std::string& identifier, const std::string& folder)
    : CStandInFramework(EKind::DSI, identifier, folder)
    , m_firstShell(std::make_unique<SDSIShell>())
{
    // This shell is owned apart from m_shells, so DsiDestroyShell refuses it and GetShellList can
    // count on it being there.
    m_firstShell->isStandard = 1;
    AddShellRecords();
    AddDSPRecords();
    // Gives out the head of the list; the caller follows the next links that AddCard maintains. An
    // empty list stores null and still answers 0.
    SetHandler("GetCardList", [this](const SFrameworkCall& call) -> intptr_t {
        return Store<SDSICard*>(call.words[0], m_cards.empty() ? nullptr : m_cards.front());
    });
    SetHandler("GetDSPList", [this](const SFrameworkCall& call) -> intptr_t {
        return Store<SDSPRecord*>(call.words[0], m_dsps.empty() ? nullptr : m_dsps.front());
    });
    SetHandler("DsiGetNextCard", [](const SFrameworkCall& call) -> intptr_t {
        const SDSICard* card = At<SDSICard>(call.words[0]);
        return card != nullptr ? Store<SDSICard*>(call.words[1], card->next) : -1;
    });
    SetHandler("DsiGetCardType", [](const SFrameworkCall& call) -> intptr_t {
        const SDSICard* card = At<SDSICard>(call.words[0]);
        return card != nullptr ? Store<int16_t>(call.words[1], card->type) : -1;
    });
    SetHandler("DsiIsTDM2", [this](const SFrameworkCall& call) -> intptr_t {
        // The card pointer is only looked up and not dereferenced, so a card that was not marked
        // through SetTDM2, or a null one, simply stores 0.
        return Store<uint8_t>(call.words[1], m_tdm2.count(At<SDSICard>(call.words[0])) != 0);
    });
    SetHandler("DsiGetNextDSP", [](const SFrameworkCall& call) -> intptr_t {
        const SDSPRecord* dsp = At<SDSPRecord>(call.words[0]);
        return dsp != nullptr ? Store<SDSPRecord*>(call.words[1], dsp->next) : -1;
    });
    SetHandler("DsiGetDSPShell", [](const SFrameworkCall& call) -> intptr_t {
        const SDSPRecord* dsp = At<SDSPRecord>(call.words[0]);
        return dsp != nullptr ? Store<SDSIShell*>(call.words[1], dsp->shell) : -1;
    });
    SetHandler("DsiCreateShell", [this](const SFrameworkCall& call) -> intptr_t {
        auto* shell = new SDSIShell{};
        m_shells.insert(shell);
        if (Store<SDSIShell*>(call.words[0], shell) == 0)
            return 0;
        // With a null destination the caller would have no pointer to destroy the shell by, so the
        // creation is undone.
        m_shells.erase(shell);
        delete shell;
        return -1;
    });
    SetHandler("DsiDestroyShell", [this](const SFrameworkCall& call) -> intptr_t {
        auto* shell = At<SDSIShell>(call.words[0]);
        // Erasing is also the check: a shell that is unknown, already destroyed or the first one
        // is not in the set and gets -1 without being touched.
        if (m_shells.erase(shell) == 0)
            return -1;
        delete shell;
        return 0;
    });
    // Hands out the prepared words in order, one per call, whatever the first argument asks for,
    // and answers -1 once they run out.
    SetHandler("DsiGetLo24ofS32", [this](const SFrameworkCall& call) -> intptr_t {
        if (m_reads.empty())
            return -1;
        const int32_t word = m_reads.front();
        m_reads.erase(m_reads.begin());
        return Store<int32_t>(call.words[1], word);
    });
}

// The set holds non-const pointers, hence the const_cast; the shell is only compared, so a stale
// pointer can be asked about as well.
bool CStandInDSI::IsShell(const SDSIShell* shell) const
{
    return shell != nullptr && (shell == m_firstShell.get() || m_shells.count(const_cast<SDSIShell*>(shell)) != 0);
}

void CStandInDSI::AddShellRecords()
{
    SetHandler("GetShellList", [this](const SFrameworkCall& call) -> intptr_t {
        return Store<SDSIShell*>(call.words[0], m_firstShell.get());
    });
    // Wraps an assignment in the check the shell setters share: a shell IsShell does not know
    // answers -1 and nothing is written. The assignment is captured by value because the handler
    // outlives this function.
    const auto setter = [this](auto field) {
        return [this, field](const SFrameworkCall& call) -> intptr_t {
            auto* shell = At<SDSIShell>(call.words[0]);
            if (!IsShell(shell))
                return -1;
            field(*shell, call.words[1]);
            return 0;
        };
    };
    SetHandler("DsiSetShellID", setter([](SDSIShell& shell, intptr_t word) { shell.id = static_cast<uint32_t>(word); }));
    SetHandler("DsiSetShellIsStandard",
        setter([](SDSIShell& shell, intptr_t word) { shell.isStandard = static_cast<int32_t>(word); }));
    SetHandler("DsiSetShellMaxLocation",
        setter([](SDSIShell& shell, intptr_t word) { shell.maxLocation = static_cast<int32_t>(word); }));
    SetHandler("DsiSetShellDSPCode", setter([](SDSIShell& shell, intptr_t word) { shell.dspCode = At<void>(word); }));
    SetHandler("DsiSetShellHostCodeHandler",
        setter([](SDSIShell& shell, intptr_t word) { shell.hostCodeHandler = At<void>(word); }));
    SetHandler("DsiLoadShell", [this](const SFrameworkCall& call) -> intptr_t {
        auto* dsp = At<SDSPRecord>(call.words[0]);
        auto* shell = At<SDSIShell>(call.words[1]);
        if (dsp == nullptr || !IsShell(shell))
            return -1;
        // Nothing ties a shell to a single DSP, so the same one can be loaded on several.
        dsp->shell = shell;
        dsp->client = At<void>(call.words[2]);
        return 0;
    });
    // Undoes what DsiLoadShell set. The client value stays, since DsiSetDSPClientVal sets it
    // separately.
    SetHandler("ResetDSP", [](const SFrameworkCall& call) -> intptr_t {
        auto* dsp = At<SDSPRecord>(call.words[0]);
        if (dsp == nullptr)
            return -1;
        dsp->shell = nullptr;
        dsp->client = nullptr;
        return 0;
    });
}

void CStandInDSI::AddDSPRecords()
{
    SetHandler("DsiGetDSPClient", [](const SFrameworkCall& call) -> intptr_t {
        const SDSPRecord* dsp = At<SDSPRecord>(call.words[0]);
        return dsp != nullptr ? Store<void*>(call.words[1], dsp->client) : -1;
    });
    SetHandler("DsiGetDSPClientVal", [](const SFrameworkCall& call) -> intptr_t {
        const SDSPRecord* dsp = At<SDSPRecord>(call.words[0]);
        return dsp != nullptr ? Store<PIPointerWord>(call.words[1], dsp->clientValue) : -1;
    });
    SetHandler("DsiSetDSPClientVal", [](const SFrameworkCall& call) -> intptr_t {
        auto* dsp = At<SDSPRecord>(call.words[0]);
        if (dsp == nullptr)
            return -1;
        dsp->clientValue = call.words[1];
        return 0;
    });
    SetHandler("DsiGetDSPInfoRecord", [](const SFrameworkCall& call) -> intptr_t {
        const SDSPRecord* dsp = At<SDSPRecord>(call.words[0]);
        if (dsp == nullptr || call.words[1] == 0)
            return -1;
        // Copies the whole info array, so the destination needs room for all of it; no length
        // comes with the call.
        std::memcpy(At<unsigned char>(call.words[1]), dsp->info, sizeof dsp->info);
        return 0;
    });
    SetHandler("DsiGetCardTypeFromDSP", [](const SFrameworkCall& call) -> intptr_t {
        const SDSPRecord* dsp = At<SDSPRecord>(call.words[0]);
        // A DSP without a card has no type to report and answers -1.
        return dsp != nullptr && dsp->card != nullptr ? Store<int16_t>(call.words[1], dsp->card->type) : -1;
    });
    SetHandler("DsiIsDSP321", [](const SFrameworkCall& call) -> intptr_t {
        const SDSPRecord* dsp = At<SDSPRecord>(call.words[0]);
        // Tests a flag within coreType, so other bits may be set beside it.
        return dsp != nullptr ? Store<uint8_t>(call.words[1], (dsp->coreType & kDSPCoreTypeDSP321) != 0) : -1;
    });
    SetHandler("DsiIsPresto", [](const SFrameworkCall& call) -> intptr_t {
        const SDSPRecord* dsp = At<SDSPRecord>(call.words[0]);
        if (dsp == nullptr || dsp->card == nullptr)
            return -1;
        const int16_t type = dsp->card->type;
        // Type 26 counts at any revision, 28 up to revision 2 and 31 up to revision 3. At revision
        // 3, type 28 therefore stores 0 and type 31 stores 1.
        const bool presto = type == 26 || (type == 28 && dsp->revision <= 2) || (type == 31 && dsp->revision <= 3);
        return Store<uint8_t>(call.words[1], presto);
    });
    SetHandler("DsiSetHostBit", [this](const SFrameworkCall& call) -> intptr_t {
        const SDSPRecord* dsp = At<SDSPRecord>(call.words[0]);
        // The flags are one 32-bit word, and shifting it by a negative amount or by 32 and more is
        // undefined.
        if (dsp == nullptr || call.words[1] < 0 || call.words[1] > 31)
            return -1;
        SetHostFlag(dsp, static_cast<int32_t>(call.words[1]), call.words[2] != 0);
        return 0;
    });
    SetHandler("DsiGetHostBit", [this](const SFrameworkCall& call) -> intptr_t {
        const SDSPRecord* dsp = At<SDSPRecord>(call.words[0]);
        if (dsp == nullptr || call.words[1] < 0 || call.words[1] > 31)
            return -1;
        return Store<uint8_t>(call.words[2], GetHostFlag(dsp, static_cast<int32_t>(call.words[1])));
    });
}

bool CStandInDSI::GetHostFlag(const SDSPRecord* dsp, int32_t bit) const
{
    const auto flags = m_hostFlags.find(dsp);
    // The shift binds tighter than the &, so this takes (flags >> bit) & 1. A DSP without an entry
    // reads as all clear, and asking does not create one.
    return flags != m_hostFlags.end() && (flags->second >> bit & 1u) != 0;
}

void CStandInDSI::SetHostFlag(const SDSPRecord* dsp, int32_t bit, bool value)
{
    // A DSP seen for the first time starts with all bits clear. From binary 0101, setting bit 1
    // gives 0111, and clearing bit 0 after that gives 0110.
    uint32_t& flags = m_hostFlags[dsp];
    flags = value ? flags | 1u << bit : flags & ~(1u << bit);
}

// Frees the shells that were created but not destroyed and the records from AddCard and AddDSP, so
// pointers to them end with the framework.
CStandInDSI::~CStandInDSI()
{
    for (SDSIShell* shell : m_shells)
        delete shell;
    for (SDSPRecord* dsp : m_dsps)
        delete dsp;
    for (SDSICard* card : m_cards)
        delete card;
}

SDSICard* CStandInDSI::AddCard(int16_t type)
{
    auto* card = new SDSICard{};
    card->type = type;
    // Links the last card to the new one, so that walking the next pointers visits the cards in
    // the order of m_cards. AddDSP does the same for DSPs.
    if (!m_cards.empty())
        m_cards.back()->next = card;
    m_cards.push_back(card);
    return card;
}

// The card may be null; DsiGetCardTypeFromDSP and DsiIsPresto then answer -1 for this DSP.
SDSPRecord* CStandInDSI::AddDSP(SDSICard* card, int16_t revision, uint32_t coreType)
{
    auto* dsp = new SDSPRecord{};
    dsp->card = card;
    dsp->revision = revision;
    dsp->coreType = coreType;
    if (!m_dsps.empty())
        m_dsps.back()->next = dsp;
    m_dsps.push_back(dsp);
    return dsp;
}

void CStandInDSI::SetTDM2(SDSICard* card, bool tdm2)
{
    if (tdm2)
        m_tdm2.insert(card);
    else
        m_tdm2.erase(card);
}

// The framework owns this single object, so Release only lowers the shared count and does not
// delete it. The process and DSP operations go through Call and can be scripted with SetAnswer or
// SetHandler like the C functions.
class CStandInDSPManager::CInterface final : public IDSPManager
{
public:
    explicit CInterface(CStandInDSPManager& owner)
        : m_owner(owner)
    {
    }
    int32_t QueryInterface(const SHostGUID&, void** object) override
    {
        *object = nullptr;
        return -1;
    }
    uint32_t AddRef() override { return static_cast<uint32_t>(++m_owner.m_references); }
    uint32_t Release() override { return static_cast<uint32_t>(--m_owner.m_references); }
    int32_t RegisterProcess(void* process) override { return Record("RegisterProcess", Words(process)); }
    int32_t UnregisterProcess(void* process) override { return Record("UnregisterProcess", Words(process)); }
    int32_t ActivateProcess(void* process) override { return Record("ActivateProcess", Words(process)); }
    int32_t DeactivateProcess(void* process) override { return Record("DeactivateProcess", Words(process)); }
    int32_t AcquireDSP(void* group, SDSPRecord** dsp) override
    {
        *dsp = nullptr;
        // Takes DSPs from the front. When none is left the pointer stays null, while the result
        // still comes from Call and may be 0.
        if (!m_owner.m_acquirable.empty())
        {
            *dsp = m_owner.m_acquirable.front();
            m_owner.m_acquirable.erase(m_owner.m_acquirable.begin());
        }
        // Recorded after the choice, so the words show the DSP handed out. A scripted failure
        // changes only the result: the DSP has already left the list.
        return Record("AcquireDSP", Words(group, *dsp));
    }
    // Only recorded; the DSP does not go back into m_acquirable.
    int32_t ReturnDSP(SDSPRecord* dsp) override { return Record("ReturnDSP", Words(dsp)); }

private:
    int32_t Record(const char* name, std::vector<intptr_t> words)
    {
        return static_cast<int32_t>(m_owner.Call(SFrameworkCall{name, std::move(words), {}}));
    }

    CStandInDSPManager& m_owner;
};

// Made anew for each GetDSPManager call and deleted by its own last Release. It also counts in the
// owner's m_references, which adds up the references to managers and interface, so the owner must
// outlive it.
class CStandInDSPManager::CManager final : public IHostUnknown
{
public:
    explicit CManager(CStandInDSPManager& owner)
        : m_owner(owner)
    {
        // Matches the initial m_references of 1, the reference the creator holds.
        ++m_owner.m_references;
    }
    int32_t QueryInterface(const SHostGUID& interfaceId, void** object) override
    {
        *object = nullptr;
        // A negative scripted result fails the query and leaves the object null; 0 or a positive
        // one is returned along with the interface.
        if (m_owner.m_queryResult < 0)
            return m_owner.m_queryResult;
        if (std::memcmp(&interfaceId, &kDSPManagerInterfaceId, sizeof interfaceId) != 0)
            return -1;
        // The returned pointer carries a reference that the caller has to release.
        m_owner.m_interface->AddRef();
        *object = static_cast<IDSPManager*>(m_owner.m_interface.get());
        return m_owner.m_queryResult;
    }
    uint32_t AddRef() override
    {
        ++m_owner.m_references;
        return static_cast<uint32_t>(++m_references);
    }
    uint32_t Release() override
    {
        // The owner is reached through this object, so its count has to change before the object
        // can be deleted.
        --m_owner.m_references;
        // Kept in a local because the member is gone once the object has deleted itself.
        const long references = --m_references;
        if (references == 0)
            delete this;
        return static_cast<uint32_t>(references);
    }

private:
    CStandInDSPManager& m_owner;
    long m_references = 1;
};

CStandInDSPManager::CStandInDSPManager(const std::string& identifier, const std::string& folder)
    : CStandInFramework(EKind::DSPManager, identifier, folder)
    , m_interface(std::make_unique<CInterface>(*this))
{
    SetHandler("GetDSPManager", [this](const SFrameworkCall&) -> intptr_t {
        // The new manager's single reference belongs to the caller, who ends it with Release. The
        // cast to IHostUnknown comes first, so that the word holds the address of that base.
        return reinterpret_cast<intptr_t>(static_cast<IHostUnknown*>(new CManager(*this)));
    });
}

CStandInDSPManager::~CStandInDSPManager() = default;
} // namespace Platform::HostInterface

#pragma once

// Stand-ins for the host's frameworks, for the tests and the stand-in host: each is a bundle in the
// Core Foundation registry whose executable is a table of this process's functions. Every call (or
// every call of the names asked for) is recorded with its arguments as words; each function answers
// what was scripted for it (0 unless set), a handler may take its place, and any function can be
// taken out of the table. One stand-in per framework is active at a time.

#include "Platform/CoreFoundation/CFBundle.h"
#include "Platform/HostInterface/HostFrameworks.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Platform::HostInterface
{
struct SFrameworkCall
{
    std::string name;
    std::vector<intptr_t> words; // the arguments; pointers as their addresses
    std::string text;            // a text argument, copied where a stand-in keeps one
};

// The calls of the operation named, in the order they came.
[[nodiscard]] std::vector<SFrameworkCall> CallsNamed(const std::vector<SFrameworkCall>& calls, const std::string& name);

class CStandInDirectMIDI;

class CStandInFramework
{
public:
    enum class EKind
    {
        DAE,
        DSI,
        DSPManager,
    };
    using Handler = std::function<intptr_t(const SFrameworkCall& call)>;

    // Registers the bundle under the identifier (none when empty) and the folder.
    CStandInFramework(EKind kind, const std::string& identifier, const std::string& folder);
    virtual ~CStandInFramework();
    CStandInFramework(const CStandInFramework&) = delete;
    CStandInFramework& operator=(const CStandInFramework&) = delete;

    void SetAnswer(const std::string& name, intptr_t answer);
    // A null handler goes back to the scripted answer.
    void SetHandler(const std::string& name, Handler handler);
    // Takes the function out of the bundle's table (until the bundle is loaded anew, callers that
    // resolved it keep it).
    void Remove(const std::string& name);
    // Publishes a function of the caller's own under the name in place of the recording one: a host
    // that plays the engine for real answers that function itself, unrecorded (until the bundle is
    // loaded anew, callers that resolved the old one keep it).
    void Replace(const std::string& name, void* function);

    // Records only the calls of these names from now on (every call again after RecordAll). A host that
    // plays the framework for real keeps the few it reads back, not the hundreds an instance makes.
    void RecordOnly(std::set<std::string> names);
    void RecordAll();

    [[nodiscard]] const std::vector<SFrameworkCall>& GetCalls() const { return m_calls; }
    [[nodiscard]] std::vector<SFrameworkCall> GetCalls(const std::string& name) const;
    [[nodiscard]] size_t CountCalls(const std::string& name) const;
    void ClearCalls() { m_calls.clear(); }
    [[nodiscard]] CFBundleRef GetBundle() const { return m_bundle; }

    // Records the call and answers it (used by the table's functions).
    intptr_t Call(SFrameworkCall call);

private:
    void Publish();

    EKind m_kind;
    CFBundleRef m_bundle;
    std::set<std::string> m_removed;
    std::map<std::string, void*> m_replaced;
    std::map<std::string, intptr_t> m_answers;
    std::map<std::string, Handler> m_handlers;
    std::vector<SFrameworkCall> m_calls;
    bool m_recordingAll = true;
    std::set<std::string> m_recorded;
};

// The audio engine. FicGestalt answers per selector ('hsds' 0, 'pisi' the host interface below,
// 'fshw', 'vqta', 'cmvc' and 'prec' as set, others -1); FicIsAlive answers 1; servers, objects and
// critical sections get handles counted while alive; critical sections are recursive.
class CStandInDAE final : public CStandInFramework
{
public:
    explicit CStandInDAE(const std::string& identifier = ORVAK_DAE_IDENTIFIER,
        const std::string& folder = "/StandIn/Frameworks/DAE.framework");
    ~CStandInDAE() override;

    // The host's side of direct-MIDI clients, which FicRegisterDirectMIDIClient and
    // FicUnRegisterDirectMIDIClient answer from.
    [[nodiscard]] CStandInDirectMIDI& GetDirectMIDI() { return *m_directMIDI; }

    // The engine's answer to a query: its result and value.
    void SetGestalt(uint32_t selector, int32_t result, PIPointerWord value);
    [[nodiscard]] IHostInterface* GetHostInterface();
    // The host interface's operations 1 and 5 answer these; calls of operation 5 are recorded.
    void SetHostInterfaceAnswers(int32_t operation1, int32_t operation5);
    [[nodiscard]] const std::vector<int32_t>& GetHostInterfaceSections() const;

    [[nodiscard]] int CountLiveHandles() const { return static_cast<int>(m_live.size()); }
    // The depth a critical section is entered to; -1 for no such section.
    [[nodiscard]] int GetSectionDepth(int32_t section) const;

    // The naming service: FicSDSGetNameId(0, "") answers the root id; FicSDSReserveName gives each
    // name under a parent a new id, FicSDSFreeName frees one name (or every name under the parent for
    // a null name). The reserved names by id:
    [[nodiscard]] const std::map<int32_t, std::pair<int32_t, std::string>>& GetNames() const { return m_names; }
    static constexpr int32_t kRootNameId = 1;
    // Tokens: copies of those dispatched, and a queue that FicSDSGetTokenAndTaskVal hands out one at a
    // time (a null token once it is empty).
    [[nodiscard]] const std::vector<SEngineToken>& GetDispatchedTokens() const { return m_dispatched; }
    void QueueToken(const SEngineToken& token, void* taskValue);
    // A token of any length, as the engine's larger records are (a highlight runs to byte 55).
    void QueueTokenBytes(std::vector<uint8_t> bytes, void* taskValue);
    // Called with every dispatched 'SETV'/'CAVL' token, as the host answers a value the plug-in sets
    // by reporting it back through selector 99; an empty function removes it.
    void SetSetValueReply(std::function<void(const SEngineToken&)> reply) { m_setValueReply = std::move(reply); }

private:
    class CHostInterface;

    void AddNamingService();

    std::map<uint32_t, std::pair<int32_t, PIPointerWord>> m_gestalt;
    std::map<int32_t, int> m_live; // handle -> depth (critical sections) or 0
    std::set<int32_t> m_sections;
    int32_t m_nextHandle = 0x100;
    std::shared_ptr<CHostInterface> m_hostInterface;
    std::map<int32_t, std::pair<int32_t, std::string>> m_names; // id -> parent, name
    int32_t m_nextNameId = kRootNameId + 1;
    std::vector<SEngineToken> m_dispatched;
    std::vector<std::pair<std::vector<uint8_t>, void*>> m_queued;
    std::vector<uint8_t> m_handedOut;
    std::function<void(const SEngineToken&)> m_setValueReply;
    std::unique_ptr<CStandInDirectMIDI> m_directMIDI;
};

// The DSP interface: the DSP and card lists, shells and the host port. It holds a standard shell of
// its own, the first of its shell list; shells it makes store what they are given; loading a shell
// makes it the DSP's shell with its client; client values and host flags are kept per DSP.
class CStandInDSI final : public CStandInFramework
{
public:
    explicit CStandInDSI(const std::string& identifier = ORVAK_DSI_IDENTIFIER,
        const std::string& folder = "/StandIn/Frameworks/DSI.framework");
    ~CStandInDSI() override;

    // Adds a card of a type and a DSP on it; the records stay owned by the stand-in.
    SDSICard* AddCard(int16_t type);
    SDSPRecord* AddDSP(SDSICard* card, int16_t revision = 0, uint32_t coreType = 0);
    // Cards that the framework reports as TDM2 cards.
    void SetTDM2(SDSICard* card, bool tdm2);
    [[nodiscard]] int CountLiveShells() const { return static_cast<int>(m_shells.size()); }
    // Words the host port answers to reads, in order; then reads fail with -1.
    void SetPortReads(std::vector<int32_t> words) { m_reads = std::move(words); }
    [[nodiscard]] SDSIShell* GetFirstShell() const { return m_firstShell.get(); }
    // A host flag (0 to 31) of a DSP, as DsiSetHostBit left it or as set here.
    [[nodiscard]] bool GetHostFlag(const SDSPRecord* dsp, int32_t bit) const;
    void SetHostFlag(const SDSPRecord* dsp, int32_t bit, bool value);

private:
    [[nodiscard]] bool IsShell(const SDSIShell* shell) const;
    void AddShellRecords();
    void AddDSPRecords();

    std::unique_ptr<SDSIShell> m_firstShell;
    std::map<const SDSPRecord*, uint32_t> m_hostFlags;
    std::vector<SDSICard*> m_cards;
    std::vector<SDSPRecord*> m_dsps;
    std::set<SDSICard*> m_tdm2;
    std::set<SDSIShell*> m_shells;
    std::vector<int32_t> m_reads;
};

// The DSP manager: GetDSPManager answers a new reference-counted manager that gives the DSP manager
// interface; operations 4 to 9 of the interface are recorded as calls.
class CStandInDSPManager final : public CStandInFramework
{
public:
    explicit CStandInDSPManager(const std::string& identifier = ORVAK_DSPMANAGER_IDENTIFIER,
        const std::string& folder = "/StandIn/Frameworks/DSPManager.framework");
    ~CStandInDSPManager() override;

    // The manager's QueryInterface answers this result (a negative one gives no interface).
    void SetQueryResult(int32_t result) { m_queryResult = result; }
    // The references held on the manager objects and on the interface.
    [[nodiscard]] long CountReferences() const { return m_references; }
    // DSPs that AcquireDSP hands out in order (null once they are gone), recorded with the group.
    void AddAcquirableDSP(SDSPRecord* dsp) { m_acquirable.push_back(dsp); }

private:
    class CManager;
    class CInterface;

    std::vector<SDSPRecord*> m_acquirable;

    int32_t m_queryResult = 0;
    long m_references = 0;
    std::unique_ptr<CInterface> m_interface;
};
} // namespace Platform::HostInterface

// A plug-in bundle for the dispatch tests: the host library's entry points over a process group that
// records every operation the selector routines reach, following the script the test hands in.

#include "PlugInLibraryBundle/TestGroupScript.h"
#include "PlugInLibraryBundle/TestProductGroup.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CProcessGroup.h"

#include <cstring>
#include <initializer_list>
#include <new>
#include <stdexcept>

// C linkage keeps the names unmangled, so they can be looked up as written, and default visibility
// exports them even if the bundle is built with hidden symbols.
#define TEST_BUNDLE_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
using PlugInTest::EFactory;
using PlugInTest::EThrow;
using PlugInTest::STestGroupScript;

// Used until a test sets its own script and again after it sets null, so g_script always points at
// a script.
STestGroupScript g_fallbackScript;
STestGroupScript* g_script = &g_fallbackScript;
// The CTestGroup now alive, or null. A product group from the factory does not register itself
// here.
CProcessGroupInterface* g_group = nullptr;

// Widens an address to 64 bits so that pointers and integers can share one argument array.
int64_t Word(const void* pointer)
{
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(pointer));
}

// Operations hand their name and arguments to Record and mostly answer 0. Output pointers are
// recorded as addresses and nothing is written through them, so a caller's buffers stay as they
// were.
class CTestGroup final : public CProcessGroup
{
public:
    CTestGroup()
    {
        ++g_script->created;
        g_group = this;
    }
    ~CTestGroup() override
    {
        ++g_script->destroyed;
        g_group = nullptr;
    }

    int32_t Initialize() override
    {
        ++g_script->initialized;
        return -1;
    }
    // Answers the depth after the change: the outermost entry gives 1, and the matching leave
    // gives 0.
    int32_t EnterCriticalSection() override
    {
        ++g_script->entered;
        return ++m_depth;
    }
    int32_t LeaveCriticalSection() override
    {
        ++g_script->left;
        return --m_depth;
    }

    int32_t GetProcessTypeIDs(int32_t type, uint32_t*, uint32_t*, uint32_t*) override
    {
        return Record("GetProcessTypeIDs", {type});
    }
    int32_t GetGroupTypeName(char* name, int32_t inst) override
    {
        return Record("GetGroupTypeName", {Word(name), inst});
    }
    // Unsigned arguments widen without a sign: a type of 0xFFFFFFFF is recorded as 4294967295,
    // while an instance of -1 stays -1.
    int32_t DrawView(uint32_t type, int32_t inst, Rect* area) override
    {
        return Record("DrawView", {type, inst, Word(area)});
    }
    int32_t HostRequest75() override { return Record("HostRequest75", {}); }
    // The call is recorded before the script's exception is thrown, so a test can tell that the
    // operation was reached even when it fails.
    int32_t HostRequest16() override
    {
        Record("HostRequest16", {});
        switch (g_script->operationThrows)
        {
        case EThrow::HostError:
            throw CDAEError(g_script->errorCode);
        case EThrow::OutOfMemory:
            throw std::bad_alloc();
        case EThrow::Other:
            throw std::runtime_error("unexpected");
        case EThrow::Nothing:
            break;
        }
        return 0;
    }
    int32_t SetBypassed(uint32_t type, int32_t inst, int32_t control, bool bypassed) override
    {
        return Record("SetBypassed", {type, inst, control, bypassed});
    }
    int32_t HostRequest143(uint32_t type, int32_t inst, int32_t value, uint8_t byte) override
    {
        return Record("HostRequest143", {type, inst, value, byte});
    }
    int32_t CountMetersOfType(uint32_t type, int32_t inst, char kind, int32_t* count) override
    {
        return Record("CountMetersOfType", {type, inst, kind, Word(count)});
    }
    int32_t SetNumInputs(uint32_t type, int32_t inst, int16_t count) override
    {
        return Record("SetNumInputs", {type, inst, count});
    }
    int32_t HostRequest59(int32_t a, int32_t b, uint32_t c, int32_t d, int16_t* result) override
    {
        return Record("HostRequest59", {a, b, c, d, Word(result)});
    }
    int32_t FindCompatibleTypeForStems(SFicPlugInSpec* spec, int32_t count, int32_t w3, int32_t w4, int32_t w5,
        int32_t w6) override
    {
        return Record("FindCompatibleTypeForStems", {Word(spec), count, w3, w4, w5, w6});
    }
    int32_t GetControlValueStringC(uint32_t type, int32_t inst, int32_t control, int32_t value, char* text,
        int32_t length) override
    {
        return Record("GetControlValueStringC", {type, inst, control, value, Word(text), length});
    }
    int32_t GetControlNameOfLength(uint32_t type, int32_t inst, int32_t control, char* text, int32_t length,
        uint32_t value, int16_t* result) override
    {
        return Record("GetControlNameOfLength", {type, inst, control, Word(text), length, value, Word(result)});
    }
    int32_t HostRequest96(uint32_t type, int32_t inst, int16_t a, int16_t b, int16_t c, int16_t* result) override
    {
        return Record("HostRequest96", {type, inst, a, b, c, Word(result)});
    }
    int32_t HostRequest97(uint32_t type, int32_t inst, int16_t a, int16_t b, int16_t c, int16_t d,
        char* text) override
    {
        return Record("HostRequest97", {type, inst, a, b, c, d, Word(text)});
    }
    int32_t GetPageTableEntry(uint32_t type, int32_t inst, uint32_t a, int16_t b, int16_t c, int16_t d) override
    {
        return Record("GetPageTableEntry", {type, inst, a, b, c, d});
    }
    SFicTDMAutoElem** HostRequest73(uint32_t type, int32_t inst, int32_t value) override
    {
        Record("HostRequest73", {type, inst, value});
        return static_cast<SFicTDMAutoElem**>(g_script->pointerAnswer);
    }
    // Only the host error is acted on here; with the other kinds of throw the scripted pointer is
    // still returned.
    void* HostRequest74(uint32_t type, int32_t inst, int32_t value) override
    {
        Record("HostRequest74", {type, inst, value});
        if (g_script->operationThrows == EThrow::HostError)
            throw CDAEError(g_script->errorCode);
        return g_script->pointerAnswer;
    }
    // The base class still does the work, and its answer is the one returned.
    HostCallbackProc SetHostCallback(HostCallbackProc callback) override
    {
        Record("SetHostCallback", {Word(reinterpret_cast<const void*>(callback))});
        return CProcessGroup::SetHostCallback(callback);
    }

private:
    // Keeps the latest call only: name and arguments are overwritten each time, while the call
    // count grows.
    int32_t Record(const char* operation, std::initializer_list<int64_t> arguments)
    {
        ++g_script->calls;
        // At most size - 1 bytes are copied, so the last byte keeps the value the script came
        // with.
        std::strncpy(g_script->lastOperation, operation, sizeof g_script->lastOperation - 1);
        g_script->argumentCount = 0;
        // The script's array needs room for the longest list here, seven values, as in
        // GetControlNameOfLength.
        for (int64_t argument : arguments)
            g_script->arguments[g_script->argumentCount++] = argument;
        // Above zero when the operation ran between entering and leaving the critical section.
        g_script->depthAtLastCall = m_depth;
        return 0;
    }

    int32_t m_depth = 0;
};
} // namespace

// Supplies the factory that CProcessGroup declares and lets the script choose its outcome. The
// null and throwing cases leave before a CTestGroup exists, so the created count does not move.
CProcessGroup* CProcessGroup::CreateProcessGroup()
{
    switch (g_script->factory)
    {
    case EFactory::Null:
        return nullptr;
    case EFactory::ThrowHostError:
        throw CDAEError(g_script->errorCode);
    case EFactory::ThrowOther:
        throw std::runtime_error("factory failed");
    case EFactory::Product:
        return PlugInTest::NewTestProductGroup(*g_script);
    case EFactory::Group:
        break;
    }
    return new CTestGroup;
}

// The script is not copied. It must outlive its use, including the destruction of a group, which
// counts in whichever script is set at that moment.
TEST_BUNDLE_EXPORT void PlugInTestBundle_SetScript(STestGroupScript* script)
{
    g_script = script != nullptr ? script : &g_fallbackScript;
}

// Does nothing while no CTestGroup is alive.
TEST_BUNDLE_EXPORT void PlugInTestBundle_SetHostVersion(int32_t version)
{
    if (g_group != nullptr)
        g_group->SetHostVersion(version);
}

// The product's bundle as a host meets it: one folder with the module and its data folder, loaded
// with dlopen and driven only through its entry points and selector routines, with the engine's
// stand-ins of this process.

#include "PlugInLibrary/HostSide/CHostCallbackRecorder.h"
#include "PlugInLibrary/HostSide/CSelectorCaller.h"
#include "Platform/CoreFoundation/CFBundle.h"
#include "Platform/HostInterface/StandInFrameworks.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using PlugInTest::CHostCallbackRecorder;

// The folder comes from a macro that must expand to a string literal. Within one file such
// constants are initialised in order, so this one has to stand above kModule, which is built from
// it.
const std::string kBundleFolder = ORVAK_BUNDLE_DIR;
const std::string kModule = kBundleFolder + "/LumetraPro.so";
constexpr uint32_t kType = 0;                 // the effect type's plug-in id
constexpr uint32_t kStateChunk = 0x76656C6D;  // 'velm'

// These are function types, not pointer types, so the members below add the asterisk. Nothing
// compares them with the module's real signatures: the dlsym results are simply cast to them, and
// a change on the module's side has to be made here by hand.
typedef int32_t NewPlugInProc(CFBundleRef bundle);
typedef void ClosePlugInProc(void);

// The names the module's dynamic symbol table defines, read from its file.
std::set<std::string> DefinedDynamicSymbols(const std::string& path)
{
    // Read in one call: the sanitized module is about 100 MB, which a character iterator takes most of a
    // minute to copy.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    // Opening with ate puts the position at the end, so tellg gives the file's size. A file that
    // did not open gives an empty image.
    std::vector<char> image(file ? static_cast<size_t>(file.tellg()) : 0);
    file.seekg(0);
    file.read(image.data(), static_cast<std::streamsize>(image.size()));
    // A short or failed read drops the whole image, so the header check below returns an empty set
    // and no half-read table is parsed.
    if (!file)
        image.clear();
    std::set<std::string> names;
    if (image.size() < sizeof(Elf64_Ehdr))
        return names;
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    for (int i = 0; i < header.e_shnum; ++i)
    {
        // Headers are copied out with memcpy because their offsets in the byte vector need not
        // suit the alignment of the struct. Section i lies at e_shoff + i * e_shentsize, so with
        // 64-byte entries section 3 starts 192 bytes into the table.
        Elf64_Shdr section;
        std::memcpy(&section, image.data() + header.e_shoff + static_cast<size_t>(i) * header.e_shentsize, sizeof section);
        if (section.sh_type != SHT_DYNSYM)
            continue;
        // For a dynamic symbol section, sh_link is the index of the section that holds its names.
        Elf64_Shdr strings;
        std::memcpy(&strings, image.data() + header.e_shoff + static_cast<size_t>(section.sh_link) * header.e_shentsize,
                    sizeof strings);
        for (size_t offset = 0; offset + sizeof(Elf64_Sym) <= section.sh_size; offset += sizeof(Elf64_Sym))
        {
            Elf64_Sym symbol;
            std::memcpy(&symbol, image.data() + section.sh_offset + offset, sizeof symbol);
            const int binding = ELF64_ST_BIND(symbol.st_info);
            // Undefined entries are the module's imports, and local ones cannot be bound to from
            // outside. Weak definitions count as exports just as global ones do.
            if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK))
                continue;
            // st_name is an offset into the string table, where each name ends in a zero byte, so
            // the pointer converts straight to a string.
            names.insert(image.data() + strings.sh_offset + symbol.st_name);
        }
    }
    return names;
}

TEST(RTASBundle, IsOneFolderWithTheModuleAndItsDataFolder)
{
    EXPECT_TRUE(std::filesystem::is_regular_file(kModule));
    EXPECT_TRUE(std::filesystem::is_directory(kBundleFolder + "/LumetraPro data"));
    EXPECT_TRUE(std::filesystem::is_regular_file(kBundleFolder + "/LumetraPro data/Legal/notice.txt"));
}

TEST(RTASBundle, ExportsOnlyTheHostEntryPoints)
{
    const std::set<std::string> expected = {"NewMachOPlugIn", "CloseMachOPlugIn", "_PI_GetRoutineDescriptor",
                                            "CDSPDoHostCommand", "CDSPGetLoLong", "CDSPSendLoLong", "Dispatcher"};
    // Whole sets are compared, so an additional export fails the test just as a missing one does.
    // An unreadable module gives an empty set and fails too.
    EXPECT_EQ(DefinedDynamicSymbols(kModule), expected);
}

// One load of the module: its entry points, the plug-in opened on a bundle of the folder.
class CLoadedBundle
{
public:
    // A constructor cannot use gtest's fatal assertions, so a failed load is recorded with
    // ADD_FAILURE and leaves opened at -1. Each test therefore asserts that opened is 0 before its
    // first call, which also guarantees that m_lookup is not null.
    CLoadedBundle()
    {
        // RTLD_NOW makes an unresolved function fail here and not at its first call. RTLD_LOCAL
        // keeps the module's symbols from resolving references of libraries loaded later.
        m_module = dlopen(kModule.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_module == nullptr)
        {
            ADD_FAILURE() << dlerror();
            return;
        }
        m_new = reinterpret_cast<NewPlugInProc*>(dlsym(m_module, "NewMachOPlugIn"));
        m_close = reinterpret_cast<ClosePlugInProc*>(dlsym(m_module, "CloseMachOPlugIn"));
        // This symbol is a variable holding the lookup routine's address, not the routine itself,
        // so it takes one more dereference than the two entry points above.
        auto* descriptor = reinterpret_cast<PIRoutineLookup**>(dlsym(m_module, "_PI_GetRoutineDescriptor"));
        m_lookup = descriptor != nullptr ? *descriptor : nullptr;
        m_bundle = Platform::CoreFoundation::CreateBundle(kBundleFolder, "com.velmora.lumetrapro");
        if (m_new == nullptr || m_close == nullptr || m_lookup == nullptr)
            ADD_FAILURE() << "an entry point is missing";
        else
            opened = m_new(m_bundle);
    }
    ~CLoadedBundle() { Unload(); }
    CLoadedBundle(const CLoadedBundle&) = delete;
    CLoadedBundle& operator=(const CLoadedBundle&) = delete;

    // Closes the plug-in and unloads the module; true when it left the process.
    bool Unload()
    {
        // Covers both a module that never loaded and a second call, so the destructor may follow
        // an explicit Unload.
        if (m_module == nullptr)
            return true;
        // The order matters: m_close is code inside the module and must run before dlclose, and
        // the bundle is released only once the plug-in is closed. A plug-in that did not open is
        // not closed.
        if (opened == 0)
            m_close();
        opened = -1;
        CFRelease(m_bundle);
        const bool closed = dlclose(m_module) == 0;
        m_module = nullptr;
        // A successful dlclose only gives back one reference. RTLD_NOLOAD finds the module only if
        // it is still resident, so a null result shows that it really left.
        return closed && dlopen(kModule.c_str(), RTLD_NOW | RTLD_NOLOAD) == nullptr;
    }

    template <typename Prototype, typename... Arguments>
    int32_t Call(uint32_t selector, Arguments... arguments)
    {
        // The caller pairs the selector number with its prototype by hand, as in
        // PISelector14Routine with 14; the template does not tie the two together.
        return PlugInTest::CSelectorCaller(m_lookup).Call<Prototype>(selector, arguments...);
    }
    template <typename Prototype>
    Prototype* Get(uint32_t selector)
    {
        return PlugInTest::CSelectorCaller(m_lookup).Get<Prototype>(selector);
    }

    int32_t opened = -1;

private:
    void* m_module = nullptr;
    NewPlugInProc* m_new = nullptr;
    ClosePlugInProc* m_close = nullptr;
    PIRoutineLookup* m_lookup = nullptr;
    CFBundleRef m_bundle = nullptr;
};

class RTASBundleSession : public ::testing::Test
{
protected:
    Platform::HostInterface::CStandInDAE engine;
    Platform::HostInterface::CStandInDSI dsp;
    Platform::HostInterface::CStandInDSPManager manager;
    CHostCallbackRecorder host;
};

TEST_F(RTASBundleSession, DescribesTheProductAndItsControls)
{
    CLoadedBundle bundle;
    ASSERT_EQ(bundle.opened, 0);
    EXPECT_EQ(bundle.Call<PISelector14Routine>(14, &CHostCallbackRecorder::Callback), 0);
    int16_t types = 0;
    EXPECT_EQ(bundle.Call<PISelector22Routine>(22, &types), 0);
    EXPECT_EQ(types, 1);
    // The id starts at 7 so that reading back 0 proves the routine wrote it.
    uint32_t manufacturer = 0, product = 0, id = 7;
    EXPECT_EQ(bundle.Call<PISelector6Routine>(6, 1, &manufacturer, &product, &id), 0);
    EXPECT_EQ(manufacturer, 0x76656C6Du);
    EXPECT_EQ(product, 0x63353233u);
    EXPECT_EQ(id, kType);

    int32_t inst = 0;
    ASSERT_EQ(bundle.Call<PISelector19Routine>(19, kType, &inst), 0);
    int16_t controls = 0;
    EXPECT_EQ(bundle.Call<PISelector40Routine>(40, kType, inst, &controls), 0);
    EXPECT_EQ(controls, 27) << "bypass, 19 inputs, 7 outputs";
    char name[64] = {};
    EXPECT_EQ(bundle.Call<PISelector44Routine>(44, kType, inst, 1, name), 0);
    EXPECT_STREQ(name, "Bypass");
    // Control numbers start at 1: the bypass is 1, the 19 inputs are 2 to 20, and the first output
    // is therefore 21.
    EXPECT_EQ(bundle.Call<PISelector44Routine>(44, kType, inst, 21, name), 0);
    EXPECT_STREQ(name, "OUT:Position");
    int32_t chunks = 0;
    EXPECT_EQ(bundle.Call<PISelector62Routine>(62, kType, inst, &chunks), 0);
    bool listed = false;
    // Chunk indices also start at 1. The test looks for the state chunk at any position, so it
    // does not depend on the order of the list.
    for (int32_t i = 1; i <= chunks; ++i)
    {
        uint32_t chunk = 0;
        EXPECT_EQ(bundle.Call<PISelector63Routine>(63, kType, inst, i, &chunk), 0);
        listed = listed || chunk == kStateChunk;
    }
    EXPECT_TRUE(listed) << "the state chunk is among the instance's chunks";
    EXPECT_EQ(bundle.Call<PISelector20Routine>(20, kType, inst), 0);
}

TEST_F(RTASBundleSession, AStateSavedFromOneInstanceRestoresAnother)
{
    CLoadedBundle bundle;
    ASSERT_EQ(bundle.opened, 0);
    EXPECT_EQ(bundle.Call<PISelector14Routine>(14, &CHostCallbackRecorder::Callback), 0);
    int32_t first = 0, second = 0;
    ASSERT_EQ(bundle.Call<PISelector19Routine>(19, kType, &first), 0);
    ASSERT_EQ(bundle.Call<PISelector19Routine>(19, kType, &second), 0);

    // The host reports a value the plug-in sets back through selector 99, as the engine does.
    auto* update = bundle.Get<PISelector99Routine>(99);
    ASSERT_NE(update, nullptr);
    // The reply passes whatever value the token carries to control 2 of the first instance,
    // whichever instance sent the token. It must be set before selector 46 below triggers it.
    engine.SetSetValueReply([update, first](const SEngineToken& token) {
        EXPECT_EQ(update(kType, first, 2, token.payload.value), 0);
    });
    EXPECT_EQ(bundle.Call<PISelector46Routine>(46, kType, first, 2, 123456789), 0);
    // Taken away before the restore: a token sent for the second instance would otherwise be
    // written into the first.
    engine.SetSetValueReply(nullptr);
    int32_t value = 0;
    EXPECT_EQ(bundle.Call<PISelector45Routine>(45, kType, first, 2, &value), 0);
    EXPECT_EQ(value, 123456789);

    int32_t size = 0;
    ASSERT_EQ(bundle.Call<PISelector65Routine>(65, kType, first, kStateChunk, &size), 0);
    // The chunk must hold more than its header and one further byte, so a record without real
    // content fails here.
    ASSERT_GT(size, kFicPlugInChunkHeaderSize + 1);
    std::vector<uint8_t> record(static_cast<size_t>(size));
    auto* chunk = reinterpret_cast<SFicPlugInChunk*>(record.data());
    // The record carries its own total size, filled in from selector 65's answer before selector
    // 66 is asked to write the state.
    chunk->totalSize = size;
    ASSERT_EQ(bundle.Call<PISelector66Routine>(66, kType, first, kStateChunk, chunk), 0);
    EXPECT_EQ(record.back(), 0);

    // 9 is neither answer, so a comparison that leaves the byte alone cannot pass as equal or
    // different.
    uint8_t equal = 9;
    EXPECT_EQ(bundle.Call<PISelector128Routine>(128, kType, second, chunk, &equal), 0);
    EXPECT_EQ(equal, 0) << "the second instance still has its defaults";
    EXPECT_EQ(bundle.Call<PISelector67Routine>(67, kType, second, kStateChunk, chunk), 0);
    // The same record is compared again after the restore: the answer goes from 0 to 1 for the
    // second instance, and the first, where the state came from, must match it as well.
    EXPECT_EQ(bundle.Call<PISelector128Routine>(128, kType, second, chunk, &equal), 0);
    EXPECT_EQ(equal, 1);
    EXPECT_EQ(bundle.Call<PISelector128Routine>(128, kType, first, chunk, &equal), 0);
    EXPECT_EQ(equal, 1);

    EXPECT_EQ(bundle.Call<PISelector20Routine>(20, kType, first), 0);
    EXPECT_EQ(bundle.Call<PISelector20Routine>(20, kType, second), 0);
}

TEST_F(RTASBundleSession, LoadsClosesUnloadsAndLoadsAgain)
{
    // The second round is the point of the test: it loads a module that has already been closed
    // and unloaded once in this process, so state left behind by the first round would show up
    // here.
    for (int round = 0; round < 2; ++round)
    {
        CLoadedBundle bundle;
        ASSERT_EQ(bundle.opened, 0) << "round " << round;
        EXPECT_EQ(bundle.Call<PISelector14Routine>(14, &CHostCallbackRecorder::Callback), 0);
        int32_t inst = 0;
        ASSERT_EQ(bundle.Call<PISelector19Routine>(19, kType, &inst), 0) << "round " << round;
        int16_t controls = 0;
        EXPECT_EQ(bundle.Call<PISelector40Routine>(40, kType, inst, &controls), 0);
        EXPECT_EQ(controls, 27);
        // The instance is left open: closing the plug-in takes it down.
        EXPECT_TRUE(bundle.Unload()) << "round " << round;
    }
}
} // namespace

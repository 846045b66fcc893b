// A host session with a plug-in bundle whose group is built from the library's own classes, driven
// only through the bundle's entry points and selectors.

#include "PlugInLibrary/HostSide/CHostCallbackRecorder.h"
#include "PlugInLibrary/HostSide/CSelectorCaller.h"
#include "PlugInLibrary/HostSide/LoadedTestBundle.h"
#include "Platform/HostInterface/StandInFrameworks.h"
#include "PlugInLibrary/HostSide/FourCharCode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using Platform::HostInterface::CStandInDAE;
using PlugInTest::CHostCallbackRecorder;
using PlugInTest::EFactory;
using PlugInTest::STestGroupScript;

// Turns a token's two codes into text such as "SETV/CTCH", so that a failed comparison of the
// dispatch order can be read at once.
std::string TokenKind(const SEngineToken& token)
{
    // The high byte comes first: 0x53455456 gives 0x53, 0x45, 0x54, 0x56, which is "SETV".
    auto text = [](uint32_t code) {
        return std::string{char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
    };
    return text(token.type) + "/" + text(token.subtype);
}

class ProductGroupBundle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(bundle.module, nullptr);
        ASSERT_NE(bundle.platform, nullptr);
        script.factory = EFactory::Product;
        // The bundle gets a pointer, not a copy made here, so the factory must be chosen before
        // newPlugIn runs, and the tests read the counters from this same object afterwards.
        bundle.setScript(&script);
        engine = bundle.platform->createEngine();
        // mkdtemp overwrites the six X characters in place, which is why the pattern is a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/orvak-product-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_bundleRef = Platform::CoreFoundation::CreateBundle(m_folder, "com.example.product");
        // Counted before newPlugIn, so OpenMaps() leaves out maps that were open before this test.
        m_maps = bundle.platform->countOpenResourceMaps();
        ASSERT_EQ(bundle.newPlugIn(m_bundleRef), 0);
        ASSERT_EQ(script.created, 1);
    }
    void TearDown() override
    {
        // The group closes first, while the script, the engine and the bundle reference it may use
        // still exist. A test may have closed it already, so a repeated close has to be harmless.
        bundle.closePlugIn();
        bundle.setScript(nullptr);
        bundle.platform->destroyEngine();
        CFRelease(m_bundleRef);
        std::filesystem::remove_all(m_folder);
    }

    // The caller names the prototype and the arguments are deduced. Selector number and prototype
    // are given separately and must belong together, as in PISelector7Routine with 7.
    template <typename Prototype, typename... Arguments>
    int32_t Call(uint32_t selector, Arguments... arguments)
    {
        return caller.Call<Prototype>(selector, arguments...);
    }
    [[nodiscard]] int OpenMaps() const { return bundle.platform->countOpenResourceMaps() - m_maps; }

    const PlugInTest::SLoadedTestBundle& bundle = PlugInTest::LoadedTestBundle();
    // Built from bundle.lookup, so it must stay declared after bundle: members are initialised in
    // the order of their declaration.
    PlugInTest::CSelectorCaller caller{bundle.lookup};
    STestGroupScript script;
    CStandInDAE* engine = nullptr;
    CHostCallbackRecorder host;

private:
    std::string m_folder;
    CFBundleRef m_bundleRef = nullptr;
    int m_maps = 0;
};
} // namespace

TEST_F(ProductGroupBundle, AnInstanceFromCreationToClose)
{
    EXPECT_EQ(Call<PISelector14Routine>(14, &CHostCallbackRecorder::Callback), 0);
    EXPECT_EQ(Call<PISelector7Routine>(7, 48000), 0);
    SFicTimeCodeInfo timeCode{3, 1000};
    EXPECT_EQ(Call<PISelector111Routine>(111, &timeCode), 0);

    int16_t types = 0;
    EXPECT_EQ(Call<PISelector22Routine>(22, &types), 0);
    EXPECT_EQ(types, 2) << "the disabled type is not offered";
    const struct
    {
        // Type indexes count from 1, not from 0.
        int32_t index;
        uint32_t id;
        const char* name;
    } offered[] = {{1, PlugInTest::FourCharCode("ster"), "Stereo"}, {2, PlugInTest::FourCharCode("mono"), "Mono"}};
    for (const auto& type : offered)
    {
        uint32_t manufacturer = 0, product = 0, id = 0;
        EXPECT_EQ(Call<PISelector6Routine>(6, type.index, &manufacturer, &product, &id), 0);
        EXPECT_EQ(manufacturer, PlugInTest::FourCharCode("Tstm"));
        EXPECT_EQ(product, PlugInTest::FourCharCode("Grp1"));
        EXPECT_EQ(id, type.id);
        char name[64] = {};
        EXPECT_EQ(Call<PISelector5Routine>(5, id, 0, name), 0) << "the type ID names the type";
        // The name comes back as a Pascal string: name[0] holds the length and the text starts at
        // name + 1. "Stereo" is a 6 followed by six characters.
        EXPECT_EQ(std::string(name + 1, name[0]), type.name);
    }
    char groupName[64] = {};
    EXPECT_EQ(Call<PISelector5Routine>(5, PlugInTest::FourCharCode("????"), 0, groupName), 0);
    EXPECT_EQ(std::string(groupName + 1, groupName[0]), "Test Product");

    int32_t inst = 0;
    ASSERT_EQ(Call<PISelector19Routine>(19, PlugInTest::FourCharCode("ster"), &inst), 0);
    EXPECT_EQ(inst, 1);
    EXPECT_EQ(OpenMaps(), 1) << "the bundle's map is open while the instance lives";
    EXPECT_NE(bundle.platform->engineServer(), 0);
    EXPECT_NE(bundle.platform->engineObject(), 0);

    int16_t controls = 0;
    EXPECT_EQ(Call<PISelector40Routine>(40, PlugInTest::FourCharCode("ster"), inst, &controls), 0);
    EXPECT_EQ(controls, 3);
    int32_t value = 0;
    EXPECT_EQ(Call<PISelector45Routine>(45, PlugInTest::FourCharCode("ster"), inst, 2, &value), 0);
    // The start value must differ from 12345, or reading 12345 further down would not show that
    // anything was set.
    EXPECT_NE(value, 12345);

    // The host answers a value the plug-in sets by reporting it back through selector 99.
    auto* update = caller.Get<PISelector99Routine>(99);
    ASSERT_NE(update, nullptr);
    // The reply captures the routine and the instance number by value and passes the token's value
    // on unchanged. It has to be in place before selector 46 is called, because the new value is
    // confirmed through it.
    engine->SetSetValueReply(
        [update, inst](const SEngineToken& token) { EXPECT_EQ(update(PlugInTest::FourCharCode("ster"), inst, 2, token.payload.value), 0); });
    EXPECT_EQ(Call<PISelector46Routine>(46, PlugInTest::FourCharCode("ster"), inst, 2, 12345), 0);
    // Taken away before the instance closes, so that no later token is reported to an instance
    // that is gone.
    engine->SetSetValueReply(nullptr);
    std::vector<std::string> kinds;
    for (const SEngineToken& token : engine->GetDispatchedTokens())
        kinds.push_back(TokenKind(token));
    // Compares order and number: exactly these five tokens, with SETV/CTCH at both ends.
    EXPECT_EQ(kinds, (std::vector<std::string>{"SETV/CTCH", "SETV/GIAC", "SETV/CAVL", "CURV/CAVL", "SETV/CTCH"}));
    EXPECT_EQ(Call<PISelector45Routine>(45, PlugInTest::FourCharCode("ster"), inst, 2, &value), 0);
    EXPECT_EQ(value, 12345);

    EXPECT_EQ(Call<PISelector20Routine>(20, PlugInTest::FourCharCode("ster"), inst), 0);
    EXPECT_EQ(script.processesDeleted, 1);
    EXPECT_EQ(OpenMaps(), 0);
    EXPECT_EQ(bundle.platform->engineServer(), 0);
    // The instance number is no longer valid after the first close, so closing again is an error
    // and not a second deletion.
    EXPECT_EQ(Call<PISelector20Routine>(20, PlugInTest::FourCharCode("ster"), inst), -7126);
    // This instance is closed as well, yet the answer is -7125 and not -7126: the type is checked
    // before the instance.
    EXPECT_EQ(Call<PISelector40Routine>(40, 9u, inst, &controls), -7125) << "no such type";

    bundle.closePlugIn();
    // Three types end although only two were offered, so the disabled one is terminated too.
    EXPECT_EQ(script.typesTerminated, 3);
    EXPECT_EQ(script.destroyed, 1);
    EXPECT_FALSE(bundle.platform->isEngineLoaded());
    EXPECT_EQ(engine->CountLiveHandles(), 0) << "section, server and object are all gone";
}

TEST_F(ProductGroupBundle, AFailedFirstInstanceLeavesNothingOpen)
{
    // The script makes instance creation fail with this code, which must reach the caller
    // unchanged. The services opened for the first instance have to be closed again on that path.
    script.createAnswer = -7777;
    int32_t inst = 0;
    EXPECT_EQ(Call<PISelector19Routine>(19, PlugInTest::FourCharCode("mono"), &inst), -7777);
    EXPECT_EQ(OpenMaps(), 0);
    EXPECT_EQ(bundle.platform->engineServer(), 0);
    EXPECT_EQ(bundle.platform->engineObject(), 0);

    // Instances that close while others live keep the services open until the last.
    script.createAnswer = 0;
    int32_t first = 0, second = 0;
    ASSERT_EQ(Call<PISelector19Routine>(19, PlugInTest::FourCharCode("mono"), &first), 0);
    ASSERT_EQ(Call<PISelector19Routine>(19, PlugInTest::FourCharCode("mono"), &second), 0);
    // The second live instance gets number 2, so the failed attempt above used up no number.
    EXPECT_EQ(second, 2);
    script.createAnswer = -7777;
    EXPECT_EQ(Call<PISelector19Routine>(19, PlugInTest::FourCharCode("mono"), &inst), -7777);
    EXPECT_EQ(OpenMaps(), 1) << "a failure with instances alive closes nothing";
    EXPECT_EQ(Call<PISelector20Routine>(20, PlugInTest::FourCharCode("mono"), first), 0);
    // One instance is left, so the server stays. Only closing the second one ends it.
    EXPECT_NE(bundle.platform->engineServer(), 0);
    EXPECT_EQ(Call<PISelector20Routine>(20, PlugInTest::FourCharCode("mono"), second), 0);
    EXPECT_EQ(OpenMaps(), 0);
}

TEST_F(ProductGroupBundle, ClosingWithInstancesOpenClosesTheirMapAndServices)
{
    int32_t inst = 0;
    ASSERT_EQ(Call<PISelector19Routine>(19, PlugInTest::FourCharCode("ster"), &inst), 0);
    ASSERT_EQ(OpenMaps(), 1);
    // Selector 20 is never called here: closing the plug-in itself has to delete the open instance
    // and then release what it held.
    bundle.closePlugIn();
    EXPECT_EQ(script.processesDeleted, 1);
    EXPECT_EQ(OpenMaps(), 0);
    EXPECT_EQ(bundle.platform->engineServer(), 0);
    EXPECT_EQ(engine->CountLiveHandles(), 0);
}

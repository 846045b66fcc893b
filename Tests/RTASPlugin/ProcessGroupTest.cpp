// The product's process group: its identity, names and the effect types the channel layout of its
// process description calls for.

#include "RTASPlugin/RTASTestSupport.h"

#include "Orvak/Audio/DSP/CProcessInfo.h"
#include "Orvak/DataModel/Objects/CProductInfo.h"
#include "PlugInLibrary/Effect/CEffectType.h"
#include "PlugInLibrary/LibraryState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using Orvak::Audio::DSP::CInputInfo;
using Orvak::Audio::DSP::COutputInfo;
using Orvak::Audio::DSP::CProcessInfo;
using Orvak::DataModel::Objects::CProductInfo;
using OrvakExt::RTASPlugin::BuildPlugInNames;
using OrvakExt::RTASPlugin::CRTASProcessGroup;

// A factory that makes nothing. These tests look only at the group and its types and create no
// process.
CProcess* NoInstance()
{
    return nullptr;
}

// A group over a description with the channel counts, its types created as the host library does.
class GroupOfLayout
{
public:
    // The member order matters here: the process description takes pointers into both vectors and
    // the group takes both descriptions, so each must exist before the next is built.
    GroupOfLayout(int inputs, int outputs, bool mono)
        : m_inputs(static_cast<size_t>(inputs)), m_outputs(static_cast<size_t>(outputs)),
          m_process(inputs, outputs, m_inputs.data(), m_outputs.data()),
          m_group(new CRTASProcessGroup(RTASTest::kProduct, &NoInstance, m_product, m_process, 1))
    {
        // The mono variant has to be set before Initialize, because that is where the types are
        // made.
        m_group->SetUsesMonoVariant(mono);
        // EXPECT and not ASSERT, since ASSERT returns from the function and does not compile in a
        // constructor.
        EXPECT_EQ(m_group->Initialize(), 0);
    }
    ~GroupOfLayout() { m_group->Release(); }
    // A copy would share the group pointer and release it twice.
    GroupOfLayout(const GroupOfLayout&) = delete;
    GroupOfLayout& operator=(const GroupOfLayout&) = delete;

    [[nodiscard]] int CountTypes() const { return static_cast<int>(m_group->GetProcessTypes().size()); }
    // Counts from 1, so Type(1) is element 0. An index out of range or a type of another class
    // throws.
    [[nodiscard]] CEffectType& Type(int index) const
    {
        return dynamic_cast<CEffectType&>(*m_group->GetProcessTypes().at(static_cast<size_t>(index - 1)));
    }

private:
    CProductInfo m_product{"Velmora's Lumetra Pro", "1.0", "", ""};
    std::vector<CInputInfo> m_inputs;
    std::vector<COutputInfo> m_outputs;
    CProcessInfo m_process;
    CRTASProcessGroup* m_group;
};

// The group's types are made as it initialises, with the host's engine in place.
using RTASProcessGroup = RTASTest::HostFixture;

TEST_F(RTASProcessGroup, StemFormatsFollowTheChannelCounts)
{
    // The codes are not simply the count less one: four channels give 3, but five give 5, seven
    // give 8 and eight give 10. Nine have no code and give -1. A side without channels is expected
    // to get 1, the same as two channels. Each side is worked out by its own count, as one in and
    // two out shows with 0 and 1.
    const struct
    {
        int inputs;
        int outputs;
        int32_t inputCode;
        int32_t outputCode;
    } cases[] = {
        {1, 1, 0, 0}, {2, 2, 1, 1}, {3, 3, 2, 2}, {4, 4, 3, 3}, {5, 5, 5, 5}, {6, 6, 6, 6}, {7, 7, 8, 8},
        {8, 8, 10, 10}, {9, 9, -1, -1}, {2, 0, 1, 1}, {0, 2, 1, 1}, {0, 0, 1, 1}, {1, 2, 0, 1},
    };
    for (const auto& c : cases)
    {
        GroupOfLayout layout(c.inputs, c.outputs, false);
        ASSERT_EQ(layout.CountTypes(), 1) << c.inputs << "/" << c.outputs;
        EXPECT_EQ(layout.Type(1).GetInputCode(), c.inputCode) << c.inputs << "/" << c.outputs;
        EXPECT_EQ(layout.Type(1).GetOutputCode(), c.outputCode) << c.inputs << "/" << c.outputs;
    }
}

TEST_F(RTASProcessGroup, TheMonoVariantAddsAMonoTypeUnlessTheLayoutIsMono)
{
    GroupOfLayout stereo(2, 2, true);
    ASSERT_EQ(stereo.CountTypes(), 2);
    // Plug-in ids count from 0, so the second type has id 1.
    EXPECT_EQ(stereo.Type(2).GetPlugInID(), 1u);
    EXPECT_EQ(stereo.Type(2).GetInputCode(), 0);
    EXPECT_EQ(stereo.Type(2).GetOutputCode(), 0);
    // With one channel each way the added type would only repeat the first.
    GroupOfLayout mono(1, 1, true);
    EXPECT_EQ(mono.CountTypes(), 1);
}

TEST_F(RTASProcessGroup, TheTypeCarriesTheProductsIdentity)
{
    GroupOfLayout layout(2, 0, false);
    CEffectType& type = layout.Type(1);
    EXPECT_EQ(type.GetPlugInID(), 0u);
    EXPECT_EQ(type.GetProductID(), RTASTest::kProduct);
    EXPECT_EQ(type.GetKind(), 3);
    int32_t value = 0;
    EXPECT_EQ(type.GetProperty(32, &value), 0);
    EXPECT_EQ(value, 6);
    for (const int32_t feature : {8, 48, 55, 60})
    {
        // Cleared each time, so that an answer left from the last feature cannot pass for this
        // one.
        value = 0;
        type.GetProperty(feature, &value);
        EXPECT_EQ(value, 1) << feature;
    }
    unsigned char name[64] = {};
    EXPECT_EQ(type.GetTypeName(31, name), 0);
    // The name is a Pascal string: its first byte holds the length, 21 here, and the text follows
    // without need of a terminator.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name) + 1, name[0]), "Velmora's Lumetra Pro");
}

TEST(RTASPlugInNames, AreShortenedForEachField)
{
    // Three names go from long to short, one to a line, and the last has eight characters in all
    // three cases. A stem format takes room from the product: "QVLmtrPr" shrinks to "QVLP" to make
    // way for "(St)". Where "RTAS" is taken out, the spaces on both sides of it stay, hence the
    // two in "Lumetra  (Mono)".
    const struct
    {
        const char* product;
        const char* names;
    } cases[] = {
        {"Velmora's Lumetra Pro", "Velmora's Lumetra Pro\nQV Lumetra Pro\nQVLmtrPr"},
        // The stem format is shortened in the long name only; "RTAS" leaves the short names only.
        {"Velmora's Lumetra Pro (Stereo)", "Velmora's Lumetra Pro S\nQVLmtrPr(Stereo)\nQVLP(St)"},
        {"Lumetra RTAS (Mono)", "Lumetra RTAS M\nLumetra  (Mono)\nLmtr(Mn)"},
    };
    for (const auto& c : cases)
    {
        const CProductInfo product(c.product, "1.0", "", "");
        EXPECT_EQ(std::string(BuildPlugInNames(product).GetString()), c.names) << c.product;
    }
}

TEST_F(RTASProcessGroup, TheManufacturerAndVersionAreTheProducts)
{
    CProductInfo product("Velmora's Lumetra Pro", "1.0", "", "");
    CProcessInfo process(2, 0, nullptr, nullptr);
    // The factory's result is cast down to the concrete class; a group of another class would give
    // null and stop the test here.
    auto* group = dynamic_cast<CRTASProcessGroup*>(OrvakExt::RTASPlugin::CreateRTASProcessGroup(
        RTASTest::kProduct, &NoInstance, product, process, 1, false));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetManufacturerID(), 0x76656C6Du);
    EXPECT_EQ(group->GetVersion(), 1);
    char name[64] = {};
    EXPECT_EQ(group->GetManufacturerName(31, name), 0);
    EXPECT_EQ(std::string(name + 1, static_cast<unsigned char>(name[0])), "Velmora Audio");
    // "Velmora Audio" has 13 characters and does not fit in 5, so the short form is returned and
    // not a cut one.
    EXPECT_EQ(group->GetManufacturerName(5, name), 0);
    EXPECT_EQ(std::string(name + 1, static_cast<unsigned char>(name[0])), "VLR");
    // No wrapper owns this group, so the test gives it back itself.
    group->Release();
}
} // namespace

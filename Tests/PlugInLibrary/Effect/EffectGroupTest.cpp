/*
 * Exercises an effect group through the calls a host makes: names and ids, type properties, the
 * search for a type by channel counts, chunks, MIDI node ids, and the creation and deletion of
 * instances. The calls return 0 or a negative code and hand results back through pointers, so
 * several tests preset the result to see whether it was touched. Instances are addressed by type
 * id plus instance number. The fixture supplies the group with a stereo and a mono type, and some
 * tests build further groups or types of their own.
 */
#include "PlugInLibrary/CAdaptorPlugIn.h"
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CPlugInView.h"
#include "PlugInLibrary/DSPCardAccess.h"
#include "PlugInLibrary/Effect/EffectTestSupport.h"
#include "PlugInLibrary/HostSide/FourCharCode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
using EffectTest::kManufacturer;
using EffectTest::kMonoType;
using EffectTest::kProduct;
using EffectTest::kStereoType;
using EffectTest::PText;
using PlugInTest::FourCharCode;

// Fills the three words the search looks at: manufacturer in 8, product in 9, type in 10. The
// product is the group's own, so a mismatch can come from the other two.
SFicPlugInSpec Spec(uint32_t manufacturer, uint32_t plugIn)
{
    SFicPlugInSpec spec{};
    spec.words[8] = static_cast<int32_t>(manufacturer);
    spec.words[9] = static_cast<int32_t>(kProduct);
    spec.words[10] = static_cast<int32_t>(plugIn);
    return spec;
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class EffectGroup : public EffectTest::EffectFixture
{
};

// An effect the engine does not render.
class CPlainEffect final : public CEffectProcess
{
public:
    CPlugInView* CreateView() override { return new CPlugInView; }
};

// Has the signature SetProcessFactory takes. The type passed in isn't needed.
CProcess* MakePlainEffect(CEffectType*)
{
    return new CPlainEffect;
}
} // namespace

TEST_F(EffectGroup, AnswersItsNamesIdsVersionAndCode)
{
    // The longest name that fits the limit is chosen, not a cut one: "Velmora Audio" has 13
    // characters, so a limit of 12 gives "VLR". When even the shortest is too long, the answer is
    // an empty name and still 0.
    struct
    {
        int32_t maxLength;
        const char* manufacturer;
        const char* plugIn;
    } const cases[] = {
        {31, "Velmora Audio", "Velmora Test Effect"},
        {12, "VLR", "Test Effect"},
        {3, "VLR", "Tst"},
        {0, "", ""},
    };
    for (const auto& c : cases)
    {
        unsigned char name[256] = {};
        EXPECT_EQ(group->GetManufacturerName(c.maxLength, reinterpret_cast<char*>(name)), 0);
        EXPECT_EQ(PText(name), c.manufacturer) << c.maxLength;
        EXPECT_EQ(group->GetName(c.maxLength, reinterpret_cast<char*>(name)), 0);
        EXPECT_EQ(PText(name), c.plugIn) << c.maxLength;
    }
    EXPECT_EQ(group->SpareOperation1(), 1) << "the version";
    EXPECT_EQ(group->SpareOperation2(), 3) << "the group code";

    uint32_t ids[3] = {};
    // Types are counted from 1, and the group has two, so index 0, 3 and -1 are refused below.
    EXPECT_EQ(group->GetProcessTypeIDs(2, &ids[0], &ids[1], &ids[2]), 0);
    EXPECT_EQ(ids[0], kManufacturer);
    EXPECT_EQ(ids[1], kProduct);
    EXPECT_EQ(ids[2], kMonoType);
    for (int32_t index : {0, 3, -1})
        EXPECT_EQ(group->GetProcessTypeIDs(index, &ids[0], &ids[1], &ids[2]), -77) << index;

    unsigned char typeName[256] = {};
    // An id that no type has falls back to the group's own names. "Velmora Test Effect" needs 19
    // characters, so the 11 of "Test Effect" fit best.
    EXPECT_EQ(group->GetProcessTypeName(FourCharCode("????"), 1, reinterpret_cast<char*>(typeName)), 0);
    EXPECT_EQ(PText(typeName), "Test Effect") << "the best fit for 15 characters";
    // A known type answers with its own name, which at 16 characters isn't held to the limit of
    // 15.
    EXPECT_EQ(group->GetProcessTypeName(kMonoType, 1, reinterpret_cast<char*>(typeName)), 0);
    EXPECT_EQ(PText(typeName), "Test Effect Mono");
}

TEST_F(EffectGroup, FolderPathUsesTheVersionsLowByteAndIsCut)
{
    // 257 is 0x101, whose low byte is 1, so both versions lead to the same folder.
    for (int32_t version : {1, 257})
    {
        auto* other = new EffectTest::CTestEffectGroup;
        other->SetPlugInNameAndVersion("Velmora Test Effect", version);
        char path[256] = {};
        other->GetPlugInFolderPath(path);
        EXPECT_STREQ(path, "Plug-Ins/Velmora Audio/Velmora Test Effect/1") << version;
        other->Release();
    }
    auto* longNames = new EffectTest::CTestEffectGroup;
    const std::string longName(200, 'n');
    longNames->SetManufacturerNameAndID(longName.c_str(), kManufacturer);
    longNames->SetPlugInNameAndVersion(longName.c_str(), 1);
    char path[300];
    // The fill makes a write past the 256 bytes of path and terminator visible at index 256.
    std::memset(path, 'x', sizeof path);
    longNames->GetPlugInFolderPath(path);
    EXPECT_EQ(std::strlen(path), 255u);
    EXPECT_EQ(path[256], 'x') << "nothing past the terminator";
    // The manufacturer name is cut to 127 characters. With the 9 of "Plug-Ins/" and a slash that
    // makes 137, which leaves 118 of the 255 for the rest.
    EXPECT_EQ(std::string(path).substr(0, 9 + 127 + 1), "Plug-Ins/" + std::string(127, 'n') + "/");
    longNames->Release();
}

TEST_F(EffectGroup, TypePropertiesFromGroupAndType)
{
    // For key 28 the value is question and answer at once: it goes in as a code and comes back as
    // the number for that code, or as 0 for a code that isn't known, such as the 5 below.
    int32_t value = static_cast<int32_t>(FourCharCode("midi"));
    EXPECT_EQ(group->HostRequest93(kStereoType, 28, &value), 0);
    EXPECT_EQ(value, 2);
    value = 5;
    EXPECT_EQ(group->HostRequest93(kStereoType, 28, &value), 0);
    EXPECT_EQ(value, 0);

    // Key 5: the side-chain input port, only with the feature.
    EXPECT_EQ(group->HostRequest93(kStereoType, 5, &value), 0);
    EXPECT_EQ(value, 0);
    group->stereo->AddFeature(5);
    EXPECT_EQ(group->HostRequest93(kStereoType, 5, &value), 0);
    EXPECT_EQ(value, 3) << "two inputs, then the side chain";

    // Some features bring others along: 41 also turns on 30 and 38, while 29 and 7 turn on just
    // themselves.
    struct
    {
        int32_t feature;
        std::vector<int32_t> added;
    } const features[] = {{41, {41, 30, 38}}, {29, {29}}, {7, {7}}};
    for (const auto& f : features)
    {
        // A new type for each row, so that no feature of the row before is still set.
        CEffectTypeRTAS type(0, kProduct, 0);
        type.AddFeature(f.feature);
        for (int32_t key : f.added)
        {
            EXPECT_EQ(type.GetProperty(key, &value), 0);
            EXPECT_EQ(value, 1) << f.feature << " adds " << key;
        }
        // Key 38 tells the rows apart: 1 after feature 41, 0 after the other two.
        EXPECT_EQ(type.GetProperty(38, &value), 0);
        EXPECT_EQ(value, f.feature == 41 ? 1 : 0);
    }
    // An unknown type is refused before the key matters; key 7 is one that types do answer.
    EXPECT_EQ(group->HostRequest93(FourCharCode("nope"), 7, &value), -7125);
}

TEST_F(EffectGroup, CardSettingByKindAndCards)
{
    CEffectType kindZero(7, kProduct, 0, 0);
    CEffectTypeRTAS rtas(8, kProduct, 0);
    // Sets the first of the type's settings, the one read back under key 32 below.
    rtas.SetCardSetting(6);
    int32_t value = 0;
    EXPECT_EQ(rtas.GetProperty(32, &value), 0);
    EXPECT_EQ(value, 6) << "the first setting for a kind other than 0";

    // Kind 0 chooses by the cards present; the settings keep their constructed 1 except where the
    // test makes them tell apart. Only the first setting has a setter, so the answers read 1 unless
    // no card matches, when the value stays as it was.
    value = 99;
    EXPECT_EQ(kindZero.GetProperty(32, &value), 0);
    EXPECT_EQ(value, 99) << "no card: nothing chosen";
    // The type object is the same as before, so the changed answer shows that the cards are looked
    // up when the property is asked for.
    dsi.AddDSP(dsi.AddCard(21));
    EXPECT_EQ(kindZero.GetProperty(32, &value), 0);
    EXPECT_EQ(value, 1) << "card 21: the third setting";
}

TEST_F(EffectGroup, FindCompatibleType)
{
    // The search writes its result over word 10 of the spec. It may do so even when it fails:
    // asked for one input and two outputs from the stereo type, it answers -7055 and leaves the
    // mono id there. An unknown type or a foreign manufacturer is turned down earlier, with the
    // word unchanged.
    struct
    {
        const char* what;
        uint32_t manufacturer;
        uint32_t plugIn;
        int32_t inputs;
        int32_t outputs;
        int32_t answer;
        uint32_t plugInAfter;
    } const cases[] = {
        {"mono asked of the stereo type", kManufacturer, kStereoType, 1, 1, 0, kMonoType},
        {"stereo asked of the mono type", kManufacturer, kMonoType, 2, 2, 0, kStereoType},
        {"three inputs: no search", kManufacturer, kMonoType, 3, 2, 0, kMonoType},
        {"unknown type", kManufacturer, 9, 1, 1, -7055, 9},
        {"another manufacturer", FourCharCode("othr"), kStereoType, 1, 1, -7055, kStereoType},
        {"kind from outputs, counts from the type", kManufacturer, kMonoType, -3, 3, 0, kMonoType},
        {"no type of the kind: the last visited", kManufacturer, kStereoType, -3, 1, -7055, kMonoType},
        {"one in, two out: none", kManufacturer, kStereoType, 1, 2, -7055, kMonoType},
    };
    for (const auto& c : cases)
    {
        // Built anew for each row, because the call changes it.
        SFicPlugInSpec spec = Spec(c.manufacturer, c.plugIn);
        EXPECT_EQ(group->FindCompatibleType(&spec, c.inputs, c.outputs), c.answer) << c.what;
        EXPECT_EQ(static_cast<uint32_t>(spec.words[10]), c.plugInAfter) << c.what;
    }
}

TEST_F(EffectGroup, ChunksAreStampedAndForeignOnesRefused)
{
    const int32_t inst = Create();
    // The header fields get wrong values first, so that the right ones afterwards can only come
    // from the group.
    auto record = ChunkRecord(200, FourCharCode("elck"));
    SFicPlugInChunk* chunk = AsChunk(record);
    chunk->version = 0;
    chunk->manufacturerId = 0;
    chunk->productId = 0;
    chunk->plugInId = 77;
    chunk->name[0] = 9;
    // Instance numbers count within a type: the number of the stereo instance means nothing to the
    // mono type.
    EXPECT_EQ(group->GetChunk(kMonoType, inst, FourCharCode("elck"), chunk), -7126) << "no mono instance";
    EXPECT_EQ(group->GetChunk(kStereoType, inst, FourCharCode("elck"), chunk), 0);
    EXPECT_EQ(chunk->version, 1);
    EXPECT_EQ(static_cast<uint32_t>(chunk->manufacturerId), kManufacturer);
    EXPECT_EQ(static_cast<uint32_t>(chunk->productId), kProduct);
    EXPECT_EQ(static_cast<uint32_t>(chunk->plugInId), kStereoType);
    EXPECT_EQ(static_cast<uint32_t>(chunk->chunkId), FourCharCode("elck"));
    EXPECT_EQ(chunk->name[0], 0);

    // A 9 is neither of the two answers a comparison gives, so finding it again proves that
    // nothing was written.
    uint8_t equal = 9;
    auto foreign = ChunkRecord(60, FourCharCode("elck"));
    AsChunk(foreign)->manufacturerId = static_cast<int32_t>(FourCharCode("othr"));
    EXPECT_EQ(group->SetChunk(kStereoType, inst, FourCharCode("elck"), AsChunk(foreign)), -7157);
    EXPECT_EQ(group->CompareChunk(kStereoType, inst, AsChunk(foreign), &equal), -7157);
    EXPECT_EQ(equal, 9) << "refused before the process";
    auto otherProduct = ChunkRecord(60, FourCharCode("elck"));
    AsChunk(otherProduct)->productId = static_cast<int32_t>(FourCharCode("c999"));
    EXPECT_EQ(group->SetChunk(kStereoType, inst, FourCharCode("elck"), AsChunk(otherProduct)), -7157);
    EXPECT_EQ(group->CompareChunk(kStereoType, inst, AsChunk(otherProduct), &equal), -7157);
    EXPECT_EQ(equal, 9);
}

TEST_F(EffectGroup, MIDINodeIdsTakeTheFirstFreeFromTheStart)
{
    // The argument carries the wanted id in and the granted one out. If the wanted id is held, the
    // next free one above it is given: 5 and 6 are held, so asking for 5 again yields 7.
    int32_t id = 5;
    group->AcquireMIDINodeID(&id);
    EXPECT_EQ(id, 5);
    id = 6;
    group->AcquireMIDINodeID(&id);
    EXPECT_EQ(id, 6);
    id = 5;
    group->AcquireMIDINodeID(&id);
    EXPECT_EQ(id, 7);
    // Ids start at 1, so a wish for 0 gets 1.
    id = 0;
    group->AcquireMIDINodeID(&id);
    EXPECT_EQ(id, 1);
    group->ReleaseMIDINodeID(6);
    id = 5;
    group->AcquireMIDINodeID(&id);
    EXPECT_EQ(id, 6) << "a released id comes back";
    // An id from a saved project may sit at the top of the range: the search goes on from 1.
    id = INT32_MAX;
    group->AcquireMIDINodeID(&id);
    EXPECT_EQ(id, INT32_MAX);
    id = INT32_MAX;
    // The top id is held now and can't be counted up without overflow. The search restarts at 1,
    // which is held since the request for 0, and ends at 2.
    group->AcquireMIDINodeID(&id);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(CProcessGroupInterface::GetHostVersion(), 0) << "guarded calls are off";
}

TEST_F(EffectGroup, RTASTypeJoinsTheNewInstanceToTheEngine)
{
    // Its address serves as the handle; the test just compares it.
    int engine = 0;
    group->SetEngineHandle(&engine);
    const int32_t inst = Create();
    CAdaptorPlugIn* plugIn = Effect(inst).GetPlugIn();
    ASSERT_NE(plugIn, nullptr);
    const SPIPlugInDescriptor* info = plugIn->GetInfo();
    EXPECT_EQ(static_cast<uint32_t>(info->words[0]), kManufacturer);
    EXPECT_EQ(static_cast<uint32_t>(info->words[1]), kProduct);
    EXPECT_EQ(static_cast<uint32_t>(info->words[2]), kStereoType);
    EXPECT_EQ(info->pointers[0], &engine);
    // The instance number travels in a pointer-sized field, hence the cast back to an integer.
    EXPECT_EQ(reinterpret_cast<intptr_t>(info->pointers[1]), inst);

    struct
    {
        EffectTest::SEffectSetup::EAdaptor adaptor;
        int32_t answer;
    } const failures[] = {
        {EffectTest::SEffectSetup::EAdaptor::None, -9006},
        {EffectTest::SEffectSetup::EAdaptor::ThrowsLong, -7777},
    };
    // Both failures strike after the instance exists, so the group has to take it out again: a
    // missing adaptor gives -9006, and a thrown number comes back as the answer itself.
    for (const auto& f : failures)
    {
        EffectTest::CTestEffectGroup::setup.adaptor = f.adaptor;
        int32_t failed = 0;
        EffectTest::CTestEffect::prepared = 0;
        EXPECT_EQ(group->CreateProcess(kStereoType, &failed), f.answer);
        EXPECT_EQ(group->GetProcessType(kStereoType).GetNumProcesses(), 1) << "the refused instance is gone";
        // The instance about to be removed was still told once, just as in a normal deletion.
        EXPECT_EQ(EffectTest::CTestEffect::prepared, 1);
    }
    EffectTest::CTestEffect::prepared = 0;
    EXPECT_EQ(group->DeleteProcess(kStereoType, inst), 0);
    EXPECT_EQ(EffectTest::CTestEffect::prepared, 1) << "told before it goes";
    EXPECT_EQ(group->DeleteProcess(kStereoType, inst), -7126);

    // This type is made for the engine, but its factory delivers an effect that isn't. Creation
    // must fail with -77 and leave no process in the type.
    auto* plain = new CEffectTypeRTAS(2, kProduct, 0);
    plain->SetProcessFactory(&MakePlainEffect);
    plain->SetChannelFormats(1, 1, 0);
    group->AddEffectType(plain);
    plain->SetTypeIndex(3);
    int32_t refused = 0;
    EXPECT_EQ(group->CreateProcess(2, &refused), -77);
    EXPECT_EQ(plain->GetNumProcesses(), 0);
}

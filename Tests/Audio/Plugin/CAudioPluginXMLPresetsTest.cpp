/*
 * Checks a preset bank that is built from an XML document and goes on reading it afterwards. A
 * test composes the document as text, loads it into a CTestOwner and constructs the bank on that
 * owner. Names come from the document, while applying a preset passes its state to the owner's
 * recording reader, whose string shows which presets arrived and in what order. The owner is
 * declared before the bank and so outlives it, which matters because later calls still go through
 * the owner.
 */
#include "Orvak/Audio/Plugin/CAudioPluginXMLPresets.h"
#include "Orvak/Audio/Plugin/IPresetBankOwner.h"
#include "Orvak/Serialization/CXmlBaseDataObject.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/Serialization/IReadDataStream.h"

#include <gtest/gtest.h>

#include <string>

using Orvak::Audio::Plugin::CAudioPluginXMLPresets;
using Orvak::Serialization::CXmlBaseDataObject;
using Orvak::Serialization::CXmlDataObject;
using Orvak::Serialization::IDeSerialize;
using Orvak::Serialization::IReadDataStream;

namespace
{
// Records, for each state it is handed, the state's "tag" item (or "-" without one).
class CRecordingStateReader final : public IDeSerialize
{
public:
    bool DeSerialize(const IReadDataStream& stream) override
    {
        int tag = -1;
        const bool read = stream.ReadInt("tag", tag);
        // The separator depends on the string before this call, so it has to go in ahead of the
        // tag: states 2 and 1 give "2 1", with no leading space.
        applied += applied.empty() ? "" : " ";
        applied += read ? std::to_string(tag) : "-";
        return read;
    }

    std::string applied;
};

// The plug-in internals as the bank sees them: a "Presets" document loaded from text.
class CTestOwner final : public Orvak::Audio::Plugin::IPresetBankOwner
{
public:
    explicit CTestOwner(const std::string& body)
    {
        const std::string text = "<Presets>" + body + "</Presets>";
        // The result is kept instead of asserted, since a constructor cannot use the ASSERT macros
        // and the damage table expects some loads to fail.
        loaded = document.LoadFromText(text.c_str(), static_cast<int>(text.size()));
    }

    const IReadDataStream& GetPresetDocument() const override { return document; }
    IDeSerialize& GetPluginStateReader() override { return reader; }

    CXmlDataObject document{"Presets", CXmlBaseDataObject::kNamedElements};
    CRecordingStateReader reader;
    bool loaded = false;
};

// The index goes into both the element name and the tag, so a recorded tag identifies the preset
// applied. Preset(2, "C") gives <Preset2><progName>C</progName><tag>2</tag></Preset2>; a null name
// leaves progName out altogether, which differs from an empty one.
std::string Preset(int index, const char* name)
{
    const std::string number = std::to_string(index);
    std::string body = "<tag>" + number + "</tag>";
    if (name != nullptr)
        body = "<progName>" + std::string(name) + "</progName>" + body;
    return "<Preset" + number + ">" + body + "</Preset" + number + ">";
}

// Unnamed presets still leave their comma, so the result shows the count as well as the names:
// five presets with only the first three named give "A,B,C,,".
std::string Names(CAudioPluginXMLPresets& bank)
{
    std::string names;
    for (int index = 0; index < bank.GetCount(); ++index)
        names += std::string(index > 0 ? "," : "") + bank.GetItem(index).GetName();
    return names;
}
} // namespace

TEST(AudioPluginXMLPresets, BuildsTheBankFromTheDocument)
{
    struct SCase
    {
        const char* what;
        std::string body;
        const char* names;
    };
    // A count slightly too large is kept, with nameless presets at the end, while a huge one is
    // cut back: 5 over three objects stays 5, but 2000000000 over the same three becomes 3.
    // Missing, unreadable and negative counts all give an empty bank, even though Preset0 is
    // there.
    const SCase cases[] = {
        {"three presets", "<PresetCount>3</PresetCount>" + Preset(0, "A") + Preset(1, "B") + Preset(2, "C"), "A,B,C"},
        {"no count", Preset(0, "A"), ""},
        {"an unreadable count", "<PresetCount>many</PresetCount>" + Preset(0, "A"), ""},
        {"a negative count", "<PresetCount>-3</PresetCount>" + Preset(0, "A"), ""},
        {"a count beyond the objects", "<PresetCount>5</PresetCount>" + Preset(0, "A") + Preset(1, "B") +
             Preset(2, "C"), "A,B,C,,"},
        {"a huge count is cut to the objects present",
         "<PresetCount>2000000000</PresetCount>" + Preset(0, "A") + Preset(1, "B") + Preset(2, "C"), "A,B,C"},
        {"a preset without a name", "<PresetCount>2</PresetCount>" + Preset(0, nullptr) + Preset(1, "B"), ",B"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CTestOwner owner(c.body);
        ASSERT_TRUE(owner.loaded);
        CAudioPluginXMLPresets bank(owner);
        EXPECT_EQ(Names(bank), c.names);
        EXPECT_EQ(owner.reader.applied, "") << "building and naming apply nothing";
    }
}

TEST(AudioPluginXMLPresets, PresetTenIsNamedWithoutLeadingZero)
{
    std::string body = "<PresetCount>11</PresetCount>";
    for (int index = 0; index <= 10; ++index)
        body += Preset(index, ("P" + std::to_string(index)).c_str());
    // A decoy for a lookup that puts a zero before the index. It would show up twice: through its
    // name, and through the "-" recorded on applying it, as it holds no tag.
    body += "<Preset010><progName>wrong</progName></Preset010>";
    CTestOwner owner(body);
    ASSERT_TRUE(owner.loaded);
    CAudioPluginXMLPresets bank(owner);
    ASSERT_EQ(bank.GetCount(), 11);
    EXPECT_STREQ(bank.GetItem(10).GetName(), "P10");
    bank.GetItem(10).Apply();
    EXPECT_EQ(owner.reader.applied, "10");
}

TEST(AudioPluginXMLPresets, ApplyHandsOnlyItsOwnPresetToTheStateReader)
{
    CTestOwner owner("<PresetCount>5</PresetCount>" + Preset(0, "A") + Preset(1, nullptr) + Preset(2, "C"));
    ASSERT_TRUE(owner.loaded);
    CAudioPluginXMLPresets bank(owner);
    ASSERT_EQ(bank.GetCount(), 5);

    bank.GetItem(2).Apply();
    EXPECT_EQ(owner.reader.applied, "2");
    bank.GetItem(1).Apply();
    EXPECT_EQ(owner.reader.applied, "2 1") << "a preset without a name still applies";
    // Indexes 3 and 4 are within the count but have no element. The reader records even a state
    // without a tag, as "-", so an unchanged string proves it was not called at all.
    bank.GetItem(3).Apply();
    bank.GetItem(4).Apply();
    EXPECT_EQ(owner.reader.applied, "2 1") << "presets beyond the objects apply nothing";
}

TEST(AudioPluginXMLPresets, NameIsReadAgainOnEveryCall)
{
    CTestOwner owner("<PresetCount>1</PresetCount>" + Preset(0, "First"));
    ASSERT_TRUE(owner.loaded);
    CAudioPluginXMLPresets bank(owner);
    EXPECT_STREQ(bank.GetItem(0).GetName(), "First");

    const std::string changed = "<Presets><PresetCount>1</PresetCount>" + Preset(0, "Second") + "</Presets>";
    // The new text goes into the same document object the bank already reaches through its owner,
    // so the bank is not rebuilt and a name cached at construction would still say "First".
    ASSERT_TRUE(owner.document.LoadFromText(changed.c_str(), static_cast<int>(changed.size())));
    EXPECT_STREQ(bank.GetItem(0).GetName(), "Second");

    const std::string unnamed = "<Presets><PresetCount>1</PresetCount>" + Preset(0, nullptr) + "</Presets>";
    ASSERT_TRUE(owner.document.LoadFromText(unnamed.c_str(), static_cast<int>(unnamed.size())));
    EXPECT_STREQ(bank.GetItem(0).GetName(), "Second") << "without a name the last one read stays";
}

TEST(AudioPluginXMLPresets, PresetWithoutOwnerIsEmptyAndInert)
{
    Orvak::Audio::Plugin::CAudioPluginXMLPreset preset;
    // EXPECT_STREQ tells a null pointer from an empty string, so a preset without an owner must
    // return a real "".
    EXPECT_STREQ(preset.GetName(), "");
    preset.Apply();
}

// A bank of many presets is read whole, each preset by its own object; the walk over the indexes
// follows the objects present, however large the count.
TEST(AudioPluginXMLPresets, LargeAndSparseBanksReadEveryPresetPresent)
{
    std::string many = "<PresetCount>20000</PresetCount>";
    for (int i = 0; i < 20000; ++i)
        many += Preset(i, ("P" + std::to_string(i)).c_str());
    CTestOwner large(many);
    ASSERT_TRUE(large.loaded);
    CAudioPluginXMLPresets bank(large);
    ASSERT_EQ(bank.GetCount(), 20000);
    EXPECT_STREQ(bank.GetItem(0).GetName(), "P0");
    EXPECT_STREQ(bank.GetItem(12345).GetName(), "P12345");
    EXPECT_STREQ(bank.GetItem(19999).GetName(), "P19999");
    bank.GetItem(777).Apply();
    EXPECT_EQ(large.reader.applied, "777");

    // Gaps shorter than a run of missing objects are walked over; a longer one ends the walk.
    CTestOwner sparse("<PresetCount>2000000000</PresetCount>" + Preset(0, "A") + Preset(15, "B") + Preset(31, "C") +
                      Preset(60, "D"));
    ASSERT_TRUE(sparse.loaded);
    CAudioPluginXMLPresets sparseBank(sparse);
    // The gaps hold 14 missing objects (1 to 14), 15 (16 to 30) and 28 (32 to 59). The first two
    // are crossed and the third ends the walk, so the bank stops after index 31 with 32 presets
    // and "D" is left out.
    EXPECT_EQ(sparseBank.GetCount(), 32);
    EXPECT_STREQ(sparseBank.GetItem(31).GetName(), "C");
}

// One table of damage over a bank: a document that cannot be read is refused whole (the internals
// then fall back to the filter's own presets); one that reads gives only what it holds.
TEST(AudioPluginXMLPresets, DamagedBanksAreRefusedOrGiveOnlyWhatTheyHold)
{
    const std::string good = "<PresetCount>2</PresetCount>" + Preset(0, "A") + Preset(1, "B");
    std::string deep = "<PresetCount>1</PresetCount><Preset0>";
    for (int i = 0; i < 300; ++i)
        deep += "<x>";
    // The attribute names run from a0 to a299 without repeats and the element is closed, so the
    // text is well formed and its refusal comes from the number of attributes alone.
    std::string attributes = "<PresetCount>1</PresetCount><Preset0";
    for (int i = 0; i < 300; ++i)
        attributes += " a" + std::to_string(i) + "='1'";
    attributes += "><progName>A</progName></Preset0>";
    // Two large counts part ways here: 2147483647 still fits an int and is cut to the one object
    // present, while 99999999999 does not fit, counts as unreadable and gives an empty bank.
    const struct
    {
        const char* what;
        std::string body;
        bool loads;
        const char* names;
    } cases[] = {
        {"cut in half", good.substr(0, good.size() / 2), false, ""},
        {"a tag's '<' flipped", good.substr(0, 20) + "{" + good.substr(21), false, ""},
        {"deep nesting", deep, false, ""},
        {"many attributes", attributes, false, ""},
        {"a count that is NaN", "<PresetCount>nan</PresetCount>" + Preset(0, "A"), true, ""},
        {"a count past the int range", "<PresetCount>99999999999</PresetCount>" + Preset(0, "A"), true, ""},
        {"a huge count", "<PresetCount>2147483647</PresetCount>" + Preset(0, "A"), true, "A"},
        {"a wrong version inside a preset", "<PresetCount>1</PresetCount><Preset0><version>99</version>"
                                            "<progName>A</progName></Preset0>",
         true, "A"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CTestOwner owner(c.body);
        EXPECT_EQ(owner.loaded, c.loads);
        if (!owner.loaded)
            continue;
        CAudioPluginXMLPresets bank(owner);
        EXPECT_EQ(Names(bank), c.names);
    }
}

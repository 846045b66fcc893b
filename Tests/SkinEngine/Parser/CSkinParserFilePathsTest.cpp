#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Platform/Runtime/ReadFileLog.h"

#include "SkinEngine/Parser/SkinParserTestSupport.h"
#include "Support/NamedFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orvak::SkinEngine;
using namespace Orvak::SkinEngine::Testing;

namespace
{
// A parser whose root folder is a skin folder of the temporary folder, as restored by an item factory.
class CFilePathsTest : public SkinParserTest
{
protected:
    CFilePathsTest()
    {
        m_root = m_folder.Folder() + "skins/dark/";
        Orvak::Serialization::CMemDataObject state;
        state.WriteString("rootFilePath", m_root.c_str());
        state.WriteString("currentFile", (m_root + "skin.xml").c_str());
        m_parser.GetPublicState().DeSerialize(state);
    }

    void Create(const std::string& name) { m_folder.Write("skins/dark/" + name, ""); }

    // The path, or "null".
    static std::string Text(char* path)
    {
        const std::unique_ptr<char[]> owned(path);
        return owned ? std::string(owned.get()) : std::string("null");
    }

    std::string m_root;
    Orvak::Containers::CNamedAttributes m_attributes;
};

TEST_F(CFilePathsTest, SuffixSearchFindsTheFirstExistingDerivedFile)
{
    const char* const parts[] = {"image"};
    const char* const suffixes[] = {"_mouse", "_mask"};
    struct
    {
        std::vector<std::string> attributes;
        std::vector<std::string> files;
        const char* found;
    } const cases[] = {
        // Candidates in order: image_mouse_mask, image_mouse + _mask, image + _mouse_mask, then image_mask,
        // image + _mask.
        {{"image=knob.png"}, {"knob_mouse_mask.png", "knob_mask.png"}, "knob_mouse_mask.png"},
        {{"image=knob.png"}, {"knob_mask.png", "knob.png"}, "knob_mask.png"},
        {{"image=knob.png"}, {"knob.png"}, nullptr},
        {{"image=knob.png", "image_mouse=hover.png"}, {"hover_mask.png", "knob_mouse_mask.png"}, "hover_mask.png"},
        {{"image=knob.png", "image_mask=other.png"}, {"other.png", "knob_mask.png"}, "other.png"},
        // Named directly, the file is not looked for.
        {{"image=knob.png", "image_mouse_mask=missing.png"}, {"knob_mouse_mask.png"}, "missing.png"},
        // Without a "." the derived name is the base name.
        {{"image=knob"}, {"knob"}, "knob"},
        // A leading "/" still names a file under the root folder.
        {{"image=/sub/knob.png"}, {"sub/knob_mask.png"}, "sub/knob_mask.png"},
        {{}, {"knob_mask.png"}, nullptr},
    };
    int caseIndex = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(caseIndex);
        // Every case has a folder of its own, and a cache that never saw it.
        m_root = m_folder.Folder() + "skins/case" + std::to_string(caseIndex++) + "/";
        Orvak::Serialization::CMemDataObject state;
        state.WriteString("rootFilePath", m_root.c_str());
        state.WriteString("currentFile", "");
        m_parser.GetPublicState().DeSerialize(state);
        m_attributes.Clear();
        for (const std::string& attribute : c.attributes)
        {
            const size_t equals = attribute.find('=');
            m_attributes.SetValue(attribute.substr(0, equals).c_str(), attribute.substr(equals + 1).c_str());
        }
        for (const std::string& file : c.files)
            m_folder.Write(m_root.substr(m_folder.Folder().size()) + file, "");
        EXPECT_EQ(Text(m_parser.FindFilePathAttributeWithSuffixes(m_attributes, parts, 1, suffixes, 2)),
                  c.found ? m_root + c.found : std::string("null"));
    }
}

TEST_F(CFilePathsTest, PartsAreDroppedFromTheEndAndInsertedBeforeTheExtension)
{
    const char* const parts[] = {"knob", nullptr, "_hot", "_mask"};
    m_attributes.SetValue("knob", "k.png");
    m_attributes.SetValue("knob_hot", "hot.png");
    EXPECT_EQ(Text(m_parser.FindFilePathAttribute(m_attributes, parts, 4)), "null");
    Create("k_hot_mask.png");
    m_parser.ClearFileExistsCache();
    EXPECT_EQ(Text(m_parser.FindFilePathAttribute(m_attributes, parts, 4)), m_root + "k_hot_mask.png");
    Create("hot_mask.png");
    m_parser.ClearFileExistsCache();
    EXPECT_EQ(Text(m_parser.FindFilePathAttribute(m_attributes, parts, 4)), m_root + "hot_mask.png");
    m_attributes.SetValue("knob_hot_mask", "absent.png");
    EXPECT_EQ(Text(m_parser.FindFilePathAttribute(m_attributes, parts, 4)), m_root + "absent.png");
    EXPECT_EQ(Text(m_parser.FindExistingFilePath(m_attributes, parts, 0)), "null");
}

TEST_F(CFilePathsTest, DirectAttributeIsNeverTested)
{
    m_attributes.SetValue("image", "knob.png");
    m_attributes.SetValue("image_mask", "mask.png");
    EXPECT_EQ(Text(m_parser.GetFilePathAttribute(m_attributes, "image", "_mask", "_x")), m_root + "mask.png");
    EXPECT_EQ(Text(m_parser.GetFilePathAttribute(m_attributes, "image", "_hot", "_hot")), m_root + "knob_hot.png");
    EXPECT_EQ(Text(m_parser.GetFilePathAttribute(m_attributes, "other", "_hot", "_hot")), "null");
    // No suffix parts: only the attribute named by the parts.
    const char* const parts[] = {"image"};
    EXPECT_EQ(Text(m_parser.FindFilePathAttributeWithSuffixes(m_attributes, parts, 1, nullptr, 0)),
              m_root + "knob.png");
    const char* const otherParts[] = {"other"};
    EXPECT_EQ(Text(m_parser.FindFilePathAttributeWithSuffixes(m_attributes, otherParts, 1, nullptr, 0)), "null");
}

TEST_F(CFilePathsTest, ExistenceAnswersAreKeptUntilTheCacheIsCleared)
{
    const char* const parts[] = {"image", "_mask"};
    m_attributes.SetValue("image", "knob.png");
    EXPECT_EQ(Text(m_parser.FindFilePathAttribute(m_attributes, parts, 2)), "null");
    Create("knob_mask.png");
    EXPECT_EQ(Text(m_parser.FindFilePathAttribute(m_attributes, parts, 2)), "null");
    m_parser.ClearFileExistsCache();
    EXPECT_EQ(Text(m_parser.FindFilePathAttribute(m_attributes, parts, 2)), m_root + "knob_mask.png");
    EXPECT_FALSE(m_parser.FileExists(nullptr));
    EXPECT_FALSE(m_parser.FileExists(""));
}

TEST_F(CFilePathsTest, DuringAParseTheRootIsTheMainFilesFolder)
{
    std::string found;
    m_folder.Write("skin/knob_mask.png", "");
    m_owner.OnStart("WIDGET", [&] {
        Orvak::Containers::CNamedAttributes attributes;
        attributes.SetValue("image", "knob.png");
        const char* const parts[] = {"image", "_mask"};
        found = Text(m_parser.FindFilePathAttribute(attributes, parts, 2));
    });
    ASSERT_TRUE(m_parser.Parse(m_folder.Write("skin/main.xml", "<SKIN><WIDGET/></SKIN>").c_str()));
    EXPECT_EQ(found, m_folder.Folder() + "skin/knob_mask.png");
}
} // namespace

// Every file attribute of the files a parse reads names a file of the skin's, resolved under the root
// folder as the file attributes are, whether an element uses it or not (a definition's, an included
// file's): it is noted as named by the file that says it. A variable of the skin's is replaced first;
// a name that still holds one (an item's) names nothing yet, and an attribute that takes no file
// names nothing whatever its text.
TEST_F(SkinParserTest, TheFileAttributesOfTheFilesReadAreNotedAsNamedByThem)
{
    m_folder.Write("sub/part.xml", R"(<GROUP image="i.png"/>)");
    m_folder.Write("a.png", "picture");
    m_folder.Write("pictures/e.png", "picture");
    const Platform::Runtime::CReadFileLog log;
    ASSERT_TRUE(ParseDocument(R"(<SKIN><VARIABLE id="dir" value="pictures"/>
        <WIDGET image="a.png" image_hover="b.png" image_orientation="c.png" value="d.png"/>
        <WIDGET image="$dir$/e.png" thumb_image_selected_pushed="f.png" cursor="g.cur" image_top_left="../up.png"/>
        <WIDGET image="$item_id$.png" background_image="$dir$/$item_id$.png"/>
        <DEFINE><KNOB base_type="WIDGET" background_image="h.png"/></DEFINE><KNOB/>
        <INCLUDE file="sub/part.xml"/></SKIN>)"))
        << Log();
    const std::string root = m_folder.Folder();
    const std::string main = m_folder.PathOf("main.xml");
    const auto named = [&log](const std::string& path) { return OrvakTest::NamedInLog(log, path); };
    const struct
    {
        std::string path;
        std::string expected;
    } cases[] = {
        {root + "a.png", root + "a.png by " + main},
        {root + "b.png", root + "b.png by " + main},
        {root + "pictures/e.png", root + "pictures/e.png by " + main},
        {root + "f.png", root + "f.png by " + main},
        {root + "g.cur", root + "g.cur by " + main},
        {root + "../up.png", root + "../up.png by " + main},
        {root + "h.png", root + "h.png by " + main},
        {root + "sub/part.xml", root + "sub/part.xml by " + main},
        {root + "i.png", root + "i.png by " + m_folder.PathOf("sub/part.xml")},
        {root + "c.png", "(none)"},
        {root + "d.png", "(none)"},
        {root + "$item_id$.png", "(none)"},
        {root + "pictures/$item_id$.png", "(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(named(c.path), c.expected);
}

// A REPEAT's body names its files whatever its count, none included, as a collection's content does:
// the element's definitions applied and the skin's variables put in. A name that the index completes
// names a file at each turn of the body, and none without a turn.
TEST_F(SkinParserTest, TheFilesOfARepeatedBodyAreNotedWhateverItsCount)
{
    m_folder.Write("pictures/kept.png", "picture");
    const Platform::Runtime::CReadFileLog log;
    ASSERT_TRUE(ParseDocument(R"(<SKIN><VARIABLE id="dir" value="pictures"/>
        <DEFINE><DOT base_type="WIDGET" image="defined.png"/></DEFINE>
        <REPEAT count="0"><WIDGET image="none.png"/><DOT/><WIDGET image="$dir$/var.png" cursor="c.cur"/>
          <WIDGET image="zero$index$.png"/><REPEAT count="2"><WIDGET image="inner.png"/></REPEAT>
          <INCLUDE file="never.xml"/></REPEAT>
        <REPEAT count="2" index_name="i"><WIDGET image="two$i$.png"/></REPEAT>
        <REPEAT count="-3"><WIDGET background_image="negative.png"/></REPEAT>
        <REPEAT count="0"><REPEAT count="0"><WIDGET thumb_image="$dir$/kept.png"/></REPEAT></REPEAT></SKIN>)"))
        << Log();
    const std::string root = m_folder.Folder();
    const std::string by = " by " + m_folder.PathOf("main.xml");
    const struct
    {
        std::string path;
        std::string expected;
    } cases[] = {
        {root + "none.png", root + "none.png" + by},
        {root + "defined.png", root + "defined.png" + by},
        {root + "pictures/var.png", root + "pictures/var.png" + by},
        {root + "c.cur", root + "c.cur" + by},
        {root + "inner.png", root + "inner.png" + by},
        {root + "never.xml", root + "never.xml" + by},
        {root + "two0.png", root + "two0.png" + by},
        {root + "two1.png", root + "two1.png" + by},
        {root + "negative.png", root + "negative.png" + by},
        {root + "pictures/kept.png", root + "pictures/kept.png" + by},
        {root + "zero$index$.png", "(none)"},
        {root + "zero.png", "(none)"},
        {root + "two$i$.png", "(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrvakTest::NamedInLog(log, c.path), c.expected);
}

// A picture names, beside its own file, every file that the searches for its states, masks, selected
// parts and frame pieces may read in its stead: its name with the parts before the extension, under
// each base and each joined attribute (a state named in an attribute of its own still has its masks
// looked for beside the base). No other name is taken from it. A system cursor names no file, wherever
// its name stands in the path.
TEST_F(SkinParserTest, EveryFileThatAPicturesSearchesMayReadIsNotedBesideIt)
{
    m_folder.Write("sub/t.png", "picture");
    const Platform::Runtime::CReadFileLog log;
    ASSERT_TRUE(ParseDocument(R"(<SKIN>
        <WIDGET image="k.png" thumb_image="sub/t.png" background_image="plain"/>
        <WIDGET image="b.png" image_hover="h.png" image_selected="sel.png"/>
        <WIDGET cursor="system::hand"/><WIDGET cursor="sub/system::wait"/><WIDGET cursor="arrow.cur"/></SKIN>)"))
        << Log();
    const std::string root = m_folder.Folder();
    const std::string by = " by " + m_folder.PathOf("main.xml");
    const char* const noted[] = {
        "k.png", "k_mask.png", "k_mouse_mask.png", "k_disabled.png", "k_hover.png", "k_focus.png", "k_pushed.png",
        "k_hover_mask.png", "k_pushed_mouse_mask.png", "k_selected.png", "k_selected_hover.png",
        "k_selected_disabled_mask.png", "k_selected_mouse_mask.png", "k_top_left.png", "k_center.png",
        "k_bottom_right_mouse_mask.png", "sub/t.png", "sub/t_hover.png", "sub/t_focus_mask.png", "plain",
        "h.png", "h_mask.png", "h_mouse_mask.png", "b_hover_mask.png", "b_hover_mouse_mask.png", "sel.png",
        "sel_hover.png", "sel_pushed_mouse_mask.png", "sel_mask.png", "arrow.cur",
    };
    for (const char* name : noted)
        EXPECT_EQ(OrvakTest::NamedInLog(log, root + name), root + name + by);
    const char* const free[] = {
        // Parts that no search joins alone or in this order; none joined to a file named without an
        // extension (the searches look for the file itself); none joined to a joined state.
        "k_mouse.png", "k_mask_hover.png", "k_hover_selected.png", "k_top_left_hover.png", "k_hover_hover.png",
        "plain_mask", "h_hover.png", "h_disabled.png", "sel_selected.png", "system::hand",
        "sub/system::wait",
    };
    for (const char* name : free)
        EXPECT_EQ(OrvakTest::NamedInLog(log, root + name), "(none)") << name;
}

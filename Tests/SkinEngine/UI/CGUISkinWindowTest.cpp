#include "SkinEngine/UI/SkinUITestSupport.h"

#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/SkinEngine/Model/CSkinUICollectionItemFactory.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/UI/CSkinBudget.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Orvak/SkinEngine/UI/NativeParsingReportPresenter.h"
#include "Orvak/GUI/CMouseTarget.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Runtime/Runtime.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/CountingCommand.h"
#include "Support/SystemLogRecorder.h"
#include "Support/TracedCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using Orvak::Serialization::CMemDataObject;
using OrvakTest::CCountingCommand;
using OrvakTest::SkinWithParam;

namespace
{
using SkinWindow = OrvakTest::SkinWindowTest;

int Count(const Orvak::CoreUtilities::CMemMessageLog& log, const char* text)
{
    int count = 0;
    const auto& entries = log.GetEntries();
    for (int i = 0; i < entries.GetCount(); ++i)
        count += std::string(entries[i].text.GetString()) == text ? 1 : 0;
    return count;
}

class CClickCounter : public Orvak::GUI::CMouseTarget
{
public:
    void OnLeftClick(const Orvak::GUI::IMouseEvent&) override { ++left; }
    void OnRightClick(const Orvak::GUI::IMouseEvent&) override { ++right; }
    int left = 0;
    int right = 0;
};
} // namespace

TEST_F(SkinWindow, ASkinWhoseRootIsNotSkinFailsThePreParseWithOneErrorBox)
{
    const std::string path = m_folder.Write("panel.xml", "<PANEL/>");
    EXPECT_EQ(m_window->PreParse(path.c_str()), nullptr);
    EXPECT_EQ(m_presenter.titles, (std::vector<std::string>{"Skin Parsing Error"}));
    EXPECT_EQ(m_window->GetMessageLog().GetMessagesCount(), 0) << "the log is cleared after the report";
}

TEST_F(SkinWindow, AFormulaThatRefusesThePreParseIsNamedInTheErrorBox)
{
    const std::string path = m_folder.Write("skin.xml", R"(<SKIN><FORMULA_PARAM id="f" formula="1+"/></SKIN>)");
    EXPECT_EQ(m_window->PreParse(path.c_str()), nullptr);
    ASSERT_EQ(m_presenter.titles, (std::vector<std::string>{"Skin Parsing Error"}));
    EXPECT_EQ(m_presenter.texts[0], "There were errors while parsing the skin:\n- error: FORMULA_PARAM id=\"f\" "
                                    "formula=\"1+\": Cannot create param, invalid formula.");
}

// A whole number beyond what a skin may hold is refused once with its element, attribute and text, and
// the skin with it, before any size is computed from it (a height past the int range once overflowed the
// views' arithmetic, table rows' heights summed past it left a skin sized by its content no size, a
// position at the int's least was negated where the widgets are drawn, a skin of no width opened an
// empty editor); at the bounds a skin loads.
TEST_F(SkinWindow, AWholeNumberOutOfRangeIsNamedAndFailsTheSkin)
{
    const std::string range = " is out of range: a skin's sizes, positions and times lie between -1000000 and 1000000.";
    const std::string side =
        " is out of range: a skin's width and height lie between 1 and 1000000, or are -1 to follow its content.";
    const struct
    {
        const char* skin;
        std::string message;
    } cases[] = {
        {R"(<SKIN height="1655555555550"/>)", R"(SKIN: height="1655555555550")" + range},
        {R"(<SKIN width="-1000001" height="20"/>)", R"(SKIN: width="-1000001")" + range},
        {R"(<SKIN><ROW spacing="99999999999999999999"/></SKIN>)", R"(ROW: spacing="99999999999999999999")" + range},
        {R"(<SKIN><COLUMN width="2000000"/></SKIN>)", R"(COLUMN: width="2000000")" + range},
        {R"(<SKIN><TABLE height="-2000000"/></SKIN>)", R"(TABLE: height="-2000000")" + range},
        {R"(<SKIN><ROW><TOOLTIP text="t" delay_ms="1000001"/></ROW></SKIN>)", R"(TOOLTIP: delay_ms="1000001")" + range},
        {R"(<SKIN><ROW><TEXT value="x" v_position="-2147483648"/></ROW></SKIN>)",
         R"(TEXT: v_position="-2147483648")" + range},
        {R"(<SKIN><COLUMN h_position="1000001"/></SKIN>)", R"(COLUMN: h_position="1000001")" + range},
        {R"(<SKIN><TABLE><TABLE_ROW height="2147483647"/><TABLE_ROW height="10"/></TABLE></SKIN>)",
         R"(TABLE_ROW: height="2147483647")" + range},
        {R"(<SKIN><TABLE><TABLE_ROW height="-1000001"/></TABLE></SKIN>)", R"(TABLE_ROW: height="-1000001")" + range},
        {R"(<SKIN width="-5" height="20"/>)", R"(SKIN: width="-5")" + side},
        {R"(<SKIN width="20" height="0"><TEXT value="x"/></SKIN>)", R"(SKIN: height="0")" + side},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.skin);
        m_presenter.titles.clear();
        m_presenter.texts.clear();
        EXPECT_FALSE(LoadSkin(c.skin));
        ASSERT_EQ(m_presenter.titles, (std::vector<std::string>{"Skin Parsing Error"}));
        const size_t said = m_presenter.texts[0].find(c.message);
        EXPECT_NE(said, std::string::npos) << m_presenter.texts[0];
        EXPECT_EQ(m_presenter.texts[0].find(c.message, said + 1), std::string::npos) << "said once";
    }
    m_presenter.titles.clear();
    EXPECT_TRUE(LoadSkin(R"(<SKIN width="20" height="10"><ROW><TOOLTIP text="t" delay_ms="1000000"/></ROW></SKIN>)"));
    EXPECT_TRUE(LoadSkin(R"(<SKIN width="1" height="-1"><ROW h_position="-1000000" v_position="1000000"/>
        <TEXT value="x" h_position="letters"/></SKIN>)"));
    EXPECT_TRUE(LoadSkin(R"(<SKIN><TABLE><TABLE_ROW height="1000000"/><TABLE_ROW height="-1000000"/>
        <TABLE_ROW height="50%"/></TABLE></SKIN>)"));
    EXPECT_TRUE(m_presenter.titles.empty()) << (m_presenter.texts.empty() ? "" : m_presenter.texts[0]);
}

// The pixel ranges of the scratch pad are the model's parameters of 0 to 2^31, and every control keeps
// its pixel range as a float: a skin may give any of them any whole number, one past the int's ends
// counting as that end.
TEST_F(SkinWindow, PixelRangesTakeAnyWholeNumber)
{
    const char* skins[] = {
        R"(<SKIN><XYZ_PARAM_SCRATCH_PAD y_pixel_range="2147483647" x_pixel_range="2147483648"
            z_pixel_range="-99999999999"/></SKIN>)",
        R"(<SKIN><IMAGE_PARAM_KNOB pixel_range="2147483647"/><IMAGE_PARAM_SLIDER pixel_range="-2147483648"/>
            <PARAM_TEXT_CONTROL pixel_range="99999999999"/></SKIN>)",
    };
    for (const char* skin : skins)
    {
        SCOPED_TRACE(skin);
        m_presenter.titles.clear();
        m_presenter.texts.clear();
        EXPECT_TRUE(LoadSkin(skin));
        for (const std::string& text : m_presenter.texts)
            EXPECT_EQ(text.find("out of range"), std::string::npos) << text;
    }
}

// The product's reports are the native layer's boxes: each kind of report in the box of its style.
TEST_F(SkinWindow, TheNativePresenterShowsEachReportInTheNativeBoxOfItsKind)
{
    namespace Driver = Platform::AppKit::Driver;
    Orvak::SkinEngine::SetParsingReportPresenter(&Orvak::SkinEngine::GetNativeParsingReportPresenter());
    const struct
    {
        const char* skin;
        unsigned style;
        const char* title;
        const char* text;
    } cases[] = {
        {"<PANEL/>", Platform::AppKit::NSCriticalAlertStyle, "Skin Parsing Error",
         "There were errors while parsing the skin:\n- error: Invalid file: root element must be 'SKIN'"},
        {R"(<SKIN><PERSISTENT_PARAMS param_ids="nothing"/></SKIN>)", Platform::AppKit::NSWarningAlertStyle,
         "Skin Parsing Warning", "There were warnings while parsing the skin:\n- warning: nothing: "},
        {R"(<SKIN show_info="true"/>)", Platform::AppKit::NSInformationalAlertStyle, "Skin Parsing Info",
         "Information logged during skin parsing:\n- "},
    };
    for (const auto& c : cases)
    {
        Driver::Reset();
        (void)LoadSkin(c.skin);
        ASSERT_EQ(Driver::Alerts().size(), 1u) << c.skin;
        EXPECT_EQ(Driver::Alerts()[0].style, c.style) << c.skin;
        EXPECT_EQ(Driver::Alerts()[0].message, c.title) << c.skin;
        EXPECT_EQ(Driver::Alerts()[0].informative.rfind(c.text, 0), 0u) << Driver::Alerts()[0].informative;
    }
    EXPECT_TRUE(m_presenter.titles.empty());

    // Off the main thread no box can be shown: the report goes to standard error instead.
    Driver::Reset();
    std::thread other([] {
        Orvak::SkinEngine::GetNativeParsingReportPresenter().ShowErrorMessageBox(nullptr, "text", "title");
    });
    other.join();
    EXPECT_TRUE(Driver::Alerts().empty());
}

TEST_F(SkinWindow, AFailedFullParseLeavesNoViewNothingLoadedAndNothingOfTheSkin)
{
    CCountingCommand loadedChanged;
    m_window->GetLoadedEventProvider().AddListener(loadedChanged);
    EXPECT_FALSE(LoadSkin(SkinWithParam(R"(<IMAGE name="A"/><HOLD name="h"/><IMAGE name="B" fail="true"/>)")));
    EXPECT_EQ(m_window->GetNativeView(), nullptr);
    EXPECT_FALSE(m_window->IsLoaded());
    EXPECT_TRUE(m_window->GetSkinData().IsEmpty());
    EXPECT_EQ(m_window->GetMessageLog().GetMessagesCount(), 0);
    EXPECT_EQ(m_window->GetTimerSerializer().GetTimersCount(), 0);
    EXPECT_EQ(loadedChanged.runs.load(), 0);
    EXPECT_EQ(m_presenter.titles, (std::vector<std::string>{"Skin Parsing Error"}));
    m_window->GetLoadedEventProvider().RemoveListener(loadedChanged);
}

// The steps of a load as the skin's author reads them at the end of the report of its full parse: the
// information box that "show_info" asks for, and the error box of a skin whose widget failed.
TEST_F(SkinWindow, TheReportEndsWithTheStepsOfTheLoadOrTheFailedParse)
{
    struct SCase
    {
        const char* skin;
        bool loads;
        const char* title;
        const char* ending;
    };
    const SCase cases[] = {
        {R"(<SKIN><IMAGE name="B" fail="true"/></SKIN>)", false, "Skin Parsing Error",
         "There were errors while parsing the skin:\n- error: Fatal error: skin parsing failed"},
        {R"(<SKIN show_info="true"/>)", true, "Skin Parsing Info", "\n- Building widgets...\n- Skin parsing successful"},
        {R"(<SKIN show_info="true"><IMAGE name="B" fail="true"/></SKIN>)", false, "Skin Parsing Error",
         "\n- info: Building widgets...\n- error: Fatal error: skin parsing failed"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.skin);
        m_presenter.titles.clear();
        m_presenter.texts.clear();
        EXPECT_EQ(LoadSkin(c.skin), c.loads);
        // The pre-parse may have had a box of its own before.
        ASSERT_FALSE(m_presenter.texts.empty());
        EXPECT_EQ(m_presenter.titles.back(), c.title);
        const std::string& text = m_presenter.texts.back();
        const std::string ending = c.ending;
        EXPECT_TRUE(text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0)
            << text;
    }
}

TEST_F(SkinWindow, ASkinCutShortByABoundIsLoadedWithAWarning)
{
    // The collection holds what a collection may hold; the skin is the rest of what its file asks for.
    ASSERT_TRUE(LoadSkin(R"(<SKIN><COLLECTION id="many" count="5000" max_count="100000"/></SKIN>)"));
    EXPECT_TRUE(m_window->IsLoaded());
    ASSERT_EQ(m_presenter.titles, (std::vector<std::string>{"Skin Parsing Warning"}));
    EXPECT_NE(m_presenter.texts[0].find(
                  "Collection \"many\" asks for 5000 items, beyond the limit of a collection: it holds 4096."),
              std::string::npos)
        << m_presenter.texts[0];
}

// A skin's own text that one line of text would cut (30 marks in a row on a character, or past the
// bytes or runs of a line) loads with a warning naming its element; the model's texts, which change
// at run time, are cut where they are drawn without a word, and a text just within the bounds, or
// whose lines are, is no warning.
TEST_F(SkinWindow, ASkinsOwnTextThatALineCutsIsNamedInAWarning)
{
    const std::string accent = "\xCC\x81";
    std::string marks30;
    for (int i = 0; i < 30; ++i)
        marks30 += accent;
    const std::string half(5000, 'x');
    const std::string cutWarning = ": the text is cut to what one line of text lays out: 8192 bytes, 512 runs of one "
                                   "script or direction, 30 marks in a row.";
    const struct
    {
        std::string skin;
        const char* element; // null: no warning
    } cases[] = {
        {"<SKIN><TEXT value=\"a" + marks30 + accent + "\"/></SKIN>", "TEXT"},
        {"<SKIN><TEXT value=\"" + half + half + "\"/></SKIN>", "TEXT"},
        {"<SKIN><ROW><TOOLTIP text=\"" + half + half + "\"/></ROW></SKIN>", "TOOLTIP"},
        {"<SKIN><TEXT value=\"a" + marks30 + "\"/></SKIN>", nullptr},
        {"<SKIN><TEXT multiline=\"true\" value=\"" + half + "&#10;" + half + "\"/></SKIN>", nullptr},
        // Broken between words at its width, no line of it comes near the bound.
        {"<SKIN><TEXT word_break=\"true\" width=\"100\" value=\"" + half + " " + half + "\"/></SKIN>", nullptr},
        {"<SKIN><TEXT word_break=\"true\" width=\"100\" value=\"" + half + half + " x\"/></SKIN>", "TEXT"},
        {"<SKIN><MODEL><STRING id=\"s\" default=\"" + half + half + "\"/></MODEL><TEXT string_id=\"s\"/></SKIN>",
         nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.skin.substr(0, 60));
        m_presenter.titles.clear();
        m_presenter.texts.clear();
        ASSERT_TRUE(LoadSkin(c.skin.c_str()));
        if (c.element == nullptr)
        {
            EXPECT_TRUE(m_presenter.titles.empty()) << (m_presenter.texts.empty() ? "" : m_presenter.texts[0]);
            continue;
        }
        ASSERT_EQ(m_presenter.titles, (std::vector<std::string>{"Skin Parsing Warning"}));
        EXPECT_NE(m_presenter.texts[0].find(std::string(c.element) + cutWarning), std::string::npos)
            << m_presenter.texts[0];
    }
}

// Each file a skin loads changes the faces on offer, and each change makes every font be matched and
// every text shaped again: the skin's files are offered in one change, and withdrawn in one.
TEST_F(SkinWindow, ASkinsFontFilesAreOfferedInOneChangeAndWithdrawnInOne)
{
    // The private font configuration leaves this face out: only the skin's files can offer it.
    constexpr const char* kFamily = "DejaVu Math TeX Gyre";
    std::string skin = "<SKIN>";
    for (int i = 0; i < 5; ++i)
    {
        const std::string file = "fonts/face" + std::to_string(i) + ".ttf";
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf",
                                   m_folder.Write(file, ""), std::filesystem::copy_options::overwrite_existing);
        skin += R"(<LOAD_FONT file=")" + file + R"("/>)";
    }
    const auto offered = [kFamily] {
        Platform::Graphics::Font* font = Platform::Graphics::CreateFont(kFamily, 12.0);
        const bool found = Platform::Graphics::CopyFontFamilyName(font) == kFamily;
        Platform::Runtime::Release(font);
        return found;
    };
    const unsigned before = Platform::Graphics::FontGeneration();
    ASSERT_TRUE(LoadSkin(skin + R"(<TEXT value="x" font_face="DejaVu Math TeX Gyre"/></SKIN>)"));
    EXPECT_EQ(Platform::Graphics::FontGeneration() - before, 1u);
    EXPECT_TRUE(offered()) << "the skin's faces serve while it is loaded";

    const unsigned loaded = Platform::Graphics::FontGeneration();
    m_window->DestroySystemObject();
    EXPECT_EQ(Platform::Graphics::FontGeneration() - loaded, 1u);
    EXPECT_FALSE(offered()) << "and leave with it";
}

TEST_F(SkinWindow, ASecondParseInARowRunsThePreParseAgain)
{
    const std::string path = m_folder.Write("skin.xml", "<SKIN/>");
    m_window->SetReportParsingLog(false);
    ASSERT_NE(m_window->PreParse(path.c_str()), nullptr);
    Orvak::SkinEngine::CSkinUIFactory& factory = m_window->GetFactory();
    EXPECT_TRUE(factory.Parse(path.c_str()));
    EXPECT_EQ(Count(m_window->GetMessageLog(), "Pre-Parsing the model..."), 0) << "the pending pre-parse serves";
    EXPECT_TRUE(factory.Parse(path.c_str()));
    EXPECT_EQ(Count(m_window->GetMessageLog(), "Pre-Parsing the model..."), 1);
    EXPECT_EQ(Count(m_window->GetMessageLog(), "Parsing the skin..."), 2);
    factory.Reset();
}

TEST_F(SkinWindow, ALoadedSkinOpensItsWidgetsAndAZeroSizedWindowBecomes20By20)
{
    ASSERT_TRUE(LoadSkin(R"(<SKIN><IMAGE name="A"/><IMAGE name="B"/><IMAGE name="C"/></SKIN>)"));
    EXPECT_TRUE(m_window->IsLoaded());
    EXPECT_EQ(m_elements.log, (std::vector<std::string>{"A", "B", "B>A", "C", "C>B"}));
    EXPECT_EQ(m_window->GetSize(), Orvak::Core::C2DSize(20, 20));
    EXPECT_TRUE(m_presenter.titles.empty());
}

TEST_F(SkinWindow, ALoadAfterAParseBrokenInsideAnOpenElementStartsWithEmptyStacks)
{
    EXPECT_FALSE(LoadSkin(R"(<SKIN><IMAGE name="X"><IMAGE name="Y">)"));
    const auto depths = m_window->GetFactory().GetElementsHandler().GetStackDepths();
    EXPECT_EQ(depths.openWidgets + depths.fonts + depths.textColors + depths.openCells, 0u);
    EXPECT_EQ(m_window->GetFactory().GetElementsHandler().GetQueuedOpensCount(), 0u);
    m_elements.log.clear();
    ASSERT_TRUE(LoadSkin(R"(<SKIN><IMAGE name="A"/><IMAGE name="B"/></SKIN>)"));
    EXPECT_EQ(m_elements.log, (std::vector<std::string>{"A", "B", "B>A"}));
}

TEST_F(SkinWindow, TheSavedStateIsVersion2AndTheStateObject)
{
    ASSERT_TRUE(LoadSkin(SkinWithParam("")));
    Param("p").SetValue(7.0f);
    CMemDataObject saved;
    ASSERT_TRUE(m_window->Serialize(saved));
    int version = 0;
    EXPECT_TRUE(saved.ReadInt("version", version));
    EXPECT_EQ(version, 2);
    Orvak::SkinEngine::CSkinModel::CState state;
    ASSERT_TRUE(saved.ReadObject("state", state));
    ASSERT_EQ(state.GetParamStates().size(), 1u);
    EXPECT_EQ(state.GetParamStates()[0].GetValue(), 7.0f);
}

TEST_F(SkinWindow, TheOlderLayoutReadsTheStatesFieldsAtTheSameLevel)
{
    ASSERT_TRUE(LoadSkin(SkinWithParam("")));
    Param("p").SetValue(7.0f);
    CMemDataObject saved;
    ASSERT_TRUE(m_window->Serialize(saved));
    Orvak::SkinEngine::CSkinModel::CState state;
    ASSERT_TRUE(saved.ReadObject("state", state));

    struct SCase
    {
        const char* name;
        bool writeVersion;
        bool expected;
    };
    for (const SCase& c : {SCase{"version 1", true, true}, SCase{"no version", false, false}})
    {
        // The state's own fields at the top level, under an older version or none.
        CMemDataObject older;
        ASSERT_TRUE(state.Serialize(older));
        older.RemoveValue("version");
        if (c.writeVersion)
            older.WriteInt("version", 1);
        Param("p").SetValue(1.0f);
        EXPECT_EQ(m_window->DeSerialize(older), c.expected) << c.name;
        EXPECT_EQ(Param("p").GetValue(), 7.0f) << c.name;
    }
}

// A saved value that no parameter can hold comes from a damaged or edited state or preset: it once
// cost the whole editor state (page, zoom and note back to the skin's defaults, nothing said). That
// value alone takes its default, and the user is told which it was.
TEST_F(SkinWindow, AValueNoParamCanHoldTakesItsDefaultIsNamedAndTheRestIsKept)
{
    ASSERT_TRUE(LoadSkin(R"(<SKIN><PARAM id="page" max="3" type="integer"/><PARAM id="zoom" min="1" max="10" default="1"/>
        <PARAM id="view.rx" min="-90" max="90" default="-30"/><STRING id="note" default="Notes"/>
        <PERSISTENT_PARAMS param_ids="page;zoom;view.rx"/><PERSISTENT_OBJECTS object_ids="note"/></SKIN>)"));
    for (const char* value : {"nan", "inf", "-inf", "1e308", "-1e308"})
    {
        SCOPED_TRACE(value);
        const std::string xml =
            std::string("<GUI><version>2</version><state><version>2</version><paramStates><paramCount>3</paramCount>"
                        "<param0><name>page</name><value>2</value></param0>"
                        "<param1><name>view.rx</name><value>") +
            value +
            "</value></param1><param2><name>zoom</name><value>7</value></param2></paramStates>"
            "<curveStates><curveCount>0</curveCount></curveStates>"
            "<surfaceStates><surfaceCount>0</surfaceCount></surfaceStates>"
            "<stringStates><stringCount>1</stringCount><string0><name>note</name><value>Mine</value></string0>"
            "</stringStates><collectionCountStates><collectionCount>0</collectionCount></collectionCountStates>"
            "</state></GUI>";
        Orvak::Serialization::CXmlDataObject saved("GUI", Orvak::Serialization::CXmlBaseDataObject::kNamedElements);
        ASSERT_TRUE(saved.LoadFromText(xml.c_str(), 0));
        Param("view.rx").SetValue(45.0f);
        const OrvakTest::CSystemLogRecorder said;
        EXPECT_TRUE(m_window->DeSerialize(saved));
        EXPECT_EQ(Param("page").GetValue(), 2.0f);
        EXPECT_EQ(Param("zoom").GetValue(), 7.0f);
        EXPECT_EQ(Param("view.rx").GetValue(), -30.0f) << "its default";
        auto* note = Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CStringObject>(
            m_window->GetSkinData().GetModel().GetObjects(), "note", false);
        ASSERT_NE(note, nullptr);
        EXPECT_STREQ(note->GetValue(), "Mine");
        EXPECT_EQ(said.Messages(),
                  std::vector<std::string>{"The saved editor state is damaged: the editor's parameter 'view.rx' holds "
                                           "no number it can take; it gets its default, and the state's other values "
                                           "are kept."});
    }
}

TEST_F(SkinWindow, ASecondSkinGetsTheFirstOnesStateByObjectName)
{
    ASSERT_TRUE(LoadSkin("first.xml", SkinWithParam("")));
    Param("p").SetValue(7.0f);
    ASSERT_TRUE(LoadSkin("second.xml", SkinWithParam(R"(<IMAGE name="A"/>)")));
    EXPECT_EQ(Param("p").GetValue(), 7.0f);
}

// A refused skin's half-built model once replaced the state saved before it, so the next skin lost the
// user's values.
TEST_F(SkinWindow, ABrokenSkinLeavesTheSavedStateToTheNextSkin)
{
    ASSERT_TRUE(LoadSkin("a.xml", SkinWithParam("")));
    Param("p").SetValue(7.0f);
    EXPECT_FALSE(LoadSkin("broken.xml", SkinWithParam(R"(<IMAGE name="B" fail="true"/>)")));
    ASSERT_TRUE(LoadSkin("a.xml", SkinWithParam("")));
    EXPECT_EQ(Param("p").GetValue(), 7.0f);
}

TEST_F(SkinWindow, OneUndoStepIsRecordedPerGestureThatChangedATrackedValue)
{
    OrvakTest::CFakeHistory history;
    m_window->SetHistoryManager(&history);
    ASSERT_TRUE(LoadSkin(SkinWithParam(R"(<HOLD name="a"/><HOLD name="b"/>)")));
    OrvakTest::CFakeCapture& a = m_elements.Capture("a");
    OrvakTest::CFakeCapture& b = m_elements.Capture("b");

    a.Capture();
    Param("p").SetValue(1.0f);
    a.Release();
    EXPECT_EQ(history.records, 1) << "one control";

    a.Capture();
    b.Capture();
    Param("p").SetValue(2.0f);
    a.Release();
    EXPECT_EQ(history.records, 1) << "b is still held";
    Param("p").SetValue(3.0f);
    b.Release();
    EXPECT_EQ(history.records, 2) << "two controls, one gesture";

    a.Capture();
    a.Release();
    Param("p").SetValue(4.0f);
    EXPECT_EQ(history.records, 2) << "a gesture without change, a change without gesture";
    a.Capture();
    a.Release();
    EXPECT_EQ(history.records, 2) << "the change before the gesture does not count";

    CMemDataObject saved;
    ASSERT_TRUE(m_window->Serialize(saved));
    a.Capture();
    EXPECT_TRUE(m_window->DeSerialize(saved));
    a.Release();
    EXPECT_EQ(history.records, 2) << "restoring a state is no change of the user's";
    m_window->SetHistoryManager(nullptr);
}

TEST_F(SkinWindow, APersistentChangeNotifiesOnTheWindowsThreadAfterAPost)
{
    CCountingCommand notified;
    m_window->GetNotificationEventProvider().AddListener(notified);
    ASSERT_TRUE(LoadSkin(SkinWithParam("")));
    Param("p").SetValue(5.0f);
    EXPECT_EQ(notified.runs.load(), 0);
    Turn();
    EXPECT_EQ(notified.runs.load(), 1);
    m_window->GetNotificationEventProvider().RemoveListener(notified);
}

TEST_F(SkinWindow, NoQueuedNotificationRunsAfterTheViewOrTheWindowIsGone)
{
    CCountingCommand notified;
    m_window->GetNotificationEventProvider().AddListener(notified);
    ASSERT_TRUE(LoadSkin(SkinWithParam("")));
    Param("p").SetValue(5.0f);
    m_window->DestroySystemObject();
    Turn();
    EXPECT_EQ(notified.runs.load(), 0) << "unloaded with the post queued";

    ASSERT_TRUE(LoadSkin(SkinWithParam("")));
    Param("p").SetValue(6.0f);
    m_window->GetNotificationEventProvider().RemoveListener(notified);
    m_window.reset();
    Turn();
    EXPECT_EQ(notified.runs.load(), 0) << "destroyed with the post queued";
}

TEST_F(SkinWindow, RightClicksAndControlClicksGoToTheContextClickTarget)
{
    namespace Driver = Platform::AppKit::Driver;
    ASSERT_TRUE(LoadSkin("<SKIN/>"));
    CClickCounter target;
    m_window->SetContextClickTarget(&target);
    Driver::Click(m_hostWindow, 5, 5);
    EXPECT_EQ(target.left + target.right, 0) << "a plain click stays with the skin";
    Driver::Click(m_hostWindow, 5, 5, 1);
    EXPECT_EQ(target.right, 1);
    Driver::Click(m_hostWindow, 5, 5, 0, Platform::AppKit::NSControlKeyMask);
    EXPECT_EQ(target.left, 1);
    // Presses given as single clicks, however soon they follow each other, are single clicks to the
    // end: their ups say so too.
    for (int click = 2; click <= 3; ++click)
    {
        Driver::MouseDown(m_hostWindow, 5, 5, 1, 0, 1);
        Driver::MouseUp(m_hostWindow, 5, 5, 1);
        EXPECT_EQ(target.right, click);
    }
    m_window->SetContextClickTarget(nullptr);
}

// A count pushed past the skin's widget bound while the skin is shown holds at the items that fit: the
// item that would pass it is left out whole, the count parameter reads the count held, and one warning
// box says which collection holds how many items and why, with no parse error, line or information.
// It is said once a load, however often the count is pushed there again (the last count pushed within a
// refresh of the displays goes in at its end); a load that restores the count from the saved state holds
// it and says it again.
TEST_F(SkinWindow, ACountPastTheWidgetBoundWhileShownIsHeldAndSaidOnce)
{
    const std::string skin = R"(<SKIN><PARAM id="n" min="0" max="100" default="1" persistent="true"/>
        <COLLECTION id="c" count="1"><TEXT value="a"/><TEXT value="b"/><TEXT value="c"/></COLLECTION>
        <PARAM_LINK from="n" to="c.count"/></SKIN>)";
    ASSERT_TRUE(LoadSkin(skin)) << (m_presenter.texts.empty() ? "" : m_presenter.texts.back());
    Orvak::SkinEngine::CSkinBudget& budget = m_window->GetSkinData().GetBudget();
    const int own = budget.GetWidgetCount() - 3;
    // Room for three items, not four.
    budget.SetWidgetLimit(own + 11);
    m_presenter.titles.clear();
    m_presenter.texts.clear();
    const std::string said = "Collection \"c\" holds 3 items, as many as fit: one skin makes at most " +
                             std::to_string(own + 11) + " widgets, the items of its collections included.";
    const auto expectHeld = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Param("c.count").GetValue(), 3.0f);
        EXPECT_EQ(budget.GetWidgetCount(), own + 9) << "the item left out gave its widgets back";
    };

    Param("n").SetValue(5.0f);
    expectHeld("pushed to 5");
    EXPECT_TRUE(m_presenter.texts.empty()) << "said once the change is over";
    Turn();
    ASSERT_EQ(m_presenter.titles, (std::vector<std::string>{"Skin Parsing Warning"}));
    const std::string& text = m_presenter.texts.front();
    EXPECT_NE(text.find("- warning: " + said), std::string::npos) << text;
    for (const char* unsaid : {"Line ", "error", "info", "too many widgets"})
        EXPECT_EQ(text.find(unsaid), std::string::npos) << unsaid << " in " << text;

    for (const float pushed : {7.0f, 1.0f, 4.0f})
    {
        Param("n").SetValue(pushed);
        Turn();
    }
    Advance(Orvak::SkinEngine::CSkinUICollectionItemFactory::kPacingPeriodMs);
    expectHeld("pushed to 7, down to 1, then up to 4");
    EXPECT_EQ(m_presenter.texts.size(), 1U) << m_presenter.texts.back();

    // The saved state asks for 4 items again.
    ASSERT_TRUE(LoadSkin(skin));
    expectHeld("loaded from the saved state");
    Turn();
    ASSERT_EQ(m_presenter.texts.size(), 2U);
    EXPECT_NE(m_presenter.texts.back().find(said), std::string::npos) << m_presenter.texts.back();
}

// The factory default skin as the build ships it: the elements it uses, the objects its pre-parse asks
// the editor for, what each of the analyser's inputs, outputs and curves is bound to, and the images it
// names.

#include "DefaultSkin/DefaultSkinSupport.h"
#include "Host/HostProcess.h"
#include "Support/TemporaryFolder.h"

#include "Orvak/SkinEngine/Model/ISkinModelExposure.h"
#include "Orvak/SkinEngine/Parser/ReportParsingLog.h"
#include "Orvak/SkinEngine/UI/CGUISkinWindow.h"
#include "PluginsFilters/LumetraProDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
using DefaultSkinTest::SElement;

// Parses the skin anew on each call. A failed read is recorded as a test failure but does not stop
// the caller, since gtest's ASSERT macros cannot be used in a function that returns a value;
// callers must therefore expect a short or empty list.
std::vector<SElement> SkinElements()
{
    std::vector<SElement> elements;
    std::string log;
    EXPECT_TRUE(DefaultSkinTest::ReadSkinElements(DefaultSkinTest::SkinPath(), elements, log)) << log;
    return elements;
}

std::vector<std::string> Numbered(const std::string& stem, size_t count)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i)
        names.push_back(stem + std::to_string(i));
    return names;
}

// The analyser's objects as the editor offers them: the master bypass ahead of the inputs.
std::vector<std::string> Inputs()
{
    // The extra name makes room for the bypass at dsp.input0, so the description's input i is
    // dsp.input(i+1): with four inputs the names run from dsp.input0 to dsp.input4.
    return Numbered("dsp.input", PluginsFilters::GetLumetraProInputParamsInfo().GetCount() + 1);
}
std::vector<std::string> Outputs()
{
    // Nothing is put ahead of the outputs, so here the number is the output's own index. The count
    // comes from the plug-in's description, so an output added there is at once demanded of the
    // skin by the tests below.
    return Numbered("dsp.output", PluginsFilters::GetLumetraProOutputParamsInfo().GetCount());
}
std::vector<std::string> Curves()
{
    return Numbered("dsp.output_curve", PluginsFilters::GetLumetraProCurvesInfo().GetCount());
}

// Keeps the parse reports of the skin window of these tests.
class CRecordingPresenter final : public Orvak::SkinEngine::IParsingReportPresenter
{
public:
    // The presenter is shared by the whole process, so the one found in place is kept and put back
    // by the destructor. Nested instances must end in reverse order of their creation for that to
    // restore the right one.
    CRecordingPresenter() { m_previous = Orvak::SkinEngine::SetParsingReportPresenter(this); }
    ~CRecordingPresenter() override { Orvak::SkinEngine::SetParsingReportPresenter(m_previous); }
    // A copy would hold the same previous presenter and put it back when it died, cutting off the
    // original while it was still recording.
    CRecordingPresenter(const CRecordingPresenter&) = delete;
    CRecordingPresenter& operator=(const CRecordingPresenter&) = delete;

    void ShowErrorMessageBox(Orvak::GUI::IWidget*, const char* text, const char* title) override { Note(text, title); }
    void ShowWarningMessageBox(Orvak::GUI::IWidget*, const char* text, const char* title) override
    {
        Note(text, title);
    }
    void ShowInfoMessageBox(Orvak::GUI::IWidget*, const char* text, const char* title) override { Note(text, title); }

    // One "title: text" line for each report, in order of arrival; an empty string means that
    // nothing was reported.
    std::string reports;

private:
    // Errors, warnings and plain information all end here without distinction, so even an
    // information message makes a test that expects no reports fail. Both pointers must be
    // non-null, as they are turned into strings.
    void Note(const char* text, const char* title) { reports += std::string(title) + ": " + text + "\n"; }
    Orvak::SkinEngine::IParsingReportPresenter* m_previous = nullptr;
};

// Every element of the skin language's widget and layout table but the font loader (no font file is
// shipped) and the collection elements (the product has no collections).
TEST(DefaultSkinFile, UsesEveryElementOfTheSkinLanguage)
{
    // Names are compared exactly, case included, and one use anywhere in the skin is enough.
    const char* required[] = {
        "ROW", "COLUMN", "LAYER_STACK", "CELL", "TABLE", "TABLE_ROW", "IMAGE", "IMAGE_GROUP_BOX", "TEXT",
        "TEXT_FIELD", "PARAM_TEXT", "PARAM_TEXT_CONTROL", "TEXT_EDIT_BOX", "PARAM_TEXT_EDIT_BOX", "TOOLTIP",
        "PARAM_TOOLTIP", "IMAGE_PARAM_KNOB", "IMAGE_PARAM_SLIDER", "IMAGE_PARAM_METER", "IMAGE_PARAM_LINEAR_METER",
        "IMAGE_PARAM_BUTTON", "INVISIBLE_PARAM_BUTTON", "IMAGE_PARAM_TOGGLE_SWITCH", "INVISIBLE_PARAM_TOGGLE_SWITCH",
        "IMAGE_PARAM_MENU_BUTTON", "INVISIBLE_PARAM_MENU_BUTTON", "IMAGE_ACTION_BUTTON", "INVISIBLE_ACTION_BUTTON",
        "XY_PARAM_PAD", "XY_ZOOM_SELECT_PAD", "XYZ_IMAGE_PARAM_JOYSTICK", "XYZ_PARAM_SCRATCH_PAD", "CURVE_GRAPH",
        "XY_CURVES_GRAPH", "CURVE_GRID", "CURVE_XSCALE", "CURVE_YSCALE", "SURFACE_COLORMAP_2DPLOT", "COLOR_SCALE",
        "RULER", "GRID", "VIEW_3D", "COLOR_SURFACE_3D", "XY_CURVES_3D", "GRID_3D"};
    const std::vector<SElement> elements = SkinElements();
    // Must stop the test when the list is empty, because front() below has no meaning on an empty
    // vector.
    ASSERT_FALSE(elements.empty());
    EXPECT_EQ(elements.front().name, "SKIN");
    for (const char* name : required)
    {
        const auto count = std::count_if(elements.begin(), elements.end(),
                                         [&](const SElement& element) { return element.name == name; });
        EXPECT_GT(count, 0) << "the skin uses no " << name;
    }
    for (const char* absent : {"LOAD_FONT", "COLLECTION", "FOREACH"})
    {
        EXPECT_TRUE(std::none_of(elements.begin(), elements.end(),
                                 [&](const SElement& element) { return element.name == absent; }))
            << absent;
    }
    // Its timers run on the window's loop, and its MODEL section comes first.
    EXPECT_TRUE(elements.front().Get("refresh_priority").empty());
    const auto model = std::find_if(elements.begin(), elements.end(),
                                    [](const SElement& element) { return element.name == "MODEL"; });
    // Has to stop the test here: without a MODEL element the distance computed next would be the
    // length of the list, not a position.
    ASSERT_NE(model, elements.end()) << "the skin keeps its page, zoom and note in a MODEL section";
    // The root SKIN element is at index 0, so index 1 means that MODEL is the very next element
    // read.
    EXPECT_EQ(model - elements.begin(), 1);
}

// The pre-parse reports nothing, and its set names every object of the analyser, every action of the
// editor and every exposed object of the plug-in's two models.
TEST(DefaultSkinFile, ThePreParseAsksForEveryObjectTheEditorOffers)
{
    // Declared before the window so that it is installed before the parse and destroyed after the
    // window, catching whatever is reported in between.
    CRecordingPresenter presenter;
    Orvak::SkinEngine::CGUISkinWindow window;
    const Orvak::SkinEngine::ISkinModelExposure* exposure = window.PreParse(DefaultSkinTest::SkinPath().c_str());
    ASSERT_NE(exposure, nullptr) << presenter.reports;
    EXPECT_EQ(presenter.reports, "");

    // Gathers the names of all groups into one list, so that the single loop at the end can print
    // each missing one by name.
    std::vector<std::string> wanted = Inputs();
    for (const auto& names : {Outputs(), Curves()})
        wanted.insert(wanted.end(), names.begin(), names.end());
    for (const char* action : {"OpenMenu", "DisplayAbout", "OpenManual", "OpenWebsite", "Undo", "Redo", "LoadPreset",
                               "SavePreset", "ResetPresetMIDISettings"})
        wanted.emplace_back(action);
    for (const char* model : {"/Model/model.model", "/Model/shared.model"})
    {
        const std::vector<std::string> objects = DefaultSkinTest::ExposedModelObjects(DefaultSkinTest::DataFolder() + model);
        // An empty list would add nothing to the wanted names, and the test would pass without
        // having looked at this model.
        EXPECT_FALSE(objects.empty()) << model;
        wanted.insert(wanted.end(), objects.begin(), objects.end());
    }
    wanted.emplace_back("midi.last_message.channel");
    wanted.emplace_back("midi.last_message.cc");
    // The check goes one way: each wanted name must be matched, while a name the skin asks for
    // beyond these goes unnoticed.
    for (const std::string& name : wanted)
        EXPECT_TRUE(exposure->Matches(name.c_str())) << name;
}

// Each input is bound to a control a user moves, each output and curve to a display.
TEST(DefaultSkinFile, BindsEveryInputToAControlAndEveryOutputToADisplay)
{
    // An element kind and those of its attributes that can name a bound object; a pad or joystick
    // has one for each axis, and an object on any of them counts as bound.
    struct SBinding
    {
        const char* element;
        std::vector<const char*> attributes;
    };
    const SBinding controls[] = {
        {"IMAGE_PARAM_KNOB", {"param_id"}},
        {"IMAGE_PARAM_SLIDER", {"param_id"}},
        {"PARAM_TEXT_CONTROL", {"param_id"}},
        {"PARAM_TEXT_EDIT_BOX", {"param_id"}},
        {"IMAGE_PARAM_BUTTON", {"param_id"}},
        {"INVISIBLE_PARAM_BUTTON", {"param_id"}},
        {"IMAGE_PARAM_TOGGLE_SWITCH", {"param_id"}},
        {"INVISIBLE_PARAM_TOGGLE_SWITCH", {"param_id"}},
        {"IMAGE_PARAM_MENU_BUTTON", {"param_id"}},
        {"INVISIBLE_PARAM_MENU_BUTTON", {"param_id"}},
        {"XY_PARAM_PAD", {"x_param_id", "y_param_id"}},
        {"XYZ_IMAGE_PARAM_JOYSTICK", {"x_param_id", "y_param_id", "z_param_id"}},
        {"XYZ_PARAM_SCRATCH_PAD", {"x_param_id", "y_param_id", "z_param_id"}},
    };
    // PARAM_TEXT counts as a display and PARAM_TEXT_CONTROL as a control, so an input shown only
    // by a PARAM_TEXT still fails for want of a control.
    const SBinding displays[] = {
        {"PARAM_TEXT", {"param_id"}},
        {"IMAGE_PARAM_METER", {"param_id"}},
        {"IMAGE_PARAM_LINEAR_METER", {"param_id"}},
        {"CURVE_GRAPH", {"curve_id"}},
        {"XY_CURVES_GRAPH", {"x_curve_id", "y_curve_id"}},
        {"XY_CURVES_3D", {"x_curve_id", "y_curve_id"}},
    };
    const std::vector<SElement> elements = SkinElements();
    // Generic because the two tables differ in length and so in type; taking the table by
    // reference keeps it an array that the inner loop can walk.
    const auto boundIn = [&](const auto& kinds) {
        std::set<std::string> bound;
        for (const SElement& element : elements)
        {
            for (const SBinding& kind : kinds)
            {
                if (element.name != kind.element)
                    continue;
                // An empty attribute value may land in the set without harm, since no name looked
                // up below is empty.
                for (const char* attribute : kind.attributes)
                    bound.insert(element.Get(attribute));
            }
        }
        return bound;
    };
    const std::set<std::string> controlled = boundIn(controls);
    const std::set<std::string> displayed = boundIn(displays);
    // A set holds a name once at most, so a count of 1 means bound at least once: an input on both
    // a knob and a text control passes.
    for (const std::string& input : Inputs())
        EXPECT_EQ(controlled.count(input), 1u) << input << " has no control";
    for (const auto& names : {Outputs(), Curves()})
    {
        for (const std::string& output : names)
            EXPECT_EQ(displayed.count(output), 1u) << output << " has no display";
    }
}

// A pad laid over a display reads what the display shows only when it covers the display's whole
// area: the history map's probe and the histogram's zoom selector are each the size of their display.
TEST(DefaultSkinFile, EachPadCoversTheDisplayItReads)
{
    struct SPair
    {
        const char* pad;
        const char* padAttribute;
        const char* padValue;
        const char* display;
        const char* displayAttribute;
        const char* displayValue;
    };
    const SPair pairs[] = {
        {"XY_PARAM_PAD", "y_param_id", "probe_position", "SURFACE_COLORMAP_2DPLOT", "surface_id", "history.instant"},
        {"XY_ZOOM_SELECT_PAD", "x_zoom_param_id", "zoom", "CURVE_GRAPH", "curve_id", "dsp.output_curve0"},
    };
    const std::vector<SElement> elements = SkinElements();
    // Returns the first match in the order of the list, or null. The pointer leads into the
    // elements vector, which must stay unchanged while it is used. The return type is spelled out
    // because the two return statements would otherwise deduce different types.
    const auto find = [&](const char* name, const char* attribute, const char* value) -> const SElement* {
        for (const SElement& element : elements)
        {
            if (element.name == name && element.Get(attribute) == value)
                return &element;
        }
        return nullptr;
    };
    for (const SPair& pair : pairs)
    {
        const SElement* pad = find(pair.pad, pair.padAttribute, pair.padValue);
        const SElement* display = find(pair.display, pair.displayAttribute, pair.displayValue);
        ASSERT_NE(pad, nullptr) << pair.pad;
        ASSERT_NE(display, nullptr) << pair.display;
        // Sizes are compared as the text written in the skin, so the same number spelled in two
        // ways counts as a difference.
        EXPECT_EQ(pad->Get("width"), display->Get("width")) << pair.pad;
        EXPECT_EQ(pad->Get("height"), display->Get("height")) << pair.pad;
    }
}

// The host's help names the skin's pages as its "page" parameter lists them, each with its number, so
// that --skin-param page=N can be typed from it.
TEST(DefaultSkinFile, TheHostsHelpListsItsPages)
{
    std::string pages;
    for (const SElement& element : SkinElements())
    {
        if (element.name == "PARAM" && element.Get("id") == "page")
            pages = element.Get("enum_values");
    }
    ASSERT_FALSE(pages.empty()) << "the skin keeps its page in a parameter \"page\"";
    const OrvakTest::CTemporaryFolder home;
    const HostTest::SHostRun help = HostTest::RunHostProcess(home.Path(), {"--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    int page = 0;
    // Splits the list at semicolons. For "A;B", start 0 gives "page=0 A", start 2 finds no further
    // semicolon and takes the rest as "page=1 B", then start becomes 4, past the size of 3, and
    // the loop ends with page at 2. The <= lets an empty name after a final semicolon count as a
    // page too.
    for (size_t start = 0; start <= pages.size(); ++page)
    {
        const size_t end = std::min(pages.find(';', start), pages.size());
        const std::string named = "page=" + std::to_string(page) + " " + pages.substr(start, end - start);
        EXPECT_NE(help.out.find(named), std::string::npos) << named << " in\n" << help.out;
        start = end + 1;
    }
    // After the loop, page is the number of pages, which is one more than the last valid number.
    EXPECT_EQ(help.out.find("page=" + std::to_string(page)), std::string::npos) << "no page past the skin's";
}

// Every image the skin names was made by the build, in the data folder's skin folder.
TEST(DefaultSkinFile, EveryImageItNamesExistsInTheSkinFolder)
{
    const std::filesystem::path folder = std::filesystem::path(DefaultSkinTest::SkinPath()).parent_path();
    // Resolved in the same way as the image paths below, so that links or ".." in either cannot
    // upset the comparison of their beginnings.
    const std::filesystem::path canonicalFolder = std::filesystem::weakly_canonical(folder);
    int images = 0;
    for (const SElement& element : SkinElements())
    {
        for (const auto& attribute : element.attributes)
        {
            const std::string& name = attribute.first;
            const std::string& value = attribute.second;
            const auto endsWith = [&](const std::string& end) {
                // The length is tested first because the subtraction would wrap around for a name
                // shorter than the ending, and compare would throw.
                return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
            };
            // Tells image attributes by name alone: "image" itself, or names such as "x_image",
            // "image_x", "x_image_y" and "x_mask". "image_orientation" fits the "image_" pattern
            // but is left out by name.
            const bool image = (name == "image" || endsWith("_image") || name.rfind("image_", 0) == 0 ||
                                name.find("_image_") != std::string::npos || endsWith("_mask")) &&
                               name != "image_orientation";
            if (!image || value.empty())
                continue;
            // Counted so that the test cannot pass merely because no attribute was recognised as
            // an image.
            ++images;
            // The weak form accepts a path that does not exist, so a missing image is reported by
            // the check below instead of ending the test with an exception.
            const std::filesystem::path path = std::filesystem::weakly_canonical(folder / value);
            EXPECT_TRUE(std::filesystem::is_regular_file(path)) << element.name << " " << name << "=" << value;
            // A result of 0 means the path begins with the folder. The added slash matters:
            // without it, /a/skin2/x.png would pass as lying inside /a/skin.
            EXPECT_EQ(path.string().rfind(canonicalFolder.string() + "/", 0), 0u) << value << " lies outside";
        }
    }
    EXPECT_GT(images, 0);
}
} // namespace

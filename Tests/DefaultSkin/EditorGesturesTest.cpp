// The product's editor with the factory default skin, in this process through the bundle as a host runs
// it, played as a user plays it: each control is found where the editor draws it (the areas that change
// when the host moves the control), and the host reads what the gesture did.

#include "DefaultSkin/DefaultSkinSupport.h"

#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/DocumentOpener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
namespace Driver = Platform::AppKit::Driver;
using DefaultSkinTest::SBox;

// Nothing is launched when a gesture opens a document or a web page.
class CRecordingOpener final : public Platform::Foundation::IDocumentOpener
{
public:
    bool Open(const char* target) override
    {
        opened.emplace_back(target);
        return true;
    }
    std::vector<std::string> opened;
};

class DefaultSkinGestures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Driver::Reset();
        std::string error;
        ASSERT_TRUE(m_editor.Open(error)) << error;
    }
    void TearDown() override { Driver::Reset(); }

    // The control's number, and the control values of the two texts.
    int Control(const std::string& name, const std::string& low, const std::string& high, int32_t& lowValue,
                int32_t& highValue) const
    {
        const int control = m_editor.Control(name + "=" + low, lowValue);
        EXPECT_EQ(m_editor.Control(name + "=" + high, highValue), control) << name;
        EXPECT_NE(control, 0) << name;
        return control;
    }

    // Every control's value, to be put back after a probe that did something else.
    std::vector<int32_t> ControlValues()
    {
        std::vector<int32_t> values;
        for (int control = 1; control <= m_editor.Instance().GetControlCount(); ++control)
            values.push_back(m_editor.ControlValue(control));
        return values;
    }
    void RestoreControls(const std::vector<int32_t>& values)
    {
        for (int control = 1; control <= static_cast<int>(values.size()); ++control)
        {
            if (m_editor.ControlValue(control) != values[static_cast<size_t>(control - 1)])
                m_editor.SetControl(control, values[static_cast<size_t>(control - 1)]);
        }
    }

    // Plays the gesture on each area in turn until `done` holds; the controls are put back after each
    // area that did not do it. The area that did, or none.
    const SBox* PlayUntil(const std::vector<SBox>& areas, const std::function<void(const SBox&)>& gesture,
                          const std::function<bool()>& done)
    {
        for (const SBox& area : areas)
        {
            const std::vector<int32_t> before = ControlValues();
            gesture(area);
            m_editor.Settle();
            if (done())
                return &area;
            RestoreControls(before);
        }
        return nullptr;
    }

    void Drag(const SBox& area, int dx, int dy)
    {
        Platform::Runtime::Object* window = m_editor.Window();
        Driver::MouseDown(window, area.CenterX(), area.CenterY());
        Driver::MouseDrag(window, area.CenterX() + dx / 8, area.CenterY() + dy / 8);
        Driver::MouseDrag(window, area.CenterX() + dx, area.CenterY() + dy);
        Driver::MouseUp(window, area.CenterX() + dx, area.CenterY() + dy);
    }
    void Click(const SBox& area) { Driver::Click(m_editor.Window(), area.CenterX(), area.CenterY()); }

    // Opens the editor's menu with a right click on its corner and chooses the item of that title at its
    // top level; false when no menu with it was shown.
    bool ChooseInEditorMenu(const std::string& title)
    {
        bool found = false;
        Driver::SetMenuChooser([&](const Platform::AppKit::SMenuModel& menu) -> std::optional<std::vector<int>> {
            for (size_t i = 0; i < menu.entries.size(); ++i)
            {
                if (menu.entries[i].title == title && menu.entries[i].enabled)
                {
                    found = true;
                    return std::vector<int>{static_cast<int>(i)};
                }
            }
            return std::nullopt;
        });
        // A single click each time, however soon after the last one.
        const size_t menus = Driver::Menus().size();
        Driver::MouseDown(m_editor.Window(), 1, 1, 1, 0, 1);
        Driver::MouseUp(m_editor.Window(), 1, 1, 1);
        m_editor.Settle();
        Driver::SetMenuChooser(nullptr);
        return found && Driver::Menus().size() > menus;
    }

    // The box of the pixels around the first place (on TooltipAreas' grid) whose tooltip is the text:
    // what a user aims at. None when no place shows it.
    std::optional<SBox> AreaWithTooltip(const std::string& text)
    {
        Platform::Runtime::Object* window = m_editor.Window();
        if (const std::optional<SBox> found = DefaultSkinTest::TooltipArea(m_editor, text))
        {
            const SBox& area = *found;
            if (Driver::TooltipAt(window, area.CenterX(), area.CenterY()) != text)
                return std::nullopt;
            constexpr int kReach = 24;
            SBox box{area.CenterX(), area.CenterY(), area.CenterX() + 1, area.CenterY() + 1};
            for (int y = area.CenterY() - kReach; y <= area.CenterY() + kReach; ++y)
            {
                for (int x = area.CenterX() - kReach; x <= area.CenterX() + kReach; ++x)
                {
                    if (Driver::TooltipAt(window, x, y) == text)
                        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                               std::max(box.bottom, y + 1)};
                }
            }
            return box;
        }
        return std::nullopt;
    }

    // Plays the signal's first second and a half, then drags over the middle half of the histogram (the
    // largest area that the signal changes); the picture zoomed, and the areas that the zoom changed.
    OrvakTest::SRgbaPicture PlayAndZoom(std::vector<SBox>* zoomedAreas = nullptr)
    {
        const OrvakTest::SRgbaPicture silent = m_editor.Picture();
        m_editor.Render(0.0, 1.5);
        const OrvakTest::SRgbaPicture playing = m_editor.Picture();
        const std::vector<SBox> moving = DefaultSkinTest::ChangedAreas(silent, playing);
        EXPECT_FALSE(moving.empty());
        if (moving.empty())
            return playing;
        const SBox& graph = moving.front();
        Platform::Runtime::Object* window = m_editor.Window();
        Driver::MouseDown(window, graph.left + graph.Width() / 4, graph.CenterY());
        Driver::MouseDrag(window, graph.CenterX(), graph.CenterY());
        Driver::MouseDrag(window, graph.left + graph.Width() * 3 / 4, graph.CenterY());
        Driver::MouseUp(window, graph.left + graph.Width() * 3 / 4, graph.CenterY());
        const OrvakTest::SRgbaPicture zoomed = m_editor.Picture();
        // What changed in the graph's columns (the undo step that the zoom records shows elsewhere).
        std::vector<SBox> changed;
        for (const SBox& area : DefaultSkinTest::ChangedAreas(playing, zoomed))
        {
            if (area.left < graph.right && graph.left < area.right)
                changed.push_back(area);
        }
        EXPECT_FALSE(changed.empty()) << "the drag zoomed nothing";
        // The graphs, their grid and the scale below them follow the one zoom: what changed spans the
        // graph's width and reaches below it.
        if (!changed.empty())
        {
            SBox all = changed.front();
            for (const SBox& part : changed)
                all = {std::min(all.left, part.left), std::min(all.top, part.top), std::max(all.right, part.right),
                       std::max(all.bottom, part.bottom)};
            EXPECT_GE(all.Width(), graph.Width() * 3 / 4);
            EXPECT_GT(all.bottom, graph.bottom) << "the scale under the graph did not follow";
        }
        if (zoomedAreas != nullptr)
            *zoomedAreas = changed;
        return zoomed;
    }

    CRecordingOpener m_opener;
    Platform::Foundation::CScopedDocumentOpener m_scopedOpener{m_opener};
    DefaultSkinTest::CHostedEditor m_editor;
};

// Dragged up and to the right, far past its end, the control that shows Gain reaches its top: the host's
// control reads +12 dB.
TEST_F(DefaultSkinGestures, DraggingTheGainControlToItsTopGivesTheHostTwelveDecibels)
{
    int32_t bottom = 0;
    int32_t top = 0;
    const int gain = Control("Gain", "-12", "12", bottom, top);
    int32_t centre = 0;
    m_editor.Control("Gain=0", centre);
    const std::vector<SBox> areas = DefaultSkinTest::AreasShowingControl(m_editor, gain, bottom, centre);
    ASSERT_FALSE(areas.empty()) << "the editor shows no change of Gain";
    const SBox* dragged = PlayUntil(areas, [&](const SBox& area) { Drag(area, 600, -600); },
                                    [&] { return m_editor.ControlValue(gain) == top; });
    ASSERT_NE(dragged, nullptr) << "no drag on what shows Gain took it to its top";
    EXPECT_NE(m_editor.Instance().GetValueText(gain, m_editor.ControlValue(gain)).find("12"), std::string::npos);
}

// A click on what shows the master bypass switches it, and a second click switches it back.
TEST_F(DefaultSkinGestures, AClickOnTheBypassButtonSwitchesTheMasterBypass)
{
    int32_t off = 0;
    int32_t on = 0;
    const int bypass = Control("Bypass", "Off", "On", off, on);
    ASSERT_EQ(bypass, 1) << "the master bypass is the host's first control";
    const std::vector<SBox> areas = DefaultSkinTest::AreasShowingControl(m_editor, bypass, on, off);
    ASSERT_FALSE(areas.empty()) << "the editor shows no change of the bypass";
    const SBox* button = PlayUntil(areas, [&](const SBox& area) { Click(area); },
                                   [&] { return m_editor.ControlValue(bypass) == on; });
    ASSERT_NE(button, nullptr) << "no click on what shows the bypass switched it";
    Click(*button);
    m_editor.Settle();
    EXPECT_EQ(m_editor.ControlValue(bypass), off);
}

// Held down, what resets the peaks keeps its control at 1 exactly for as long as it is held, the
// editor's timers ticking meanwhile; let go, it is back at 0. It may draw nothing of its own: the areas
// with a tooltip are tried too.
TEST_F(DefaultSkinGestures, ResetPeakHeldKeepsItsControlAtOneWhileHeld)
{
    int32_t zero = 0;
    int32_t one = 0;
    const int reset = Control("Reset Peak", "0", "1", zero, one);
    Platform::Runtime::Object* window = m_editor.Window();
    // Whether a press on the area held the reset (and letting go ended it); the controls as before if not.
    const auto holds = [&](const SBox& area) {
        const std::vector<int32_t> before = ControlValues();
        Driver::MouseDown(window, area.CenterX(), area.CenterY());
        m_editor.Settle();
        const bool pressed = m_editor.ControlValue(reset) == one;
        if (pressed)
        {
            EXPECT_EQ(Host::ControlValueToFloat(m_editor.ControlValue(reset), 0.0, 1.0), 1.0f);
            m_editor.Settle();
            EXPECT_EQ(m_editor.ControlValue(reset), one) << "still held";
        }
        Driver::MouseUp(window, area.CenterX(), area.CenterY());
        m_editor.Settle();
        if (pressed)
            EXPECT_EQ(m_editor.ControlValue(reset), zero) << "let go";
        else
            RestoreControls(before);
        return pressed;
    };
    // What shows the control first; the areas with a tooltip (a scan of the whole editor) only when none
    // of those resets the peaks.
    const std::vector<SBox> shown = DefaultSkinTest::AreasShowingControl(m_editor, reset, one, zero);
    bool held = std::any_of(shown.begin(), shown.end(), holds);
    if (!held)
    {
        const std::vector<SBox> tips = DefaultSkinTest::TooltipAreas(m_editor);
        held = std::any_of(tips.begin(), tips.end(), holds);
    }
    EXPECT_TRUE(held) << "nothing in the editor resets the peaks while held";
}

// A knob gesture is one step of the editor's history. The title's Undo button, which the step enables,
// clicked in its middle, puts the value back, and its Redo button then turns it again; Undo and Redo in the editor's menu (a
// right click on the editor), opened twice in a row on the same editor, do the same.
TEST_F(DefaultSkinGestures, UndoAfterAKnobGesturePutsTheValueBack)
{
    int32_t low = 0;
    int32_t high = 0;
    const int precision = Control("Precision", "0", "200", low, high);
    const int32_t initial = m_editor.ControlValue(precision);
    const std::vector<SBox> knob = DefaultSkinTest::AreasShowingControl(m_editor, precision, low, initial);
    ASSERT_FALSE(knob.empty());
    const SBox* turned = PlayUntil(knob, [&](const SBox& area) { Drag(area, 0, -40); },
                                   [&] { return m_editor.ControlValue(precision) != initial; });
    ASSERT_NE(turned, nullptr) << "no drag on what shows Precision moved it";
    const int32_t turnedValue = m_editor.ControlValue(precision);

    const std::optional<SBox> undoButton = AreaWithTooltip("Undo");
    ASSERT_TRUE(undoButton.has_value()) << "the title shows no enabled Undo button";
    Click(*undoButton);
    m_editor.Settle();
    EXPECT_EQ(m_editor.ControlValue(precision), initial) << "the title's Undo button did nothing";
    const std::optional<SBox> redoButton = AreaWithTooltip("Redo");
    ASSERT_TRUE(redoButton.has_value()) << "the title shows no enabled Redo button";
    Click(*redoButton);
    m_editor.Settle();
    EXPECT_EQ(m_editor.ControlValue(precision), turnedValue) << "the title's Redo button did nothing";

    ASSERT_TRUE(ChooseInEditorMenu("Undo"));
    EXPECT_EQ(m_editor.ControlValue(precision), initial);
    ASSERT_TRUE(ChooseInEditorMenu("Redo")) << "no second menu on the same editor";
    EXPECT_EQ(m_editor.ControlValue(precision), turnedValue);
}

// The editor's menu offers the user manual and the legal notices, which the data folder holds: each
// opens its file there, one after the other on the same editor.
TEST_F(DefaultSkinGestures, TheMenuOpensTheManualAndTheLegalNoticesOfTheDataFolder)
{
    for (const char* item : {"Legal Information", "User Manual"})
    {
        SCOPED_TRACE(item);
        m_opener.opened.clear();
        const size_t alerts = Driver::Alerts().size();
        ASSERT_TRUE(ChooseInEditorMenu(item));
        ASSERT_EQ(m_opener.opened.size(), 1u) << Driver::Alerts().size() - alerts << " alerts instead";
        const std::string& opened = m_opener.opened.front();
        EXPECT_EQ(opened.rfind(DefaultSkinTest::DataFolder() + "/", 0), 0u) << opened;
        EXPECT_TRUE(std::filesystem::exists(opened)) << opened;
    }
}

// Closing and opening the editor again keeps what the skin holds: the histogram zoomed by a drag over
// half of it shows zoomed again, as it was.
TEST_F(DefaultSkinGestures, ClosingAndReopeningTheEditorKeepsTheSkinsState)
{
    const OrvakTest::SRgbaPicture zoomed = PlayAndZoom();
    m_editor.CloseEditor();
    std::string error;
    ASSERT_TRUE(m_editor.ReopenEditor(error)) << error;
    const OrvakTest::SRgbaPicture reopened = m_editor.Picture();
    EXPECT_TRUE(DefaultSkinTest::ChangedAreas(zoomed, reopened).empty()) << "the editor opened otherwise";
}

// The note and the zoom are part of the plug-in's state: a fresh instance given the saved state, and the
// same signal, opens its editor with the note and zoomed alike (its history of undo steps is its own).
TEST_F(DefaultSkinGestures, AFreshInstanceGivenTheSavedStateOpensItsEditorAsItWas)
{
    // The note, edited where the editor shows it: the text field whose tooltip is the note.
    std::vector<DefaultSkinTest::SElement> elements;
    std::string log;
    ASSERT_TRUE(DefaultSkinTest::ReadSkinElements(DefaultSkinTest::SkinPath(), elements, log)) << log;
    const auto note = std::find_if(elements.begin(), elements.end(), [](const DefaultSkinTest::SElement& element) {
        return element.name == "STRING" && element.Get("id") == "note";
    });
    ASSERT_NE(note, elements.end()) << "the skin keeps a note";
    const std::string written = "Bridge: the pad goes wide";
    const std::optional<SBox> field = DefaultSkinTest::TooltipArea(m_editor, note->Get("default"));
    ASSERT_TRUE(field.has_value() &&
                Driver::TooltipAt(m_editor.Window(), field->CenterX(), field->CenterY()) == note->Get("default"))
        << "no tooltip shows the note";
    Platform::Runtime::Object* window = m_editor.Window();
    // A click opens the field's small editing window, the key window, where the note is typed.
    Driver::Click(window, field->CenterX(), field->CenterY());
    m_editor.Settle();
    Platform::Runtime::Object* editing = Driver::KeyWindow();
    ASSERT_NE(editing, nullptr);
    Driver::Key(editing, Platform::AppKit::SKey::Named("End"));
    for (size_t i = 0; i < note->Get("default").size(); ++i)
        Driver::Key(editing, Platform::AppKit::SKey::Named("Backspace"));
    Driver::Type(editing, written);
    Driver::Key(editing, Platform::AppKit::SKey::Named("Return"));
    m_editor.Settle();
    ASSERT_EQ(Driver::TooltipAt(window, field->CenterX(), field->CenterY()), written) << "the note was not edited";

    std::vector<SBox> zoomedAreas;
    const OrvakTest::SRgbaPicture zoomed = PlayAndZoom(&zoomedAreas);
    std::vector<Host::CBundleInstance::SChunk> chunks;
    std::string error;
    ASSERT_TRUE(m_editor.Instance().GetChunks(chunks, error)) << error;
    ASSERT_FALSE(chunks.empty());
    std::string saved;
    for (const Host::CBundleInstance::SChunk& chunk : chunks)
        saved.append(chunk.bytes.begin(), chunk.bytes.end());
    EXPECT_GT(std::atof(DefaultSkinTest::SavedSkinValue(saved, "zoom").c_str()), 1.0) << "the zoom is saved";
    m_editor.CloseAll();

    DefaultSkinTest::CHostedEditor fresh;
    ASSERT_TRUE(fresh.Open(error, false)) << error;
    for (const Host::CBundleInstance::SChunk& chunk : chunks)
        EXPECT_EQ(fresh.Instance().SetChunk(chunk), 0) << chunk.GetIdText();
    fresh.Render(0.0, 1.5);
    ASSERT_TRUE(fresh.ReopenEditor(error)) << error;
    const OrvakTest::SRgbaPicture restored = fresh.Picture();
    EXPECT_EQ(Driver::TooltipAt(fresh.Window(), field->CenterX(), field->CenterY()), written) << "the note";
    ASSERT_EQ(restored.width, zoomed.width);
    for (const SBox& difference : DefaultSkinTest::ChangedAreas(zoomed, restored))
    {
        EXPECT_TRUE(std::none_of(zoomedAreas.begin(), zoomedAreas.end(),
                                 [&](const SBox& area) { return area.Overlaps(difference); }))
            << "what the zoom showed differs at " << difference.left << "," << difference.top;
    }
}

// The title's menu button opens the editor's menu, the one a right click opens: it is among what the
// editor explains with a tooltip, and a left click on it shows a menu holding "User Manual".
TEST_F(DefaultSkinGestures, TheMenuButtonOpensTheEditorMenu)
{
    const std::vector<SBox> tips = DefaultSkinTest::TooltipAreas(m_editor);
    ASSERT_FALSE(tips.empty());
    const size_t menus = Driver::Menus().size();
    const SBox* button = PlayUntil(tips, [&](const SBox& area) { Click(area); },
                                   [&] { return Driver::Menus().size() > menus; });
    ASSERT_NE(button, nullptr) << "no left click showed a menu";
    const auto& entries = Driver::Menus().back().entries;
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [](const Platform::AppKit::SMenuModel::SEntry& entry) { return entry.title == "User Manual"; }));
}
} // namespace

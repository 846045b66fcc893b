// The product's editor with the factory default skin, in this process through the bundle as a host runs
// it, played as a user plays it: each control is found where the editor draws it (the areas that change
// when the host moves the control), and the host reads what the gesture did.

#include "DefaultSkin/DefaultSkinSupport.h"

#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/DocumentOpener.h"

#include <gtest/gtest.h>

#include <functional>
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
} // namespace

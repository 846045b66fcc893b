/*
 * Tests control views, which hold or forward a value, and the editors that show and change it:
 * dial, slider, radio group and text field. Views are described as text and placed under one root;
 * connecting the root links each editor to the control view its id names. Mouse and key events go
 * in at the root, an editor turns them into a value for its control view, and a bound control view
 * passes that on to its process. Recording classes log what arrives, and the mouse follows a
 * script set before each click.
 */
#include "PlugInLibrary/CControlEditor.h"
#include "PlugInLibrary/CControlView.h"
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CDialControlEditor.h"
#include "PlugInLibrary/CProcess.h"
#include "PlugInLibrary/CProcessGroupInterface.h"
#include "PlugInLibrary/CRadioGroupControlEditor.h"
#include "PlugInLibrary/CSliderControlEditor.h"
#include "PlugInLibrary/CStaticTextView.h"
#include "PlugInLibrary/CTextControlEditor.h"
#include "PlugInLibrary/CViewDescriptionParser.h"
#include "PlugInLibrary/DescribedViews.h"
#include "PlugInLibrary/HostSide/FourCharCode.h"
#include "PlugInLibrary/DialogItem.h"
#include "PlugInLibrary/ViewTypes.h"
#include "Platform/Carbon/Mouse.h"
#include "Platform/Carbon/QuickDraw.h"
#include "Platform/Carbon/TextEdit.h"
#include "Support/CarbonPrinting.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using PlugInTest::FourCharCode;

using OrvakTest::PascalText;

// An editor that records what its control view asks of it.
class CRecordingEditor final : public CControlEditor
{
public:
    // Records the value as the editor reads it at that moment, which shows whether it comes from
    // the control view, the process or the editor itself.
    void ValueChanged() override { events.push_back("changed " + std::to_string(GetValue())); }
    void Draw(const Rect*) override { events.push_back("draw"); }
    std::vector<std::string> events;
};

// A plug-in instance whose control 1 has 5 steps and a default of 12345; it logs what the views send.
class CRecordingProcess final : public CProcess
{
public:
    // The comma expression stores the count first and then returns 0, the code for success. The
    // one-line overrides below work the same way.
    int32_t GetNumInputs(int16_t* count) override { return *count = 2, 0; }
    int32_t GetNumOutputs(int16_t* count) override { return *count = 2, 0; }
    int32_t GetControlNumSteps(int32_t, int32_t* steps) override { return *steps = 5, 0; }
    int32_t GetControlDefaultValue(int32_t, int32_t* value) override { return *value = 12345, 0; }
    int32_t GetControlValue(int32_t, int32_t* value) override { return *value = stored, 0; }
    // A set is logged but leaves `stored` alone, so GetControlValue keeps answering 777 until a
    // test changes `stored` itself.
    int32_t SetControlValue(int32_t index, int32_t value) override
    {
        log.push_back("set " + std::to_string(index) + " " + std::to_string(value));
        return 0;
    }
    int32_t TouchControl(int32_t index) override { return log.push_back("touch " + std::to_string(index)), 0; }
    int32_t ReleaseControl(int32_t index) override { return log.push_back("release " + std::to_string(index)), 0; }
    int32_t Idle(EventRecord*) override { return ++idles, 0; }
    int32_t GetControlValueString(int32_t, int32_t value, unsigned char* text, int32_t) override
    {
        const std::string shown = "v" + std::to_string(value);
        // The text is a Pascal string: a length byte, then the characters without a terminator.
        // Value 3 gives the bytes 2, 'v', '3'.
        text[0] = static_cast<unsigned char>(shown.size());
        std::memcpy(text + 1, shown.data(), shown.size());
        return 0;
    }
    // "99" is refused.
    int32_t GetControlValueFromString(int32_t, int32_t* value, const char* text) override
    {
        converted.push_back(text);
        *value = std::atoi(text);
        // The value has been written by now even when the text is refused, so a caller must go by
        // the code and not by the value.
        return std::string(text) == "99" ? -20 : 0;
    }
    int32_t IsControlKeyValid(int32_t, int16_t key, uint8_t* valid) override
    {
        *valid = key >= '0' && key <= '9';
        return 0;
    }
    std::vector<std::string> converted;

    std::vector<std::string> log;
    int32_t stored = 777;
    int idles = 0;
};

// Exists to install a host callback; its one override reports success and fills in nothing.
class CIdleGroup final : public CProcessGroupInterface
{
public:
    int32_t GetProcessTypeIDs(int32_t, uint32_t*, uint32_t*, uint32_t*) override { return 0; }
};

// The host callback is a plain function and can hold no state, so its requests are gathered in a
// global that a test must clear before use.
std::vector<int16_t> g_hostRequests;
int16_t RecordHostRequest(int16_t request, ComponentRecord*, char**)
{
    g_hostRequests.push_back(request);
    return 0;
}

class ControlViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The view types have to be registered before a description such as "!Dial(...)" can be
        // turned into a view.
        ASSERT_TRUE(RegisterViewTypes());
        port = Platform::Carbon::NewTestPort(Rect{0, 0, 200, 300});
        root->SetRect(&kRootFrame);
    }
    void TearDown() override
    {
        // Empties the mouse script so that nothing left of it reaches the next test. The root goes
        // before the port, because a test may have set that port on it.
        Platform::Carbon::ScriptMouse({}, {});
        delete root;
        Platform::Carbon::DisposeTestPort(port);
        UnregisterViewTypes();
    }
    // Makes a view from its description and places it under the root. The answer is null when the
    // description is refused, so callers check it before use.
    template <class View>
    View* Describe(const std::string& text, Rect frame = Rect{0, 0, 100, 100})
    {
        return described.Describe<View>(text, frame);
    }
    static int32_t ConfigureError(const std::string& text) { return OrvakTest::ConfigureError<CControlView>(text); }

    static constexpr Rect kRootFrame{0, 0, 200, 300};
    // Out of the way of the editors' clicks.
    static constexpr Rect kAside{150, 250, 160, 260};
    GrafPtr port = nullptr;
    // Must stay above `described`, which is built from *root: members are initialised in the order
    // they are declared.
    CPlugInView* root = new CPlugInView;
    OrvakTest::CDescribedViews described{*root};
};
} // namespace

TEST_F(ControlViews, StepsSpreadOverTheWholeRange)
{
    // The values run from INT_MIN to INT_MAX in equal parts, with the fraction dropped. Step 1 of
    // 5 is -2147483648 + 4294967295 / 4 = -1073741824.25, which gives -1073741824. Steps outside
    // the range are held to the first or last one, and with one step or none the value stays at
    // INT_MIN.
    const struct
    {
        int32_t steps;
        std::vector<std::pair<int32_t, int32_t>> stepValues;
        std::vector<std::pair<int32_t, int32_t>> valueSteps;
    } cases[] = {
        {2, {{0, INT_MIN}, {1, INT_MAX}, {-3, INT_MIN}, {9, INT_MAX}}, {{0, 1}, {INT_MIN, 0}, {-1, 0}, {INT_MAX, 1}}},
        {3, {{0, INT_MIN}, {1, 0}, {2, INT_MAX}}, {{0, 1}, {INT_MIN, 0}, {INT_MAX, 2}, {1, 1}}},
        {5, {{1, -1073741824}, {2, 0}, {3, 1073741823}}, {{-1073741824, 1}, {0, 2}, {1073741823, 3}}},
        {1, {{0, INT_MIN}, {1, INT_MIN}}, {{0, 0}, {INT_MAX, 0}}},
        {0, {{0, INT_MIN}}, {{INT_MAX, 0}}},
    };
    for (const auto& c : cases)
    {
        const std::string text = "!ProcessControl(('ctl1') (\"Steps\" " + std::to_string(c.steps) + " 0))";
        auto* view = Describe<CControlView>(text);
        ASSERT_NE(view, nullptr);
        for (const auto& [step, value] : c.stepValues)
            EXPECT_EQ(view->StepToValue(step), value) << c.steps << " steps, step " << step;
        for (const auto& [value, step] : c.valueSteps)
        {
            view->SetValue(value);
            EXPECT_EQ(view->GetStep(), step) << c.steps << " steps, value " << value;
        }
    }

    CControlView plain;
    Str255 text;
    // Without a process the text is the upper 16 bits as a signed number: 5 * 65536 shows "5". The
    // shift rounds downwards, so -1 shows "-1" and not "0".
    plain.ValueToText(5 * 65536, text, 255);
    EXPECT_EQ(PascalText(text), "5");
    plain.ValueToText(INT_MIN, text, 255);
    EXPECT_EQ(PascalText(text), "-32768");
    plain.ValueToText(-1, text, 255);
    EXPECT_EQ(PascalText(text), "-1");
}

TEST_F(ControlViews, ConfigureTakesNameStepsValueAndDefault)
{
    // The second list holds the name, the number of steps, the value and an optional default,
    // which is 0 when left out.
    auto* view = Describe<CProcessControlView>("!ProcessControl(('gain') (\"Gain\" 3 65536 -7))");
    ASSERT_NE(view, nullptr);
    Str63 name;
    view->GetName(name);
    EXPECT_EQ(PascalText(name), "Gain");
    EXPECT_EQ(view->GetNumSteps(), 3);
    EXPECT_EQ(view->GetValue(), 65536);
    EXPECT_EQ(view->GetDefaultValue(), -7);
    EXPECT_TRUE(view->IsProcessControl()) << "also without a process";
    EXPECT_EQ(view->GetID(), FourCharCode("gain"));

    // A Str63 holds 63 characters after its length byte, so a name of 70 is cut to 63 and not
    // refused.
    const std::string longName(70, 'n');
    view = Describe<CProcessControlView>("!ProcessControl(('long') (\"" + longName + "\" 2 0))");
    ASSERT_NE(view, nullptr);
    view->GetName(name);
    EXPECT_EQ(PascalText(name), std::string(63, 'n'));
    EXPECT_EQ(view->GetDefaultValue(), 0);

    // A missing token answers -7053; a token too many or of the wrong kind answers -7400.
    const struct
    {
        const char* text;
        int32_t code;
    } errors[] = {
        {"!ProcessControl(('gain') (\"Gain\" 3 0 1 2))", -7400}, // one token more
        {"!ProcessControl(('gain') (\"Gain\" 3))", -7053},       // one missing
        {"!ProcessControl(('gain') (3 3 0))", -7400},
        {"!ProcessControl(('gain') (\"Gain\" 3 1.5))", -7400},
        {"!ProcessControl(('gain'))", -7053},
    };
    for (const auto& e : errors)
    {
        EXPECT_EQ(ConfigureError(e.text), e.code) << e.text;
        EXPECT_EQ(Describe<CControlView>(e.text), nullptr) << e.text;
    }
}

TEST_F(ControlViews, EditorsAttachOnceAndHearOfHighlights)
{
    auto* control = Describe<CControlView>("!ProcessControl(('gain') (\"Gain\" 3 0))");
    ASSERT_NE(control, nullptr);
    CRecordingEditor first;
    CRecordingEditor second;
    control->AttachEditor(&first);
    control->AttachEditor(&second);
    control->AttachEditor(&first); // already there: no loop in the chain
    // Three attachments, but one "changed 0": attaching an editor tells it the value, and
    // attaching it again does nothing. New editors go to the end of the chain.
    EXPECT_EQ(first.events, std::vector<std::string>{"changed 0"});
    EXPECT_EQ(control->GetFirstEditor(), &first);
    EXPECT_EQ(first.GetNextEditor(), &second);
    EXPECT_EQ(second.GetNextEditor(), nullptr);

    // An editor belongs to one control view at a time. Attaching it to a second one throws, and
    // the link to the first stays, as the highlight events below show.
    CControlView other;
    try
    {
        other.AttachEditor(&first);
        ADD_FAILURE() << "attached elsewhere";
    }
    catch (const CDAEError& error)
    {
        EXPECT_EQ(error.GetCode(), -7400);
    }
    first.events.clear();
    second.events.clear();

    control->SetHighlighted(true);
    control->SetHighlighted(true);
    EXPECT_EQ(first.events, std::vector<std::string>{"draw"}) << "only a change redraws";
    // New text alone is stored without a redraw, while the change of colour from 0 to 2 further
    // down redraws the editors.
    control->SetHighlightInfo(0, 0, "new text");
    EXPECT_EQ(second.events, std::vector<std::string>{"draw"});
    int16_t colour = -1;
    int16_t code = -1;
    char text[256];
    control->GetHighlight(&colour, &code, text);
    EXPECT_STREQ(text, "new text") << "stored without a redraw";
    control->SetHighlightInfo(2, 0, "new text");
    EXPECT_EQ(second.events, (std::vector<std::string>{"draw", "draw"}));
    EXPECT_TRUE(first.IsHighlighted());

    const std::string longText(300, 't');
    control->SetHighlightInfo(2, 0, longText.c_str());
    first.GetHighlight(&colour, &code, text);
    EXPECT_EQ(std::string(text), std::string(255, 't')) << "cut to 255 and a NUL";
    EXPECT_EQ(colour, 2);

    control->NotifyEditors();
    EXPECT_EQ(second.events.back(), "changed 0");
    // Detaching closes the chain over the editor. From here on it answers from its own fields:
    // value 0, one step and no highlight, although the control view is still highlighted.
    control->DetachEditor(&first);
    EXPECT_EQ(first.GetControlView(), nullptr);
    EXPECT_EQ(control->GetFirstEditor(), &second);
    EXPECT_FALSE(first.IsHighlighted());
    EXPECT_EQ(first.GetValue(), 0) << "its own value when detached";
    EXPECT_EQ(first.GetNumSteps(), 1);
}

TEST_F(ControlViews, AProcessControlViewGoesThroughItsProcess)
{
    CRecordingProcess process;
    auto* control = Describe<CProcessControlView>("!ProcessControl(('gain') (\"Gain\" 3 0 9))");
    ASSERT_NE(control, nullptr);
    CRecordingEditor editor;
    control->AttachEditor(&editor);
    editor.events.clear();

    // Once bound, the view answers with the process's value, steps and default, 777, 5 and 12345,
    // in place of the 0, 3 and 9 of its description.
    control->Bind(&process, 1, true);
    EXPECT_EQ(editor.events, std::vector<std::string>{"changed 777"});
    EXPECT_EQ(control->GetNumSteps(), 5);
    EXPECT_EQ(control->GetDefaultValue(), 12345);
    int32_t index = 0;
    control->GetControlIndex(&index);
    EXPECT_EQ(index, 1);
    // The value goes to the process and is also kept in the view's own field, which is why
    // GetValue answers 42 after the binding is taken away below.
    control->SetValue(42);
    EXPECT_EQ(process.log, std::vector<std::string>{"set 1 42"});
    Str255 text;
    control->ValueToText(3, text, 20);
    EXPECT_EQ(PascalText(text), "v3");
    int32_t value = 0;
    EXPECT_EQ(control->TextToValue(&value, "99"), -20) << "the process's code";
    EXPECT_EQ(value, 99);

    CIdleGroup group;
    group.SetHostCallback(&RecordHostRequest);
    g_hostRequests.clear();
    // One idle call reaches the process and also sends the host a request. Neither the view nor
    // the process was handed the group, so the callback is shared and has to be set back to null
    // before the test ends.
    control->Idle(0);
    EXPECT_EQ(process.idles, 1);
    EXPECT_EQ(g_hostRequests, std::vector<int16_t>{16});
    group.SetHostCallback(nullptr);

    control->Bind(nullptr, 0, false);
    EXPECT_EQ(control->GetValue(), 42) << "its own field again";
    EXPECT_EQ(control->GetNumSteps(), 3);
    EXPECT_EQ(control->GetDefaultValue(), 9);
    control->Idle(0);
    EXPECT_EQ(process.idles, 1);
}

TEST_F(ControlViews, EditorsFindTheirControlViewOrMakeOne)
{
    // Four cases for the id in the second list: it names a control view, it names nothing, it is
    // 'NoID', or it names a view that is no control view. The first two end with a control view,
    // the last two without one.
    auto* panel = Describe<CCustomView>("!Background(('panl'))", Rect{0, 0, 150, 150});
    auto* control = Describe<CControlView>("!ProcessControl(('gain') (\"Gain\" 3 0))");
    auto* found = Describe<CDialControlEditor>("!Dial(('dia1') ('gain') ())", Rect{10, 10, 50, 50});
    auto* made = Describe<CDialControlEditor>("!Dial(('dia2') ('nope') ())", Rect{60, 60, 100, 100});
    auto* none = Describe<CDialControlEditor>("!Dial(('dia3') ('NoID') ())", Rect{100, 10, 140, 50});
    auto* notControl = Describe<CDialControlEditor>("!Dial(('dia4') ('panl') ())", Rect{100, 60, 140, 100});
    ASSERT_TRUE(panel && control && found && made && none && notControl);
    // RemoveSubview takes the view out without deleting it, so the same pointer can be added to
    // the panel.
    root->RemoveSubview(found);
    panel->AddSubview(found, false); // found from the owner's owner

    root->Connect();
    EXPECT_EQ(found->GetControlView(), control);
    auto* created = dynamic_cast<CProcessControlView*>(root->FindSubview(FourCharCode("nope")));
    ASSERT_NE(created, nullptr) << "made at the root for the process to bind";
    EXPECT_EQ(created->GetOwner(), root);
    EXPECT_EQ(made->GetControlView(), created);
    EXPECT_EQ(none->GetControlView(), nullptr);
    EXPECT_EQ(notControl->GetControlView(), nullptr);

    // Disconnecting clears the link from both ends, so neither the editor nor the control view
    // keeps a pointer to the other.
    root->Disconnect();
    EXPECT_EQ(found->GetControlView(), nullptr);
    EXPECT_EQ(control->GetFirstEditor(), nullptr);
    EXPECT_EQ(Describe<CDialControlEditor>("!Dial(('dia5') ('gain' 'gain') ())"), nullptr) << "one id only";
    EXPECT_EQ(Describe<CDialControlEditor>("!Dial(('dia5') ('gain'))"), nullptr) << "the dial's list is required";
    EXPECT_EQ(Describe<CDialControlEditor>("!Dial(('dia5') ('gain') (plate))"), nullptr);
}

TEST_F(ControlViews, TheDialFollowsTheMouseAngle)
{
    // The root is never connected in this test, so the dial works on its own value and needs no
    // control view.
    auto* dial = Describe<CDialControlEditor>("!Dial(('dial') ('NONE') (cyclical))");
    ASSERT_NE(dial, nullptr);
    // A turn clockwise from the top is divided into 65536 parts, each worth 65536. A quarter turn
    // is 16384 parts, and the dial adds 32768 on this side: 1073774592.
    const int32_t right = 16384 * 65536 + 32768;
    // Points are written vertical first, and the dial's centre is 50, 50. Without cyclical the
    // range ends at 144 degrees on the right and 216 on the left. The mouse at 70, 55 is at about
    // 166 degrees, past the right end, so the value is held at the maximum. Reverse swaps left and
    // right.
    const struct
    {
        bool cyclical;
        bool reverse;
        Point mouse;
        int32_t before;
        int32_t after;
    } cases[] = {
        {true, false, Point{90, 50}, INT_MIN, 2147483646}, // straight below the centre
        {true, false, Point{10, 50}, INT_MIN, 0},          // straight above
        {true, false, Point{50, 90}, 0, right},
        {true, false, Point{50, 10}, 0, -16384 * 65536},
        {true, true, Point{50, 90}, 0, -16384 * 65536},
        {true, false, Point{50, 90}, right + 5, right + 5}, // within the same 1/65536 turn
        {false, false, Point{82, 73}, 0, 2147483646},       // 144 degrees: the end of the range
        {false, false, Point{70, 55}, 0, 2147483646},       // beyond it
        {false, false, Point{82, 27}, 0, INT_MIN},          // 216 degrees, the other end
    };
    for (const auto& c : cases)
    {
        dial->SetCyclical(c.cyclical);
        dial->SetReverse(c.reverse);
        EXPECT_EQ(dial->ComputeValue(c.mouse, c.before), c.after) << c.mouse;
    }

    // Value 0 points straight up, from a quarter of the radius to the face's edge.
    Point inner;
    Point tip;
    dial->SetReverse(false);
    // Up means a smaller v: the tip at 8 is 42 pixels above the centre, and the inner end at 39 is
    // 11 above it.
    dial->ComputeNeedle(0, &inner, &tip);
    EXPECT_EQ(tip.v, 8);
    EXPECT_EQ(inner.v, 39);
    EXPECT_EQ(tip.h, inner.h);
    EXPECT_NEAR(tip.h, 50, 1);

    // A click straight below sets the value at once; the dial ends unhilited.
    dial->SetCyclical(true);
    root->SetPort(port);
    // The first list is the state of the button each time it is asked for, the second the places
    // of the mouse. The closing false ends the tracking.
    Platform::Carbon::ScriptMouse({true, false}, {Point{90, 50}});
    EventRecord click{};
    click.what = 1;
    click.where = Point{90, 50};
    root->MouseDown(&click);
    EXPECT_EQ(dial->GetValue(), 2147483646);
    EXPECT_FALSE(dial->IsHilited());
}

TEST_F(ControlViews, GesturesTouchAndReleaseTheControlOnce)
{
    CRecordingProcess process;
    // The control view sits at kAside so that it does not lie over the dial and take the clicks
    // meant for it.
    auto* control = Describe<CProcessControlView>("!ProcessControl(('gain') (\"Gain\" 3 0))", kAside);
    auto* dial = Describe<CDialControlEditor>("!Dial(('dial') ('gain') (cyclical))");
    ASSERT_TRUE(control && dial);
    root->Connect();
    control->Bind(&process, 1, false);
    root->SetPort(port);

    EventRecord click{};
    click.what = 1;
    click.where = Point{50, 90};
    Platform::Carbon::ScriptMouse({true, true, false}, {Point{50, 90}, Point{90, 50}});
    root->MouseDown(&click);
    // However often the value is set during a drag, there is one touch before and one release
    // after. 1073774592 is the dial's value at the right, 2147483646 the one straight below.
    EXPECT_EQ(process.log, (std::vector<std::string>{"touch 1", "set 1 1073774592", "set 1 2147483646", "release 1"}));

    process.log.clear();
    // With Option held, a click sets the process's default, 12345, whatever the mouse angle, still
    // between a touch and a release.
    click.modifiers = optionKey;
    Platform::Carbon::ScriptMouse({true, false}, {});
    root->MouseDown(&click);
    EXPECT_EQ(process.log, (std::vector<std::string>{"touch 1", "set 1 12345", "release 1"}));
    EXPECT_GE(process.idles, 1) << "the control idles while the button is held";
}

TEST_F(ControlViews, TheSliderKnobFollowsTheValue)
{
    auto* control = Describe<CControlView>("!ProcessControl(('gain') (\"Gain\" 2 0))", kAside);
    auto* slider = Describe<CSliderControlEditor>("!Slider(('sldr') ('gain') ())", Rect{0, 0, 100, 20});
    ASSERT_TRUE(control && slider);
    root->Connect();
    CCustomView* knob = slider->GetKnob();
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->GetID(), CSliderControlEditor::kKnobID);
    EXPECT_FALSE(knob->IsEnabled());

    // The slider is 100 pixels high and its knob 15, which leaves 85 to travel. INT_MIN is at the
    // bottom, with the knob's top at 85, and value 0 is half way, 42.5, rounded to 43. Reverse
    // puts INT_MIN at the top.
    const struct
    {
        bool reverse;
        int32_t value;
        Rect knob;
    } cases[] = {
        {false, INT_MIN, Rect{85, 0, 100, 20}}, // a 20-pixel-wide slider has a 15-pixel knob
        {false, INT_MAX, Rect{0, 0, 15, 20}},
        {false, 0, Rect{43, 0, 58, 20}},
        {true, INT_MIN, Rect{0, 0, 15, 20}},
        {true, INT_MAX, Rect{85, 0, 100, 20}},
    };
    for (const auto& c : cases)
    {
        slider->SetReverse(c.reverse);
        control->SetValue(c.value);
        Rect rect;
        slider->GetKnobRect(&rect);
        EXPECT_EQ(rect, c.knob) << c.reverse << " " << c.value;
        // GetKnobRect works out where the knob belongs from the value; ValueChanged moves the knob
        // view there.
        slider->ValueChanged();
        knob->GetRect(&rect);
        EXPECT_EQ(rect, c.knob) << "the knob moved there";
    }
    slider->SetReverse(false);
    control->SetValue(INT_MIN);
    slider->ValueChanged();
    root->SetPort(port);

    // A click beside the knob only hilites the slider.
    EventRecord click{};
    click.what = 1;
    click.where = Point{10, 10};
    Platform::Carbon::ScriptMouse({true, true, false}, {Point{10, 10}});
    root->MouseDown(&click);
    EXPECT_EQ(control->GetValue(), INT_MIN);
    EXPECT_FALSE(slider->IsHilited());

    // Dragging the knob 17 pixels up covers 17 / 85 of the range; with Command 17 / 510.
    const struct
    {
        EventModifiers modifiers;
        int32_t range;
    } drags[] = {{0, 85}, {cmdKey, 510}};
    for (const auto& drag : drags)
    {
        // Each drag starts from the bottom, where the knob covers 85 to 100, so that the press at
        // 90 lands on it.
        control->SetValue(INT_MIN);
        slider->ValueChanged();
        click.where = Point{90, 10};
        click.modifiers = drag.modifiers;
        Platform::Carbon::ScriptMouse({true, false}, {Point{73, 10}});
        root->MouseDown(&click);
        // Without a modifier the drag covers a fifth of the range and ends near -1288490189. With
        // Command the same 17 pixels cover a thirtieth, since 510 is six times 85.
        EXPECT_EQ(control->GetValue(), static_cast<int32_t>(17.0 / drag.range * 4294967295.0 - 2147483648.0))
            << drag.range;
        EXPECT_FALSE(knob->IsHilited());
    }
}

TEST_F(ControlViews, RadioGroupsSelectAnItemPerStep)
{
    auto* control = Describe<CControlView>("!ProcessControl(('mode') (\"Mode\" 3 0))");
    auto* group = Describe<CRadioGroupControlEditor>(
        "!RadioGroup(('grp1' 4) ('mode') (\"EnableHighlight\" \"other\"))", Rect{0, 0, 30, 100});
    ASSERT_TRUE(control && group);
    // There is one item more than the control has steps, to show what a click on an item without a
    // step does.
    CPlugInView* items[4];
    for (int i = 0; i < 4; ++i)
    {
        items[i] = new CPlugInView;
        const Rect frame{0, static_cast<int16_t>(25 * i), 30, static_cast<int16_t>(25 * i + 25)};
        items[i]->SetRect(&frame);
        group->AddSubview(items[i], false);
    }
    root->Connect();
    EXPECT_EQ(group->GetSelectedItem(), items[1]) << "value 0 of three steps is the middle one";
    EXPECT_TRUE(items[1]->IsHilited());
    root->SetPort(port);

    // Each item is 25 pixels wide, so h = 60 falls in the third, step 2. The last two clicks must
    // leave the step alone, and they rely on the second click having set it to 0.
    const struct
    {
        Point mouse;
        int32_t step;
    } clicks[] = {
        {Point{10, 60}, 2}, {Point{10, 5}, 0}, {Point{10, 80}, 0}, // the fourth item is past the steps
        {Point{50, 5}, 0},                                      // outside the group
    };
    for (const auto& c : clicks)
    {
        Platform::Carbon::ScriptMouse({false}, {c.mouse});
        group->Track(nullptr, false);
        group->ValueChanged();
        EXPECT_EQ(control->GetStep(), c.step) << c.mouse;
        EXPECT_EQ(group->GetSelectedItem(), items[c.step]);
    }
    EXPECT_FALSE(items[2]->IsHilited());

    // Colour 9 has no entry of its own and gets the same green as 2.
    const struct
    {
        int16_t colour;
        RGBColor frame;
    } colours[] = {{0, {0xFFFF, 0, 0}}, {1, {0, 0, 0xAAAA}}, {3, {0xFFFF, 0xCCCC, 0}}, {2, {0, 0xDDDD, 0}}, {9, {0, 0xDDDD, 0}}};
    for (const auto& c : colours)
        EXPECT_EQ(CRadioGroupControlEditor::GetFrameColour(c.colour), c.frame) << c.colour;

    // The colour is set while the highlight is off, so it is in place when the highlight is turned
    // on and the frame is drawn.
    control->SetHighlightInfo(3, 0, "");
    Platform::Carbon::ClearDrawCalls(port);
    control->SetHighlighted(true);
    bool framed = false;
    for (const auto& call : Platform::Carbon::GetDrawCalls(port))
        framed = framed || (call.what == "frame" && call.colour == RGBColor{0xFFFF, 0xCCCC, 0});
    EXPECT_TRUE(framed);
    WindowRef window = GetWindowFromPort(port);
    Platform::Carbon::ClearInvalidatedRects(window);
    control->SetHighlighted(false);
    // Turning the highlight off invalidates the whole group once, so that the next drawing covers
    // the old outline.
    EXPECT_EQ(Platform::Carbon::GetInvalidatedRects(window), std::vector<Rect>{(Rect{0, 0, 30, 100})})
        << "the outline goes";
}

TEST_F(ControlViews, TextEditorsEditTheValueAsText)
{
    CRecordingProcess process;
    process.stored = 2147483647; // the last of five steps
    auto* control = Describe<CProcessControlView>("!ProcessControl(('gain') (\"Gain\" 5 0))", kAside);
    auto* editor = Describe<CTextControlEditor>("!TextEditor(('ted1') ('gain'))", Rect{10, 10, 26, 80});
    auto* shown = Describe<CStaticTextView>("!StaticText(('text') ())");
    auto* orphan = Describe<CTextControlEditor>("!TextEditor(('ted2') (reverse 'none'))", Rect{40, 10, 56, 80});
    ASSERT_TRUE(control && editor && shown && orphan);
    EXPECT_EQ(Describe<CTextControlEditor>("!TextEditor(('ted3') ())"), nullptr) << "one token at least";
    // The static text moves from the root into the editor. Connecting then gives it the editor's
    // frame and the process's text for the value.
    root->RemoveSubview(shown);
    editor->AddSubview(shown, false);
    shown->SetEnabled(false); // its clicks belong to the editor
    control->Bind(&process, 1, false);
    root->Connect();
    EXPECT_NE(dynamic_cast<CProcessControlView*>(root->FindSubview(FourCharCode("none"))), nullptr)
        << "an id that names no view gets a process control view at the root";
    Rect frame;
    shown->GetRect(&frame);
    EXPECT_EQ(frame, (Rect{10, 10, 26, 80}));
    Str255 text;
    shown->GetText(text);
    EXPECT_EQ(PascalText(text), "v2147483647");

    root->SetPort(port);
    root->Activate();
    EventRecord click{};
    click.what = 1;
    click.where = Point{15, 15};
    root->MouseDown(&click);
    ASSERT_TRUE(editor->IsEditing());
    EXPECT_EQ(root->GetKeyFocus(), editor);
    EXPECT_TRUE(shown->IsHilited());
    auto state = Platform::Carbon::GetTextEditState(editor->GetTextEdit());
    EXPECT_EQ(state.text, "v2147483647");
    EXPECT_EQ(state.selectionEnd, 11) << "all selected";
    EXPECT_EQ(state.alignment, teFlushRight);

    // Sends one key through the root to the view with the key focus and answers whether it was
    // handled. The cast to uint8_t keeps a negative char from filling the upper bytes of the
    // message.
    const auto key = [&](char character) {
        EventRecord event{};
        event.message = static_cast<uint8_t>(character);
        bool handled = false;
        root->KeyDown(&event, &handled);
        return handled;
    };
    EXPECT_EQ(process.log, (std::vector<std::string>{"touch 1", "release 1"})) << "the click's gesture";
    process.log.clear();
    // At the last step the up arrow changes nothing but is still handled; down steps back.
    EXPECT_TRUE(key(30));
    EXPECT_TRUE(process.log.empty());
    EXPECT_TRUE(key(31));
    EXPECT_EQ(process.log, std::vector<std::string>{"set 1 " + std::to_string(control->StepToValue(3))});
    // The process accepts digits only, so the editor leaves this key unhandled.
    EXPECT_FALSE(key('x')) << "neither valid nor an arrow";

    // An accepted, changed text goes to the conversion, its first 30 characters.
    process.log.clear();
    // The typing replaces the selected text, so the conversion sees no leading "v". Of the 35
    // digits it gets 30.
    for (char c : std::string(35, '1'))
        key(c);
    EXPECT_TRUE(key(13));
    EXPECT_FALSE(editor->IsEditing());
    EXPECT_FALSE(shown->IsHilited());
    ASSERT_EQ(process.converted.size(), 1u);
    EXPECT_EQ(process.converted[0], std::string(30, '1'));
    EXPECT_EQ(process.log.size(), 1u) << "the converted value is set";

    // A refused text shows the current value again; an escape converts nothing.
    process.converted.clear();
    // A new stored value shows that the text after the refusal is read from the process again and
    // is not left over from the typing.
    process.stored = 65536;
    root->MouseDown(&click);
    key('9');
    key('9');
    key(13);
    EXPECT_EQ(process.converted, std::vector<std::string>{"99"});
    shown->GetText(text);
    EXPECT_EQ(PascalText(text), "v65536");
    root->MouseDown(&click);
    key('5');
    key(27);
    EXPECT_EQ(process.converted.size(), 1u);
    // Return, a refused text and Escape have each ended an edit by now, and none of them may leave
    // its text record behind.
    EXPECT_EQ(Platform::Carbon::CountLiveTextEdits(), 0);
}

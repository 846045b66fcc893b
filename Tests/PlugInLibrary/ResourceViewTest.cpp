#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CMacControlView.h"
#include "PlugInLibrary/CPictureView.h"
#include "PlugInLibrary/CStaticTextView.h"
#include "PlugInLibrary/DescribedViews.h"
#include "PlugInLibrary/DialogItem.h"
#include "PlugInLibrary/TestPlugInBundle.h"
#include "PlugInLibrary/ViewTypes.h"
#include "Platform/Carbon/Controls.h"
#include "PlugInLibrary/DialogResources.h"
#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/Mouse.h"
#include "Platform/Carbon/QuickDrawText.h"
#include "Platform/Carbon/Scrap.h"
#include "Platform/Carbon/TextEdit.h"
#include "Support/CarbonPrinting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using OrvakTest::ControlResource;
using OrvakTest::PascalText;
using Platform::Carbon::SDrawCall;
using Platform::Carbon::SResource;

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The plug-in's pictures, icon and control; a port; the word table.
class ResourceViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both counts are taken before the resources and views are made, because TearDown expects
        // to return to exactly these numbers.
        m_handles = Platform::Carbon::CountLiveHandles();
        m_controls = Platform::Carbon::CountLiveControls();
        // Control 201 has only three bytes, too few for a control resource, and serves as the
        // damaged one. Picture 999, icon 5 and control 300 are used by tests but deliberately
        // absent here.
        bundle.Write({
            {Platform::Carbon::kPictureType, 128, "", Bytes("normal picture")},
            {Platform::Carbon::kPictureType, 129, "", Bytes("clicked picture")},
            {Platform::Carbon::kPictureType, 130, "", Bytes("disabled picture")},
            {Platform::Carbon::kIconType, 1, "", Bytes("icon")},
            {Platform::Carbon::kControlType, 200, "", ControlResource(Rect{0, 0, 20, 80}, 1, "From resource")},
            {Platform::Carbon::kControlType, 201, "", {1, 2, 3}},
        });
        ASSERT_TRUE(RegisterViewTypes());
        port = Platform::Carbon::NewTestPort(Rect{0, 0, 200, 300});
        root->SetRect(&kRootFrame);
    }
    void TearDown() override
    {
        Platform::Carbon::ScriptMouse({}, {});
        Platform::Carbon::ClearScrap();
        Platform::Carbon::ResetFontMetrics();
        // Deletes the subviews as well, so a test deletes only views it has removed from the root.
        // This comes before the port is disposed of, as native controls live in that port.
        delete root;
        Platform::Carbon::DisposeTestPort(port);
        UnregisterViewTypes();
        EXPECT_EQ(GetPictureCache(), nullptr) << "the cache goes with the last picture view";
        EXPECT_EQ(Platform::Carbon::CountLiveControls(), m_controls);
        EXPECT_EQ(Platform::Carbon::CountLiveHandles(), m_handles);
    }
    // Answers null when the description is refused, which several tests rely on. Rect lists top,
    // left, bottom, right, so the default frame is 100 by 100 at the origin.
    template <class View>
    View* Describe(const std::string& text, Rect frame = Rect{0, 0, 100, 100})
    {
        return described.Describe<View>(text, frame);
    }
    // Keeps the recorded order and picks out one kind of call, so other drawing on the port does
    // not disturb a count.
    std::vector<SDrawCall> Calls(const char* what)
    {
        std::vector<SDrawCall> found;
        for (const SDrawCall& call : Platform::Carbon::GetDrawCalls(port))
        {
            if (call.what == what)
                found.push_back(call);
        }
        return found;
    }

    static constexpr Rect kRootFrame{0, 0, 200, 300};
    OrvakTest::CTestPlugInBundle bundle;
    GrafPtr port = nullptr;
    // Must stay declared before described, which is built from *root.
    CPlugInView* root = new CPlugInView;
    OrvakTest::CDescribedViews described{*root};

private:
    int m_handles = 0;
    int m_controls = 0;
};
} // namespace

TEST_F(ResourceViews, PicturesAreSharedThroughTheCache)
{
    // The word "none" stands for no picture and reads back as -1. Both views name 128, so the
    // cache holds one entry with two references.
    auto* first = Describe<CPictureView>("!Picture(('pic1') (normal 128 clicked \"none\"))");
    auto* second = Describe<CPictureView>("!Picture(('pic2') (normal 128))");
    ASSERT_TRUE(first && second);
    ASSERT_NE(GetPictureCache(), nullptr);
    EXPECT_EQ(GetPictureCache()->GetCount(), 1);
    CCachedPicture* shared = first->GetCurrentPicture();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared, second->GetCurrentPicture());
    EXPECT_EQ(shared->GetReferences(), 2);
    EXPECT_EQ(first->GetPictureID(CPictureView::kClicked), -1);

    // Another id takes its own entry; the shared one still shows 128 in the other view.
    second->SetPicture(CPictureView::kNormal, 129);
    EXPECT_EQ(first->GetPictureID(CPictureView::kNormal), 128);
    EXPECT_EQ(second->GetPictureID(CPictureView::kNormal), 129);
    EXPECT_EQ(shared->GetReferences(), 1);
    EXPECT_EQ(GetPictureCache()->GetCount(), 2);
    // Going back to 128 gives up the only reference to 129 and joins the shared entry again, which
    // then has two references.
    second->SetPicture(CPictureView::kNormal, 128);
    EXPECT_EQ(GetPictureCache()->GetCount(), 1) << "129's entry went with its last reference";

    // Removed before it is deleted, or the root would delete it a second time in TearDown.
    root->RemoveSubview(first);
    delete first;
    EXPECT_EQ(shared->GetReferences(), 1);
    EXPECT_NE(GetPictureCache(), nullptr);
    // Setting -1 gives up the last reference without taking another, so the entry goes and shared
    // must not be used after this line. The cache itself lives as long as a picture view does.
    second->SetPicture(CPictureView::kNormal, -1);
    EXPECT_EQ(GetPictureCache()->GetCount(), 0);
    EXPECT_NE(GetPictureCache(), nullptr) << "a picture view still exists";
    root->RemoveSubview(second);
    delete second;
    EXPECT_EQ(GetPictureCache(), nullptr);

    // The descriptions know three states, normal, clicked and disabled. 3 and -1 lie just outside
    // them at either end and must throw instead of touching the cache.
    for (int16_t state : {int16_t{3}, int16_t{-1}})
    {
        CPictureView view;
        try
        {
            view.SetPicture(state, 128);
            ADD_FAILURE() << state;
        }
        catch (const CDAEError& error)
        {
            EXPECT_EQ(error.GetCode(), -7400);
        }
    }
    // A state without a picture, or an unknown state such as "left", makes the whole description
    // fail.
    EXPECT_EQ(Describe<CPictureView>("!Picture(('pic3') (normal))"), nullptr);
    EXPECT_EQ(Describe<CPictureView>("!Picture(('pic3') (left 128))"), nullptr);
}

TEST_F(ResourceViews, APictureFollowsTheViewsState)
{
    auto* full = Describe<CPictureView>("!Picture(('pic1') (normal 128 clicked 129 disabled 130))");
    auto* plain = Describe<CPictureView>("!Picture(('pic2') (normal 128))");
    // A picture that has no resource does not make the description fail: the view exists, reports
    // -1 and draws nothing.
    auto* missing = Describe<CPictureView>("!Picture(('pic3') (normal 999))");
    ASSERT_TRUE(full && plain && missing);
    const struct
    {
        bool enabled;
        bool hilited;
        // Being disabled outranks the hilite: a view that is both shows 130, not 129.
        int16_t fullShows;
    } cases[] = {{true, false, 128}, {true, true, 129}, {false, false, 130}, {false, true, 130}};
    for (const auto& c : cases)
    {
        for (CPictureView* view : {full, plain})
        {
            view->SetEnabled(c.enabled);
            view->SetHilite(c.hilited);
        }
        EXPECT_EQ(full->GetCurrentPicture()->GetID(), c.fullShows);
        EXPECT_EQ(plain->GetCurrentPicture()->GetID(), 128) << "only a normal picture";
    }
    EXPECT_EQ(missing->GetPictureID(CPictureView::kNormal), -1);

    root->SetPort(port);
    // The last case left this view disabled and hilited, showing 130. It is set back so that 128
    // is drawn.
    full->SetEnabled(true);
    full->SetHilite(false);
    Platform::Carbon::ClearDrawCalls(port);
    // Drawn before the full view on a cleared list, so a call from the missing picture would make
    // the count 2.
    missing->Draw(nullptr);
    full->Draw(nullptr);
    const std::vector<SDrawCall> pictures = Calls("picture");
    ASSERT_EQ(pictures.size(), 1u) << "nothing for a missing picture";
    EXPECT_EQ(pictures[0].pattern, "normal picture");
    EXPECT_EQ(pictures[0].rect, (Rect{0, 0, 100, 100}));

    auto* icon = new CIconView;
    // 142 - 110 and 42 - 10 both give 32, the usual size of an icon.
    const Rect iconFrame{110, 10, 142, 42};
    icon->SetRect(&iconFrame);
    root->AddSubview(icon, false);
    icon->SetIconID(1);
    // The same ID is set twice on purpose: a handle left over from the first call would show in
    // TearDown's count.
    icon->SetIconID(1);
    icon->SetPort(port);
    icon->Draw(nullptr);
    ASSERT_EQ(Calls("icon").size(), 1u);
    EXPECT_EQ(Calls("icon")[0].pattern, "icon");
    // The view keeps the number of an icon that has no resource, unlike a picture view, which
    // falls back to -1.
    icon->SetIconID(5);
    EXPECT_EQ(icon->GetIconID(), 5);
}

TEST_F(ResourceViews, StaticTextFitsItsBox)
{
    // Ascent 7, descent 2 and leading 1 add up to the line height of 10. The metrics are entered
    // for font 3 at size 9, so text must be drawn with exactly these settings to use them.
    Platform::Carbon::SetFontMetrics(3, 9, FontInfo{7, 2, 5, 1}, 5); // lines 10 high, characters 5 wide
    auto* label = Describe<CStaticTextView>("!StaticText(('lbl1') (right \"Gain\" \" level\"))", Rect{0, 0, 16, 40});
    ASSERT_NE(label, nullptr);
    Str255 text;
    label->GetText(text);
    EXPECT_EQ(PascalText(text), "Gain level");
    EXPECT_EQ(label->GetJustification(), teFlushRight);
    root->SetPort(port);

    const Rect line{10, 0, 20, 40};
    const Rect lower{10, 0, 19, 40};
    const Rect flat{10, 0, 17, 40};
    // The length is passed separately as 17: ten characters, the return and six more.
    const unsigned char* characters = reinterpret_cast<const unsigned char*>("Gain level\rsecond");
    ::SetPort(port);
    TextFont(3);
    TextSize(9);
    const struct
    {
        Rect box;
        int16_t justification;
        const char* what;
        std::string drawn;
        // "Gain lev" is 8 characters of 5, so it fills a width of 40 and starts at 0. A box 43
        // wide leaves 3 over: flush right starts at 3, centred at 3 / 2 = 1.
        int16_t left;
    } cases[] = {
        {line, teFlushRight, "text box", "Gain level\rsecond", 0}, // exactly one line high
        {lower, teFlushLeft, "text", "Gain lev", 0},               // one pixel less: one line, cut
        {lower, teFlushRight, "text", "Gain lev", 0},
        {Rect{10, 0, 19, 43}, teFlushRight, "text", "Gain lev", 3},
        {Rect{10, 0, 19, 43}, teCenter, "text", "Gain lev", 1},
        {flat, teFlushLeft, nullptr, "", 0}, // too low even raised by 2
    };
    for (const auto& c : cases)
    {
        Platform::Carbon::ClearDrawCalls(port);
        label->DrawTextBox(characters, 17, &c.box, c.justification);
        std::vector<SDrawCall> drawn;
        for (const SDrawCall& call : Platform::Carbon::GetDrawCalls(port))
        {
            if (call.what == "text" || call.what == "text box")
                drawn.push_back(call);
        }
        if (c.what == nullptr)
        {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        ASSERT_EQ(drawn.size(), 1u) << c.drawn;
        EXPECT_EQ(drawn[0].what, c.what);
        EXPECT_EQ(drawn[0].pattern, c.drawn);
        if (drawn[0].what == std::string("text"))
        {
            // The font's descent is 2, so a box ending at 19 has its baseline at 17. That leaves 7
            // down from the top at 10, exactly the ascent.
            EXPECT_EQ(drawn[0].from, (Point{static_cast<int16_t>(c.box.bottom - 2), c.left})) << "on the baseline";
        }
    }

    Rect box{0, 0, 30, 50};
    label->GetTextBox(&box);
    // The numbers fit an inset of 3 to {3, 3, 27, 47}, a move of (24 - 10) / 2 = 7 for the top and
    // bottom, and then 2 back for the top and left.
    EXPECT_EQ(box, (Rect{8, 1, 34, 47})) << "24 high: moved down by 7, then raised by 2";
    box = Rect{0, 0, 14, 50};
    label->GetTextBox(&box);
    // Here the same inset leaves {3, 3, 11, 47}, only 8 high and less than a line, so nothing is
    // centred and only the step back by 2 applies.
    EXPECT_EQ(box, (Rect{1, 1, 11, 47}));

    Platform::Carbon::SetScrapText(std::string(300, 's'));
    label->GetScrapText(text);
    EXPECT_EQ(PascalText(text), std::string(255, 's')) << "cut to the field";
    Platform::Carbon::ClearScrap();
    label->GetScrapText(text);
    // An empty scrap must set the length to 0, or the 255 characters from the call before would
    // still stand in text.
    EXPECT_EQ(text[0], 0);

    const std::string longText(300, 'x');
    label->SetTextString(longText.c_str());
    label->GetText(text);
    EXPECT_EQ(text[0], 255);
}

TEST_F(ResourceViews, NativeControlsLiveWithThePort)
{
    auto* check = Describe<CCheckBoxView>("!CheckBox(('chk1') (\"Bypass\" 0 1 1))", Rect{10, 10, 30, 90});
    auto* button = Describe<CButtonView>("!Button(('btn1') (\"Reset\" 0 1 0))", Rect{40, 10, 60, 90});
    ASSERT_TRUE(check && button);
    // A title and exactly three numbers are required: two numbers here and four in the next line
    // are both refused.
    EXPECT_EQ(Describe<CButtonView>("!Button(('btn2') (\"Reset\" 0 1))"), nullptr);
    EXPECT_EQ(Describe<CButtonView>("!Button(('btn2') (\"Reset\" 0 1 0 0))"), nullptr);
    EXPECT_EQ(check->GetControl(), nullptr);

    root->SetPort(port);
    // Setting the port on the root reaches the subviews, and each of these views creates its
    // native control at that moment.
    ASSERT_NE(check->GetControl(), nullptr);
    auto state = Platform::Carbon::GetControlState(check->GetControl());
    EXPECT_EQ(state.title, "Bypass");
    EXPECT_EQ(state.definition, 1);
    EXPECT_EQ(state.value, 1);
    EXPECT_EQ(state.bounds, (Rect{10, 10, 30, 90}));
    // The control is created hidden and becomes visible with the first Draw. Showing it adds no
    // extra drawing, as two Draw calls count as two.
    EXPECT_FALSE(state.visible);
    root->Draw(nullptr);
    root->Draw(nullptr);
    state = Platform::Carbon::GetControlState(check->GetControl());
    EXPECT_TRUE(state.visible);
    EXPECT_EQ(state.draws, 2);

    // A click is tracked by the control; the view stores nothing.
    Platform::Carbon::ScriptMouse({true, true, false}, {Point{15, 15}, Point{20, 20}});
    EventRecord click{};
    click.what = 1;
    click.where = Point{15, 15};
    check->SetEnabled(true);
    // The click goes to the root, which has to pass it on to the view under {15, 15}.
    root->MouseDown(&click);
    state = Platform::Carbon::GetControlState(check->GetControl());
    // The hilite goes on with the press and off with the release, once each.
    EXPECT_EQ(state.hilites, (std::vector<bool>{true, false}));
    EXPECT_EQ(state.value, 1);

    check->MoveBy(5, 0);
    state = Platform::Carbon::GetControlState(check->GetControl());
    // MoveBy takes the horizontal distance first, so 5 changes left and right from 10 and 90 to 15
    // and 95. The native control has to move along with its view.
    EXPECT_EQ(state.bounds, (Rect{10, 15, 30, 95}));
    root->SetPort(nullptr);
    EXPECT_EQ(check->GetControl(), nullptr);
}

TEST_F(ResourceViews, ResourceControlsTakeTheirBoundsFromTheResource)
{
    const struct
    {
        int16_t id;
        // With no ID set (-1) the code is -7400. A resource that is absent (300) and one that is
        // too short (201) both give -7053.
        int32_t code;
    } cases[] = {{200, 0}, {-1, -7400}, {300, -7053}, {201, -7053}};
    for (const auto& c : cases)
    {
        auto* view = new CResControlView;
        const Rect frame{50, 60, 70, 70};
        view->SetRect(&frame);
        // Setting the ID does not throw, not even for -1; the error only appears once a port is
        // set.
        view->SetControlID(c.id);
        root->AddSubview(view, false);
        int32_t code = 0;
        try
        {
            view->SetPort(port);
        }
        catch (const CDAEError& error)
        {
            code = error.GetCode();
        }
        EXPECT_EQ(code, c.code) << c.id;
        if (code == 0)
        {
            Rect bounds;
            view->GetRect(&bounds);
            // The frame was only 10 wide. The resource is 20 by 80, so the right edge becomes 60 +
            // 80 = 140.
            EXPECT_EQ(bounds, (Rect{50, 60, 70, 140})) << "the resource's size at the view's place";
            EXPECT_EQ(Platform::Carbon::GetControlState(view->GetControl()).title, "From resource");
        }
        // Also runs after a failed SetPort, so taking the port away must work for a view that
        // never got a control.
        view->SetPort(nullptr);
    }
}

/*
 * Checks that a string viewer passes on the text and info of the string it is connected to, and
 * that a control adds editing and capturing on top. The string is the shared state: a control's
 * SetValue goes into the CCaptureString and comes back as a change event, which the viewer raises
 * when the text really differs. Connect swaps the string underneath, and the tests follow what has
 * to move with it: text, info, events and a hold in progress. CEventCounter counts the events, and
 * Take resets the count.
 */
#include "Support/EventCounter.h"
#include "Support/ListenerGrave.h"

#include "Orvak/DataModel/Controls/CStringViewer.h"
#include "Orvak/DataModel/Objects/CCaptureString.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvak::DataModel::Controls;
using Orvak::DataModel::Objects::CCaptureString;
using OrvakTest::CEventCounter;

namespace
{
// Two strings that differ in both text and name, so each assertion shows which one the viewer is
// connected to.
struct StringViewerTest : ::testing::Test
{
    StringViewerTest()
    {
        first.SetValue("first");
        first.GetInfo().SetName("First");
        second.SetValue("second");
        second.GetInfo().SetName("Second");
    }

    CCaptureString first;
    CCaptureString second;
};
} // namespace

TEST_F(StringViewerTest, ForwardsTheConnectedStringAndFiresOncePerRealChange)
{
    CStringViewer viewer(first);
    CEventCounter changed(viewer.GetValueChangedEventProvider());
    EXPECT_STREQ(viewer.GetValue(), "first");
    EXPECT_STREQ(viewer.GetInfo().GetName(), "First");

    first.SetValue("edited");
    // The same text again is no change, so the two calls make one event.
    first.SetValue("edited");
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_STREQ(viewer.GetValue(), "edited");

    viewer.Connect(second);
    // Connect itself raises the change, because the new string's text differs from the one shown
    // before.
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_STREQ(viewer.GetValue(), "second");
    // The cast selects the const overload of GetInfo, which must follow the reconnection too.
    EXPECT_STREQ(static_cast<const CStringViewer&>(viewer).GetInfo().GetName(), "Second");

    // The old string no longer reaches the viewer.
    first.SetValue("ignored");
    EXPECT_EQ(changed.Take(), 0);
    second.SetValue("new");
    EXPECT_EQ(changed.Take(), 1);
}

TEST_F(StringViewerTest, ReconnectingFiresOnlyWhenTheTextDiffers)
{
    struct Case
    {
        const char* before;
        const char* after;
        int events;
    };
    const Case cases[] = {
        {"same", "same", 0},
        {"one", "two", 1},
        {"", nullptr, 0}, // a null text counts as empty
        {nullptr, "x", 1},
    };
    for (const Case& c : cases)
    {
        // Both texts are set before the viewer exists, so the counter sees nothing but what
        // Connect raises.
        first.SetValue(c.before);
        second.SetValue(c.after);
        CStringViewer viewer(first);
        CEventCounter changed(viewer.GetValueChangedEventProvider());
        viewer.Connect(second);
        EXPECT_EQ(changed.Take(), c.events) << (c.before ? c.before : "null") << " -> " << (c.after ? c.after : "null");
        // Connecting to the string already in use leaves the text as it is and raises nothing.
        viewer.Connect(second);
        EXPECT_EQ(changed.Take(), 0);
    }
}

TEST_F(StringViewerTest, ControlCapturesOnItsOwnBehalf)
{
    CStringControl control(first);
    CStringControl other(first);
    CEventCounter started(control.GetCaptureEventProvider());
    CEventCounter released(control.GetReleaseEventProvider());

    // Another control's hold shows on the string but neither counts as this control's own capture
    // nor raises its event.
    other.Capture();
    EXPECT_TRUE(first.IsCaptured());
    EXPECT_TRUE(other.IsCaptured());
    EXPECT_FALSE(control.IsCaptured());
    EXPECT_EQ(started.Take(), 0);
    other.Release();

    control.Capture();
    control.Capture();
    EXPECT_TRUE(control.IsCaptured());
    EXPECT_TRUE(first.IsCaptured());
    EXPECT_EQ(started.Take(), 1);
    control.Release();
    control.Release();
    EXPECT_FALSE(first.IsCaptured());
    EXPECT_EQ(released.Take(), 1);
}

// An edit takes the way through the string: setting the text it already holds raises nothing, and
// a new text raises one event and can be read from both string and control.
TEST_F(StringViewerTest, ControlEditsShowOnlyWhenTheStringAnnounces)
{
    CStringControl control(first);
    CEventCounter changed(control.GetValueChangedEventProvider());
    control.SetValue("first");
    EXPECT_EQ(changed.Take(), 0);
    control.SetValue("typed");
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_STREQ(first.GetValue(), "typed");
    EXPECT_STREQ(control.GetValue(), "typed");

    control.Connect(second);
    EXPECT_EQ(&control.GetString(), &second);
    control.SetValue("into second");
    EXPECT_STREQ(second.GetValue(), "into second");
    EXPECT_STREQ(first.GetValue(), "typed");
}

TEST_F(StringViewerTest, ControlHoldMovesWithItAndEndsWithIt)
{
    auto control = std::make_unique<CStringControl>(first);
    {
        // The counter listens to the control's own provider, so this block ends its life before
        // the control is destroyed below.
        CEventCounter released(control->GetReleaseEventProvider());
        control->Capture();
        control->Connect(second);
        EXPECT_FALSE(first.IsCaptured());
        EXPECT_TRUE(second.IsCaptured());
        EXPECT_TRUE(control->IsCaptured());
        // Moving the hold from one string to the other is no release from the control's point of
        // view.
        EXPECT_EQ(released.Take(), 0);
    }

    // Connecting to the same string again must not drop the hold on it.
    control->Connect(second);
    EXPECT_TRUE(second.IsCaptured());
    control.reset();
    EXPECT_FALSE(second.IsCaptured());
}

TEST_F(StringViewerTest, DestroyedViewersHearNothing)
{
    OrvakTest::CListenerGrave grave;
    // The two listeners move in opposite directions, so each string has been both left and joined
    // before they are destroyed. Events on both strings then have to find no listener.
    grave.Emplace<CStringViewer>(first).Connect(second);
    grave.Emplace<CStringControl>(second).Connect(first);
    grave.Bury();
    for (auto* s : {&first, &second})
    {
        s->SetValue("after");
        s->Capture();
        s->Release();
    }
    EXPECT_EQ(grave.Hits(), 0);
}

/*
 * Takes complete windows through their life: creation, fitting to content, closing by several
 * roads and running modal. CTestDialog chooses the kind of native window and puts a gate in front
 * of the window's event target, so a test can refuse creation. Tests set position and size, call
 * Create, then act through the framework, through native messages or through simulated keys, and
 * compare both sides. The modal tests queue their steps with the driver before calling RunModal,
 * since that call returns only when its loop is over; one of the steps has to close the window.
 */
#include "NativeTestSupport.h"

#include "Orvak/GUI/CWidgetEventsTarget.h"
#include "Orvak/GUI/IEvent.h"
#include "Orvak/GUI/Mac/CWidget.h"
#include "Orvak/GUI/Mac/CWindow.h"
#include "Orvak/GUI/Mac/OSXWindowHelpers.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Key.h"
#include "Platform/Foundation/MonotonicClock.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/CountingCommand.h"
#include "Support/EventCounter.h"
#include "Support/GeometryPrinting.h"

#include <functional>
#include <memory>

using namespace Orvak::GUI;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;
using OrvakTest::CEventCounter;
namespace Runtime = Platform::Runtime;
namespace AppKit = Platform::AppKit;
namespace Driver = Platform::AppKit::Driver;

namespace
{
enum class EKind
{
    Titled,
    Panel,
    Borderless,
};

// Refuses or accepts creation as told, passing the rest on.
class CGatekeeper : public CWidgetEventsTarget
{
public:
    explicit CGatekeeper(IWidgetEventsTarget* next) : CWidgetEventsTarget(next) {}
    // A refusal stops here: with accept false the next target is not asked at all.
    bool OnCreate(const IWindowCreateEvent& event) override { return accept && CWidgetEventsTarget::OnCreate(event); }
    bool accept = true;
};

class CTestDialog : public CWindow
{
public:
    // The qualified call takes CWindow's own target. An unqualified one would pick the override
    // below and link the gate to itself, so events would never reach the window.
    explicit CTestDialog(EKind kind = EKind::Titled) : m_kind(kind), m_gate(&CWindow::GetEventsTarget()) {}

    bool CreateNativeWindow(NativeObject* parent) override
    {
        switch (m_kind)
        {
        case EKind::Panel:
            return CreatePanel(parent);
        case EKind::Borderless:
            return CreateNativeWindowOfClass(parent, Runtime::LookupClass("NSWindow"), "CGUIWindow", 0);
        default:
            return CreateTitledWindow(parent);
        }
    }
    // Events meet the gate first, and the gate passes them on to the window's own target.
    IWidgetEventsTarget& GetEventsTarget() override { return m_gate; }

    CGatekeeper& Gate() { return m_gate; }

private:
    EKind m_kind;
    CGatekeeper m_gate;
};

class CContentWidget : public CCustomWidget
{
};

// Writes down the selector name of each event's native event, in order of arrival, and "-" for an
// event whose native part has no selector.
struct SEventNote : Orvak::Core::TIArgCommand<const IEvent&>
{
    void Execute(const IEvent& event) override
    {
        selectors.push_back(event.GetNativeEvent().GetSelector() ? event.GetNativeEvent().GetSelector().Name() : "-");
    }
    std::vector<std::string> selectors;
};

NSInteger LevelOf(NativeObject* window)
{
    return Runtime::Send<NSInteger>(window, NativeSelector::Register("level"));
}

using WindowTest = OrvakTest::CNativeTest;
} // namespace

TEST_F(WindowTest, CreationPlacesTheFrameAtTheStoredPosition)
{
    CTestDialog dialog;
    // Neither value has a native window to go to yet: both are stored and applied by Create.
    dialog.SetPosition({100, 80});
    dialog.SetSize({300, 222});
    ASSERT_TRUE(dialog.Create(static_cast<NativeObject*>(nullptr)));
    EXPECT_EQ(dialog.GetPosition(), C2DPoint(100, 80));
    EXPECT_EQ(dialog.GetSize(), C2DSize(300, 222));
    // The size given covers the whole frame: 222 less the title band of 22 leaves 200 rows for the
    // content.
    EXPECT_EQ(dialog.GetSystemSize(), C2DSize(300, 200));
    EXPECT_EQ(CWindowRoot::GetWindowOfNativeWindow(dialog.GetNativeWindow()), static_cast<IWindow*>(&dialog));

    // An extra reference keeps the first window alive after the dialog lets go of it, so it can
    // still be questioned. It also keeps its address from being reused, which the comparison of
    // the two pointers depends on.
    NativeObject* first = Runtime::Retain(dialog.GetNativeWindow());
    ASSERT_TRUE(dialog.Create(static_cast<NativeObject*>(nullptr)));
    EXPECT_NE(dialog.GetNativeWindow(), first) << "a second creation replaces the first window";
    // The replaced window must no longer lead back to the dialog, which now belongs to the second
    // one.
    EXPECT_EQ(GetWindowOwner(first), nullptr);
    EXPECT_FALSE(IsWindowVisible(first));
    Runtime::Release(first);
}

TEST_F(WindowTest, PanelsAndBorderlessWindows)
{
    CTestDialog panel(EKind::Panel);
    panel.SetSize({200, 116});
    ASSERT_TRUE(panel.Create(static_cast<NativeObject*>(nullptr)));
    // A panel's band is lower than a titled window's: 116 less 16 leaves 100.
    EXPECT_EQ(panel.GetSystemSize(), C2DSize(200, 100)) << "a utility band";
    for (NSInteger button : {1, 2})
    {
        NativeObject* native = Runtime::Send<NativeObject*>(
            panel.GetNativeWindow(), NativeSelector::Register("standardWindowButton:"), button);
        EXPECT_EQ(Runtime::Send<BOOL>(native, NativeSelector::Register("isHidden")), YES) << button;
    }
    EXPECT_EQ(GetParentWindow(panel.GetNativeWindow()), nullptr);

    CTestDialog editor(EKind::Borderless);
    editor.SetSize({100, 100});
    ASSERT_TRUE(editor.Create(static_cast<NativeObject*>(nullptr)));
    // A plain borderless NSWindow refuses to become key, so gaining focus here depends on the
    // framework's own window class.
    editor.BringToFront();
    EXPECT_TRUE(editor.HasFocus()) << "a borderless framework window still becomes key";
}

TEST_F(WindowTest, ARefusedCreationLeavesNoWindow)
{
    CTestDialog dialog;
    dialog.Gate().accept = false;
    CEventCounter destroyed(dialog.GetDestroyedEventProvider());
    EXPECT_FALSE(dialog.Create(static_cast<NativeObject*>(nullptr)));
    EXPECT_EQ(dialog.GetNativeWindow(), nullptr);
    // It is not enough that the dialog forgets the window: the driver must not list one left over
    // from the refused attempt either.
    EXPECT_EQ(Driver::Windows().size(), 0u);
}

TEST_F(WindowTest, ChildrenTakeAHigherParentLevelAndMoveWithTheirParent)
{
    CTestDialog parent;
    parent.SetSize({300, 200});
    ASSERT_TRUE(parent.Create(static_cast<NativeObject*>(nullptr)));
    CTestDialog child;
    child.SetSize({100, 50});
    ASSERT_TRUE(child.Create(static_cast<IWindow&>(parent)));
    EXPECT_EQ(GetParentWindow(child.GetNativeWindow()), parent.GetNativeWindow());
    EXPECT_EQ(LevelOf(child.GetNativeWindow()), 0);

    // The child's starting place is not fixed by the test, so only its shift is compared with the
    // parent's.
    const C2DPoint before = child.GetPosition();
    parent.Move({10, 20});
    EXPECT_EQ(child.GetPosition(), C2DPoint(before.x + 10, before.y + 20));

    // The parent's level is raised before the next child is created, and that child takes the
    // level over at creation.
    Runtime::Send<void>(parent.GetNativeWindow(), NativeSelector::Register("setLevel:"), NSInteger{3});
    CTestDialog floating;
    ASSERT_TRUE(floating.Create(static_cast<IWindow&>(parent)));
    EXPECT_EQ(LevelOf(floating.GetNativeWindow()), 3);
}

TEST_F(WindowTest, TheWindowKeepsFittedToItsContent)
{
    CTestDialog dialog;
    dialog.SetSize({300, 222});
    ASSERT_TRUE(dialog.Create(static_cast<NativeObject*>(nullptr)));
    EXPECT_NE(dialog.GetContent(), nullptr) << "the foreign content view is adopted";

    CContentWidget content;
    content.SetSize({200, 100});
    // Creating a widget in the window makes it the window's content and fits the window to it at
    // once: the system size shrinks from 300 by 200 to 200 by 100.
    ASSERT_TRUE(content.Create(static_cast<IWindow&>(dialog)));
    EXPECT_EQ(dialog.GetContent(), static_cast<IWidget*>(&content));
    EXPECT_EQ(dialog.GetSystemSize(), C2DSize(200, 100));

    // Resizing the content alone is enough for the window to follow: 150 rows plus the band of 22
    // make 172.
    content.SetSize({250, 150});
    EXPECT_EQ(dialog.GetSystemSize(), C2DSize(250, 150));
    EXPECT_EQ(dialog.GetSize(), C2DSize(250, 172));
    // The content was declared after the dialog and dies before it, so the dialog must give it up
    // first.
    dialog.SetContent(nullptr, 0);
}

TEST_F(WindowTest, EscapeClosesOnlyWhenAsked)
{
    CTestDialog dialog;
    dialog.SetSize({200, 100});
    ASSERT_TRUE(dialog.Create(static_cast<NativeObject*>(nullptr)));
    dialog.BringToFront();
    CEventCounter destroyed(dialog.GetDestroyedEventProvider());
    // Closing on Escape is off until asked for, so the first key press leaves the window open and
    // the second, after the switch, closes it.
    Driver::Key(dialog.GetNativeWindow(), AppKit::SKey::Named("Escape"));
    EXPECT_TRUE(dialog.IsCreated());
    dialog.SetCloseOnEscape(true);
    Driver::Key(dialog.GetNativeWindow(), AppKit::SKey::Named("Escape"));
    EXPECT_FALSE(dialog.IsCreated());
    EXPECT_EQ(destroyed.GetCount(), 1);
    // Destroying an object whose window is already gone must be harmless and must not announce the
    // destruction a second time.
    dialog.DestroySystemObject();
    EXPECT_EQ(destroyed.GetCount(), 1);
}

TEST_F(WindowTest, AWindowClosedByTheUserLeavesAUsableObject)
{
    CTestDialog dialog;
    dialog.SetSize({200, 100});
    ASSERT_TRUE(dialog.Create(static_cast<NativeObject*>(nullptr)));
    CEventCounter destroyed(dialog.GetDestroyedEventProvider());
    SEventNote note;
    dialog.GetEventsProvider().AddListener(note);
    OrvakTest::CCountingCommand late;
    // Goes through the native close message, as a click on the close button does, and not through
    // the framework's own DestroySystemObject.
    Runtime::Send<void>(dialog.GetNativeWindow(), NativeSelector::Register("performClose:"),
                        static_cast<NativeObject*>(nullptr));
    EXPECT_FALSE(dialog.IsCreated());
    EXPECT_EQ(destroyed.GetCount(), 1);
    // The window's end reaches listeners as one single event, the native dealloc.
    EXPECT_EQ(note.selectors, (std::vector<std::string>{"dealloc"}));
    // After the close the invoker refuses the command and says so by returning false. Pumping the
    // event queue then proves that the command was not kept for later.
    EXPECT_FALSE(dialog.GetThreadInvoker().Post(&late, false));
    Driver::Pump();
    EXPECT_EQ(late.runs, 0);

    // The C++ object outlives its native window and can make a new one.
    EXPECT_TRUE(dialog.Create(static_cast<NativeObject*>(nullptr)));
    // The note was declared after the dialog and dies first, so it must not stay registered.
    dialog.GetEventsProvider().RemoveListener(note);
}

TEST_F(WindowTest, DestroyingTheObjectClosesItsWindowOnce)
{
    int destroyed = 0;
    // Counter and count live outside the inner block, so they can still record an event fired by
    // the dialog's destructor. The count staying at 1 shows that the destructor does not repeat
    // the explicit close.
    struct SCount : Orvak::Core::ICommand
    {
        int* count;
        void Execute() override { ++*count; }
    } counter;
    counter.count = &destroyed;
    {
        CTestDialog dialog;
        dialog.SetSize({200, 100});
        ASSERT_TRUE(dialog.Create(static_cast<NativeObject*>(nullptr)));
        dialog.SetVisible(true);
        dialog.GetDestroyedEventProvider().AddListener(counter);
        dialog.DestroySystemObject();
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(Driver::Windows().empty());
}

TEST_F(WindowTest, ResizesUpdateTheCacheFirstAndDetachedWindowsSwallowKeys)
{
    CTestDialog dialog;
    dialog.SetSize({200, 100});
    ASSERT_TRUE(dialog.Create(static_cast<NativeObject*>(nullptr)));
    C2DSize seen;
    // Reads the dialog's size from inside the size event. It sees 240 by 130 only if the stored
    // size is updated before listeners are told.
    struct SProbe : Orvak::Core::ICommand
    {
        CTestDialog* dialog;
        C2DSize* seen;
        void Execute() override { *seen = dialog->GetSize(); }
    } probe;
    probe.dialog = &dialog;
    probe.seen = &seen;
    dialog.GetSizeChangedEventProvider().AddListener(probe);
    SEventNote note;
    dialog.GetEventsProvider().AddListener(note);
    dialog.SetSize({240, 130});
    EXPECT_EQ(seen, C2DSize(240, 130));
    EXPECT_EQ(note.selectors, (std::vector<std::string>{"-"}));
    // Both listeners die before the dialog does, so they are taken off while it is still open.
    dialog.GetEventsProvider().RemoveListener(note);
    dialog.GetSizeChangedEventProvider().RemoveListener(probe);

    NativeObject* window = dialog.GetNativeWindow();
    // Cuts the link from the native window back to the dialog, then sends the key straight to the
    // window. Closing on Escape is switched on, so a key that still reached the dialog would close
    // it.
    SetWindowOwner(window, nullptr);
    NativeObject* escape = Keep(OrvakTest::MakeKeyEvent(AppKit::NSKeyDown, "\x1b", "\x1b"));
    dialog.SetCloseOnEscape(true);
    Runtime::Send<void>(window, NativeSelector::Register("keyDown:"), escape);
    EXPECT_TRUE(dialog.IsCreated()) << "a window without its owner swallows the key";
    // The link is restored so that the dialog can close its window in the normal way at the end of
    // the test.
    SetWindowOwner(window, &dialog);
}

TEST_F(WindowTest, SettingTheOwnedContentAgainKeepsIt)
{
    CTestDialog dialog;
    dialog.SetSize({200, 100});
    ASSERT_TRUE(dialog.Create(static_cast<NativeObject*>(nullptr)));
    auto* content = new CContentWidget;
    ASSERT_TRUE(content->Create(static_cast<IWindow&>(dialog)));
    dialog.SetContent(content, 1);
    // The second call gets the content the window already owns. Deleting the old content before
    // noticing that it is the same one would leave the window with a dead pointer.
    dialog.SetContent(content, 1);
    EXPECT_EQ(dialog.GetContent(), static_cast<IWidget*>(content));
    EXPECT_TRUE(content->IsCreated()) << "still alive";
}

namespace
{
// A modal session whose clock the steps move by hand.
class WindowModalTest : public OrvakTest::CNativeTest
{
protected:
    WindowModalTest() : m_clock(1'000'000'000), m_scope(m_clock) {}

    // A shown titled dialog that counts its destructions.
    void Open()
    {
        m_dialog.SetSize({200, 122});
        // A failed ASSERT_TRUE leaves only this helper, not the test that called it; the test
        // would run on with a dialog that has no window.
        ASSERT_TRUE(m_dialog.Create(static_cast<NativeObject*>(nullptr)));
        m_dialog.BringToFront();
    }

    // The order of these members matters. The scope refers to the clock and so comes after it; the
    // dialog comes last, so it is built and destroyed while the manual clock is in force.
    Platform::Foundation::CManualClock m_clock;
    Platform::Foundation::CScopedClockSource m_scope;
    CTestDialog m_dialog;
};
} // namespace

TEST_F(WindowModalTest, ClosingTheWindowByAnyRoadEndsItsModalLoop)
{
    struct SCase
    {
        const char* road;
        std::function<void(CTestDialog&)> close;
    };
    const SCase cases[] = {
        {"close button",
         [](CTestDialog& dialog) {
             Runtime::Send<void>(dialog.GetNativeWindow(), NativeSelector::Register("performClose:"),
                                 static_cast<NativeObject*>(nullptr));
         }},
        {"Escape",
         [](CTestDialog& dialog) {
             // The flag stays set on the shared dialog for the row that follows, which does no
             // harm there because that row sends no key.
             dialog.SetCloseOnEscape(true);
             Driver::Key(dialog.GetNativeWindow(), AppKit::SKey::Named("Escape"));
         }},
        {"framework", [](CTestDialog& dialog) { dialog.DestroySystemObject(); }},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.road);
        // The same dialog is opened again for each road, so every round also relies on a closed
        // dialog being able to create a new window.
        Open();
        CEventCounter destroyed(m_dialog.GetDestroyedEventProvider());
        bool closed = false;
        // Queued before RunModal, because that call does not return until the loop has ended. The
        // flag proves that the close happened inside the loop and that RunModal did not simply
        // return at once.
        Driver::OnNextModal([&] {
            c.close(m_dialog);
            closed = true;
        });
        m_dialog.RunModal();
        EXPECT_TRUE(closed);
        EXPECT_FALSE(m_dialog.IsCreated());
        EXPECT_EQ(destroyed.GetCount(), 1);
    }
}

TEST_F(WindowModalTest, TimersAndPostedCommandsRunDuringTheLoop)
{
    Open();
    OrvakTest::CCountingCommand tick;
    OrvakTest::CCountingCommand posted;
    // The clock counts a million for each unit of the timer's interval, so an advance of
    // 40'000'000 makes a timer of 40 due once. Two advances give the two ticks expected below.
    m_dialog.GetTimerProvider().AddTimer(40, &tick);
    Driver::OnNextModal([&] { m_clock.Advance(40'000'000); });
    Driver::OnNextModal([&] { m_clock.Advance(40'000'000); });
    Driver::OnNextModal([&] { m_dialog.GetThreadInvoker().Post(&posted, false); });
    // The last step closes the window, which is what ends the loop. Before that it checks that the
    // window running modal is also the key window.
    Driver::OnNextModal([&] {
        EXPECT_EQ(Driver::KeyWindow(), m_dialog.GetNativeWindow());
        m_dialog.DestroySystemObject();
    });
    m_dialog.RunModal();
    EXPECT_EQ(tick.runs, 2);
    EXPECT_EQ(posted.runs, 1);
    Orvak::Core::ICommand* timer = &tick;
    // The command is a local and dies before the fixture's dialog, so its timer must not stay
    // registered.
    m_dialog.GetTimerProvider().RemoveTimer(timer, false);
}

TEST_F(WindowModalTest, AWindowDeletedByAStepOfItsOwnLoopEndsItAndIsNotTouchedAfter)
{
    auto dialog = std::make_unique<CTestDialog>();
    dialog->SetSize({200, 122});
    ASSERT_TRUE(dialog->Create(static_cast<NativeObject*>(nullptr)));
    bool ranAfter = false;
    // The step deletes the dialog while its own RunModal is still on the call stack, so after this
    // step the loop must find out that it is over without reading any member of the dialog.
    Driver::OnNextModal([&] { dialog.reset(); });
    Driver::OnNextModal([&] { ranAfter = true; });
    // The call goes through a raw pointer because the step empties the unique_ptr while RunModal
    // is running.
    CTestDialog* const running = dialog.get();
    running->RunModal();
    EXPECT_EQ(dialog, nullptr);
    EXPECT_FALSE(ranAfter) << "the loop ended with its window";
}

TEST_F(WindowModalTest, WithoutALoopOrAWindowNothingRuns)
{
    m_dialog.RunModal();
    EXPECT_FALSE(m_dialog.IsCreated()) << "without a native window RunModal returns at once";

    // A window that is not running modal ends no loop when it closes, not even another window's.
    Open();
    CTestDialog other;
    other.SetSize({100, 100});
    ASSERT_TRUE(other.Create(static_cast<NativeObject*>(nullptr)));
    bool ranOn = false;
    // Closes a window that is open but not running modal. The next step still running shows that
    // the other window's loop went on, and the third step is the one that ends it.
    Driver::OnNextModal([&] { m_dialog.DestroySystemObject(); });
    Driver::OnNextModal([&] { ranOn = true; });
    Driver::OnNextModal([&] { other.DestroySystemObject(); });
    other.RunModal();
    EXPECT_TRUE(ranOn);
    EXPECT_FALSE(other.IsCreated());
}

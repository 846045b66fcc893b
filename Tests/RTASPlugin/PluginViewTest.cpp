#include "RTASTestSupport.h"

#include "Orvak/Audio/Plugin/IPluginGUI.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/GUI/IWidget.h"
#include "Orvak/GUI/Mac/COSXNativeEvent.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Orvak/GUI/Mac/OSXWindowHelpers.h"
#include "OrvakExt/RTASPlugin/CMyRTASWindow.h"
#include "OrvakExt/RTASPlugin/CRTASPluginView.h"
#include "OrvakExt/RTASPlugin/CRTASPluginViewHelper.h"
#include "PlugInLibrary/CPlugInView.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Event.h"
#include "Platform/Carbon/Windows.h"
#include "Platform/Runtime/MessageSend.h"

#include <deque>
#include <string>
#include <vector>

namespace
{
using namespace RTASTest;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DSize;
using OrvakExt::RTASPlugin::CMyRTASWindow;
using OrvakExt::RTASPlugin::CRTASPluginViewHelper;
using Platform::Runtime::Object;
using Platform::Runtime::Selector;
using Platform::Runtime::Send;
namespace AppKit = Platform::AppKit;
namespace Driver = Platform::AppKit::Driver;

// An editor standing in for the skin's: a view of its size in the parent it is opened in, and a
// trace of what the adapter asked of it.
class CTestEditor final : public Orvak::Audio::Plugin::IPluginGUI
{
public:
    // Closes on destruction, so an editor destroyed while open still takes its view out of the
    // parent.
    ~CTestEditor() override { Close(); }
    void OnIdle() override {}
    bool Serialize(Orvak::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Orvak::Serialization::IReadDataStream&) override { return true; }
    void SetConnections(const Orvak::Audio::Plugin::IPluginGUIConnections*) override {}
    // Opening while already open closes the old view first, which the trace then shows as "close
    // open ". The parent is noted before it is used, so that a test can compare it with the view
    // it expects.
    bool Open(void* parent) override
    {
        static const Selector init = Selector::Register("initWithFrame:");
        static const Selector addSubview = Selector::Register("addSubview:");
        Close();
        trace += "open ";
        parents.push_back(static_cast<Object*>(parent));
        // The reference from creating the view is kept in m_view until Close releases it; being a
        // subview does not replace it.
        m_view = Send<Object*>(Platform::Runtime::CreateInstance(Platform::Runtime::LookupClass("NSView")), init,
                               NSRect{{0, 0}, {static_cast<CGFloat>(size.width), static_cast<CGFloat>(size.height)}});
        Send<void>(static_cast<Object*>(parent), addSubview, m_view);
        return true;
    }
    void Close() override
    {
        static const Selector removeFromSuperview = Selector::Register("removeFromSuperview");
        // A Close with no view leaves no "close " in the trace, so the trace counts real closings
        // only.
        if (m_view == nullptr)
            return;
        trace += "close ";
        Send<void>(m_view, removeFromSuperview);
        // m_view is cleared before the release runs, so it does not point at a view that may be
        // gone.
        Platform::Runtime::Release(std::exchange(m_view, nullptr));
    }
    void SetVisible(bool visible) override { trace += visible ? "show " : "hide "; }
    void SetRect(int, int, int, int) override {}
    void Redraw() override {}
    C2DSize GetSize() override { return size; }
    const char* GetTitle() override { return "editor"; }
    void* GetNativeView() override { return m_view; }
    Orvak::Core::IEventProvider& GetSizeChangedEventProvider() override { return sizeChanged; }
    Orvak::Core::IEventProvider& GetNotificationEventProvider() override { return m_notification; }
    float GetOpacity() override { return opacity; }
    Orvak::Core::IEventProvider& GetOpacityChangedEventProvider() override { return opacityChanged; }

    // The size is stored before the listeners run, because they ask GetSize for it. The
    // notification goes out even for an unchanged size, which leaves it to the adapter to drop
    // repeats.
    void Resize(C2DSize to)
    {
        size = to;
        sizeChanged.Notify();
    }

    // Public so that a test can change the size or the opacity without a notification, or send the
    // notification by itself.
    C2DSize size{300, 200};
    float opacity = 1.0f;
    std::string trace;
    std::vector<Object*> parents;
    Orvak::Core::CEventProvider sizeChanged;
    Orvak::Core::CEventProvider opacityChanged;

private:
    Object* m_view = nullptr;
    Orvak::Core::CEventProvider m_notification;
};

constexpr uint32_t kSetValueCode = 0x53455456; // 'SETV'
constexpr uint32_t kResizeCode = 0x574E5253;   // 'WNRS'

// A plug-in window as a host makes one: a toolbox window with its port, made through the kit.
struct SHostWindow
{
    WindowRef ref = nullptr;
    Object* native = nullptr;
};

// The fixture for the view tests. It starts and ends with a reset of the window driver, so that
// windows and events of one test do not reach the next.
class PluginView : public HostFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AppKit::ApplicationLoad());
        Driver::Reset();
        HostFixture::SetUp();
        // Runs when an instance asks for its editor. The fixture keeps a plain pointer to the
        // latest one and does not delete it, so editor is good only as long as that object lives.
        setup.gui = [this] { return editor = new CTestEditor(); };
    }

    void TearDown() override
    {
        // The host's windows go before the base fixture is taken down. Pump then runs what is
        // still pending before the driver is reset.
        for (SHostWindow& window : m_windows)
            CloseHostWindow(window);
        HostFixture::TearDown();
        Driver::Pump();
        Driver::Reset();
    }

    SHostWindow& MakeHostWindow(const char* title, short left, short top)
    {
        static const Selector init = Selector::Register("initWithContentRect:styleMask:backing:defer:");
        static const Selector orderFront = Selector::Register("orderFront:");
        SHostWindow& window = m_windows.emplace_back();
        // A toolbox rectangle is top, left, bottom, right, so this is 500 wide and 400 high. The
        // native window below is given as origin and size and has to match it.
        const Rect content{top, left, static_cast<short>(top + 400), static_cast<short>(left + 500)};
        EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &content, &window.ref), noErr);
        // The string is ours by the Create rule and is released once the title is set.
        CFStringRef text = CFStringCreateWithCString(nullptr, title, kCFStringEncodingMacRoman);
        SetWindowTitleWithCFString(window.ref, text);
        CFRelease(text);
        ShowWindow(window.ref);
        window.native = Send<Object*>(Platform::Runtime::CreateInstance(Platform::Runtime::LookupClass("NSWindow")), init,
                                      NSRect{{static_cast<CGFloat>(left), static_cast<CGFloat>(100 + top)}, {500, 400}},
                                      NSUInteger{AppKit::NSTitledWindowMask}, NSUInteger{AppKit::NSBackingStoreBuffered},
                                      static_cast<signed char>(NO));
        Orvak::GUI::SetWindowTitle(window.native, title);
        Send<void>(window.native, orderFront, static_cast<Object*>(nullptr));
        // Ties the record to the native window. The tests hand over the record's port and expect
        // the native window to be found from it.
        Platform::Carbon::SetNativeWindow(window.ref, window.native);
        return window;
    }

    // Both handles are set to null as they are given up, so a second call on the same window does
    // nothing.
    static void CloseHostWindow(SHostWindow& window)
    {
        if (window.native != nullptr)
            Send<void>(std::exchange(window.native, nullptr), Selector::Register("close"));
        if (window.ref != nullptr)
            DisposeWindow(std::exchange(window.ref, nullptr));
    }

    // A new instance, and its number for deleting it.
    CTestInstance& CreateNumbered(int32_t& inst)
    {
        // CreateProcess writes the new number to inst, and the instance is then looked up by it.
        // The cast to a reference throws if the process is of another type.
        EXPECT_EQ(group->CreateProcess(kMainType, &inst), 0);
        return dynamic_cast<CTestInstance&>(*group->GetProcessType(kMainType).FindProcess(inst));
    }

    // Counts only tokens whose type and subtype both match, so other traffic to the host does not
    // disturb the number.
    static size_t CountResizeTokens(const std::vector<SEngineToken>& tokens)
    {
        size_t count = 0;
        for (const SEngineToken& token : tokens)
            count += token.type == kSetValueCode && token.subtype == kResizeCode ? 1 : 0;
        return count;
    }

    CTestEditor* editor = nullptr;
    // A deque, so that the references MakeHostWindow returned stay valid while a test makes
    // further windows.
    std::deque<SHostWindow> m_windows;
};

TEST_F(PluginView, TheViewSizeBeforeAnyPortOpensTheEditorInABlankView)
{
    CTestInstance& instance = Create();
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(dynamic_cast<OrvakExt::RTASPlugin::CRTASPluginView*>(instance.GetView()), nullptr);
    CRTASPluginViewHelper& helper = *instance.GetViewHelper();

    // Starts at 1 on each side, so that the zeros expected for top and left must really have been
    // written.
    Rect rect{1, 1, 1, 1};
    EXPECT_EQ(instance.GetViewRect(&rect), 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.bottom, 200);
    EXPECT_EQ(rect.right, 300);
    EXPECT_TRUE(helper.IsGUIOpen());
    EXPECT_EQ(editor->trace, "open ");
    EXPECT_EQ(helper.GetWindow(), nullptr) << "no window of ours before a port";

    // Asked again, the editor stays where it is.
    EXPECT_EQ(instance.GetViewRect(&rect), 0);
    EXPECT_EQ(editor->trace, "open ");

    // Open in the blank view, the editor's size goes to the host's view before any window of ours.
    editor->Resize(C2DSize(320, 240));
    Rect view{};
    instance.GetView()->GetRect(&view);
    EXPECT_EQ(view.bottom, 240);
    EXPECT_EQ(view.right, 320);

    // The host's rectangle holds 16-bit sides: a huge editor is clamped, never wrapped.
    editor->size = C2DSize(40000, 70000);
    EXPECT_EQ(instance.GetViewRect(&rect), 0);
    EXPECT_EQ(rect.bottom, 32767);
    EXPECT_EQ(rect.right, 32767);
}

TEST_F(PluginView, APortPlacesOurWindowOverItAndANullPortClosesIt)
{
    // The number is needed at the end, where the instance is deleted with its editor open.
    int32_t inst = 0;
    CTestInstance& instance = CreateNumbered(inst);
    SHostWindow& host = MakeHostWindow("Mix Window", 60, 80);
    const CGrafPtr port = GetWindowPort(host.ref);
    // SetOrigin works on the current port, so the port has to be made current first.
    SetPort(port);
    SetOrigin(-20, -10);

    EXPECT_EQ(instance.SetViewPort(port), 0);
    CRTASPluginViewHelper& helper = *instance.GetViewHelper();
    ASSERT_NE(helper.GetWindow(), nullptr);
    CMyRTASWindow& ours = *helper.GetWindow();
    ASSERT_TRUE(ours.IsCreated());
    EXPECT_TRUE(helper.IsGUIOpen());
    EXPECT_EQ(helper.GetHostWindow(), host.native);
    EXPECT_EQ(Orvak::GUI::GetParentWindow(ours.GetNativeWindow()), host.native);
    EXPECT_STREQ(ours.GetTitle(), CMyRTASWindow::kTitle);
    EXPECT_EQ(CFGetRetainCount(host.ref), 2) << "held while we wrap it";
    EXPECT_EQ(editor->trace, "open show ");
    ASSERT_EQ(editor->parents.size(), 1u);
    EXPECT_EQ(editor->parents[0], ours.GetContent()->GetNativeView());
    EXPECT_EQ(ours.GetContent()->GetSize(), C2DSize(300, 200));

    // Bounds that start at (-20, -10) put the editor 20 right of and 10 below the content's origin.
    const C2DPoint origin = Orvak::GUI::GetViewScreenPosition(Send<Object*>(host.native, Selector::Register("contentView")));
    EXPECT_EQ(ours.GetPosition().x, origin.x + 20);
    EXPECT_EQ(ours.GetPosition().y, origin.y + 10);

    // A port of no window changes nothing.
    const GrafPtr offscreen = Platform::Carbon::NewOffscreenTestPort(Rect{0, 0, 10, 10});
    // The call still reports success; the open editor and its host window have to stay as they
    // were.
    EXPECT_EQ(instance.SetViewPort(offscreen), 0);
    EXPECT_EQ(helper.GetHostWindow(), host.native);
    EXPECT_EQ(editor->trace, "open show ");
    Platform::Carbon::DisposeTestPort(offscreen);

    EXPECT_EQ(instance.SetViewPort(nullptr), 0);
    EXPECT_FALSE(helper.IsGUIOpen());
    // The helper keeps its window object after closing and only the native window is gone, so the
    // reference can still be asked.
    EXPECT_FALSE(ours.IsCreated());
    EXPECT_EQ(helper.GetHostWindow(), nullptr);
    EXPECT_EQ(editor->trace, "open show close ");
    EXPECT_EQ(CFGetRetainCount(host.ref), 1) << "back to the host's own reference";

    // Reopened and then destroyed with the editor open: the record is given back once each time.
    EXPECT_EQ(instance.SetViewPort(port), 0);
    EXPECT_EQ(CFGetRetainCount(host.ref), 2);
    // From here on only the host's record is looked at: instance, helper, ours and editor must not
    // be used after the deletion.
    EXPECT_EQ(group->DeleteProcess(kMainType, inst), 0);
    EXPECT_EQ(CFGetRetainCount(host.ref), 1);
}

TEST_F(PluginView, ASecondHostWindowTakesOverOurOneWindow)
{
    CTestInstance& instance = Create();
    SHostWindow& first = MakeHostWindow("First", 0, 0);
    SHostWindow& second = MakeHostWindow("Second", 200, 100);
    ASSERT_EQ(instance.SetViewPort(GetWindowPort(first.ref)), 0);
    ASSERT_NE(instance.GetViewHelper()->GetWindow(), nullptr);
    CMyRTASWindow& ours = *instance.GetViewHelper()->GetWindow();
    // Taken before the switch, to tell a window moved to a new parent from one closed and made
    // again.
    Object* native = ours.GetNativeWindow();
    ASSERT_NE(native, nullptr);

    ASSERT_EQ(instance.SetViewPort(GetWindowPort(second.ref)), 0);
    EXPECT_EQ(ours.GetNativeWindow(), native) << "re-parented, not made again";
    EXPECT_EQ(Orvak::GUI::GetParentWindow(native), second.native);
    EXPECT_EQ(instance.GetViewHelper()->GetHostWindow(), second.native);
    EXPECT_EQ(CFGetRetainCount(first.ref), 1) << "the first record given back";
    EXPECT_EQ(CFGetRetainCount(second.ref), 2);
    const C2DPoint origin =
        Orvak::GUI::GetViewScreenPosition(Send<Object*>(second.native, Selector::Register("contentView")));
    // No origin was set on this port, so our window sits exactly on the corner of the second
    // window's content.
    EXPECT_EQ(ours.GetPosition(), origin);
}

// The editor's size follows into the host's view and our window, and the host hears of it once per
// new size; its opacity goes to the host's window.
TEST_F(PluginView, ASizeChangeReachesTheHostOnce)
{
    CTestInstance& instance = Create();
    SHostWindow& host = MakeHostWindow("Mix", 0, 0);
    ASSERT_EQ(instance.SetViewPort(GetWindowPort(host.ref)), 0);
    // Opening may have sent tokens of its own, so the first check counts from here.
    const size_t before = dae.GetDispatchedTokens().size();

    editor->Resize(C2DSize(420, 260));
    Rect view{};
    instance.GetView()->GetRect(&view);
    EXPECT_EQ(view.top, 0);
    EXPECT_EQ(view.left, 0);
    EXPECT_EQ(view.bottom, 260);
    EXPECT_EQ(view.right, 420);
    EXPECT_EQ(instance.GetViewHelper()->GetWindow()->GetContent()->GetSize(), C2DSize(420, 260));
    const std::vector<SEngineToken>& tokens = dae.GetDispatchedTokens();
    ASSERT_EQ(tokens.size(), before + 1);
    const SEngineToken& token = tokens.back();
    // Read as raw bytes, so that the layout the host receives is checked by offset and not through
    // the struct's own member names.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&token);
    auto word = [&](size_t at) { return *reinterpret_cast<const uint32_t*>(bytes + at); };
    // Checked first, because a token left at zero would otherwise match an id of zero in the next
    // line.
    EXPECT_NE(instance.GetInstanceNameId(), 0);
    EXPECT_EQ(word(0), static_cast<uint32_t>(instance.GetInstanceNameId()));
    EXPECT_EQ(word(4), kSetValueCode);
    EXPECT_EQ(word(8), kResizeCode);
    EXPECT_EQ(word(12), 0x484D4B52u); // 'HMKR'
    EXPECT_EQ(word(16), 0x50726F63u); // 'Proc'
    EXPECT_EQ(word(20), word(0));
    EXPECT_EQ(word(24), 0u);
    EXPECT_EQ(word(28), 0u);
    EXPECT_EQ(*reinterpret_cast<const uint16_t*>(bytes + 36), 38);

    editor->Resize(C2DSize(420, 260));
    // This counts from the start of the test, so it also shows that opening the editor sent no
    // resize token.
    EXPECT_EQ(CountResizeTokens(dae.GetDispatchedTokens()), 1u) << "the same size again tells nothing";

    // The width is clamped, but the size is still a new one, so a second token goes out.
    editor->Resize(C2DSize(50000, 10));
    instance.GetView()->GetRect(&view);
    EXPECT_EQ(view.right, 32767) << "clamped, never wrapped";
    EXPECT_EQ(CountResizeTokens(dae.GetDispatchedTokens()), 2u);

    editor->opacity = 0.75f;
    editor->opacityChanged.Notify();
    // The opacity is read back from the host's native window and not from ours.
    EXPECT_FLOAT_EQ(Send<CGFloat>(host.native, Selector::Register("alphaValue")), 0.75f);

    // Closed, the editor's size changes tell the host nothing.
    ASSERT_EQ(instance.SetViewPort(nullptr), 0);
    editor->Resize(C2DSize(100, 100));
    EXPECT_EQ(CountResizeTokens(dae.GetDispatchedTokens()), 2u);
}

// A host may answer the resize token by closing the editor: nothing of ours is used after.
TEST_F(PluginView, AHostThatClosesTheEditorOnTheTokenIsSafe)
{
    CTestInstance& instance = Create();
    SHostWindow& host = MakeHostWindow("Mix", 0, 0);
    ASSERT_EQ(instance.SetViewPort(GetWindowPort(host.ref)), 0);
    int closes = 0;
    // The handler runs inside editor->Resize, so the editor is closed while its own size
    // notification is still on the stack. Code that follows the dispatch must not rely on the
    // editor or our native window being there.
    dae.SetHandler("FicSDSDispatchToken", [&](const Platform::HostInterface::SFrameworkCall& call) -> intptr_t {
        const auto* token = reinterpret_cast<const SEngineToken*>(call.words[0]);
        // Other tokens pass through untouched, so that closes counts answers to a resize only.
        if (token->subtype == kResizeCode)
        {
            ++closes;
            instance.SetViewPort(nullptr);
        }
        return 0;
    });
    editor->Resize(C2DSize(320, 240));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(instance.GetViewHelper()->IsGUIOpen());
    EXPECT_FALSE(instance.GetViewHelper()->GetWindow()->IsCreated());
    EXPECT_EQ(CFGetRetainCount(host.ref), 1);
}

// Keys typed in our window go back to the host's window, once per event: the frontmost valid
// visible document window whose title reads and is not ours.
TEST_F(PluginView, AKeyDownGoesBackToTheHostsWindowOnce)
{
    CTestInstance& instance = Create();
    SHostWindow& host = MakeHostWindow("Session", 0, 0);
    ASSERT_EQ(instance.SetViewPort(GetWindowPort(host.ref)), 0);
    ASSERT_NE(instance.GetViewHelper()->GetWindow(), nullptr);
    CMyRTASWindow& ours = *instance.GetViewHelper()->GetWindow();
    // Windows in front of the host's that must be passed over: one whose title cannot be read,
    // one titled as ours, a floating palette.
    SHostWindow& unreadable = MakeHostWindow("Unreadable", 10, 10);
    Platform::Carbon::SetWindowTitleCopyFails(unreadable.ref, true);
    SHostWindow& namesake = MakeHostWindow(CMyRTASWindow::kTitle, 20, 20);
    WindowRef palette = nullptr;
    const Rect small{0, 0, 50, 50};
    ASSERT_EQ(CreateNewWindow(kFloatingWindowClass, 0, &small, &palette), noErr);
    ShowWindow(palette);
    // Makes sure that the frontmost document window is the wrong one, so simply taking the front
    // window would fail the test.
    ASSERT_EQ(FrontNonFloatingWindow(), namesake.ref);

    // The three events get different times, which keeps them apart. Each is held until the end of
    // the test, so the comparisons by pointer stay meaningful.
    auto keyEvent = [](unsigned type, double when) {
        AppKit::SEventRecord record;
        record.type = type;
        record.characters = "a";
        record.charactersIgnoringModifiers = "a";
        record.timestamp = when;
        return AppKit::MakeEvent(record);
    };
    // Hands the event straight to our window's handler, wrapped as a "keyDown:" message whatever
    // its real type is.
    auto send = [&](Object* event) {
        Orvak::GUI::Private::COSXNativeNSEvent native(ours.GetNativeWindow(), Selector::Register("keyDown:"), event);
        ours.OnNativeKeyDown(native);
    };
    // Asks for key-ups as well, so that a key-up wrongly put back would be seen too.
    auto nextKeyDown = [] {
        return AppKit::NextEvent(AppKit::EventMaskOf(AppKit::NSKeyDown) | AppKit::EventMaskOf(AppKit::NSKeyUp));
    };

    Object* down = keyEvent(AppKit::NSKeyDown, 12.5);
    send(down);
    EXPECT_EQ(Platform::Carbon::GetWindowList().front(), host.ref) << "the host's window activated";
    EXPECT_EQ(Driver::KeyWindow(), host.native);
    EXPECT_EQ(nextKeyDown(), down) << "the event put back for the host's window";

    // The same event again (the host's window handing it back) goes nowhere.
    ActivateWindow(namesake.ref, 1);
    send(down);
    EXPECT_EQ(Platform::Carbon::GetWindowList().front(), namesake.ref);
    EXPECT_NE(nextKeyDown(), down);

    // A key-up is the window's own.
    Object* up = keyEvent(AppKit::NSKeyUp, 13.0);
    send(up);
    EXPECT_EQ(Platform::Carbon::GetWindowList().front(), namesake.ref);
    EXPECT_NE(nextKeyDown(), up);

    // With no window to take it, the key is dropped.
    HideWindow(host.ref);
    Object* lone = keyEvent(AppKit::NSKeyDown, 14.0);
    send(lone);
    EXPECT_NE(nextKeyDown(), lone);

    for (Object* event : {down, up, lone})
        Platform::Runtime::Release(event);
    // The palette was not made through MakeHostWindow, so TearDown does not know of it.
    DisposeWindow(palette);
}
} // namespace

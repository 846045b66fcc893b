#include "Host/CHostEditor.h"

#include "Host/CBundleInstance.h"
#include "Platform/AppKit/ConstantStrings.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/PosixRunLoop.h"
#include "Platform/Foundation/String.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/MessageSend.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Host
{
namespace
{
using Platform::Runtime::Object;
using Platform::Runtime::Selector;
using Platform::Runtime::Send;

// Where the host's plug-in window opens on the screen, as a host places its windows.
constexpr int16_t kWindowLeft = 80;
constexpr int16_t kWindowTop = 80;
// The window's content rectangle is in the toolbox's 16-bit coordinates, from where it opens: a
// larger view would wrap past the coordinates' end.
constexpr int kMaxViewWidth = INT16_MAX - kWindowLeft;
constexpr int kMaxViewHeight = INT16_MAX - kWindowTop;
// Far longer than the period of the slowest timer an editor runs (a skin's refresh is at least
// 10 Hz): a timer slower than this is not waited for.
constexpr uint64_t kLongestTickWaitNs = 1'000'000'000;

constexpr const char* kEditorIvar = "hostEditor";

Selector WillCloseSelector()
{
    static const Selector selector = Selector::Register("hostWindowWillClose:");
    return selector;
}

// The class of the object that hears the host's window closing for its editor.
Platform::Runtime::Class* CloseObserverClass(void (*willClose)(Object*, Selector, Object*))
{
    static Platform::Runtime::Class* const cls = [willClose] {
        Platform::Runtime::Class* made =
            Platform::Runtime::AllocateClass("VelmoraHostWindowObserver", Platform::Runtime::RootClass());
        Platform::Runtime::AddIvar(made, kEditorIvar, "^v");
        Platform::Runtime::AddMethod(made, WillCloseSelector(), willClose, "v@:@");
        Platform::Runtime::RegisterClass(made);
        return made;
    }();
    return cls;
}

// A view's side as its rectangle gives it: the rectangle's coordinates end at INT16_MAX, so a side of
// that length may stand for a longer one.
std::string SideText(int side)
{
    return std::to_string(side) + (side >= INT16_MAX ? " or more" : "");
}

// Why the host's window cannot show a view of that size; empty when it can.
std::string SizeRefusal(int width, int height)
{
    if (width <= kMaxViewWidth && height <= kMaxViewHeight)
        return {};
    return "the plug-in's editor is " + SideText(width) + " by " + SideText(height) +
           " pixels, larger than the host's window can show (" + std::to_string(kMaxViewWidth) + " by " +
           std::to_string(kMaxViewHeight) + " at most)";
}
} // namespace

std::unique_ptr<CHostEditor> CHostEditor::Open(CBundleInstance& instance, const std::string& title, std::string& error)
{
    static const Selector init = Selector::Register("initWithContentRect:styleMask:backing:defer:");
    static const Selector setTitle = Selector::Register("setTitle:");
    static const Selector setReleasedWhenClosed = Selector::Register("setReleasedWhenClosed:");
    static const Selector orderFront = Selector::Register("orderFront:");
    std::unique_ptr<CHostEditor> editor(new CHostEditor(instance));
    if (!editor->ReadViewSize(editor->m_width, editor->m_height))
    {
        error = "the plug-in shows no editor (its view has no size)";
        return nullptr;
    }
    error = SizeRefusal(editor->m_width, editor->m_height);
    if (!error.empty())
        return nullptr;
    const Rect content{kWindowTop, kWindowLeft, static_cast<int16_t>(kWindowTop + editor->m_height),
                       static_cast<int16_t>(kWindowLeft + editor->m_width)};
    if (CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &content, &editor->m_window) != noErr)
    {
        error = "cannot make the plug-in window";
        return nullptr;
    }
    CFStringRef name = CFStringCreateWithCString(nullptr, title.c_str(), kCFStringEncodingMacRoman);
    SetWindowTitleWithCFString(editor->m_window, name);
    CFRelease(name);
    ShowWindow(editor->m_window);

    // The kit's window of the plug-in window, placed where the toolbox window is.
    const NSRect frame{{static_cast<CGFloat>(kWindowLeft), static_cast<CGFloat>(kWindowTop)},
                       {static_cast<CGFloat>(editor->m_width), static_cast<CGFloat>(editor->m_height)}};
    editor->m_native = Send<Object*>(Platform::Runtime::CreateInstance(Platform::Runtime::LookupClass("NSWindow")), init,
                                     frame, NSUInteger{Platform::AppKit::NSTitledWindowMask},
                                     NSUInteger{Platform::AppKit::NSBackingStoreBuffered}, static_cast<signed char>(NO));
    Send<void>(editor->m_native, setReleasedWhenClosed, static_cast<signed char>(NO));
    Object* text = Platform::Foundation::MakeString(title.c_str());
    Send<void>(editor->m_native, setTitle, text);
    Platform::Runtime::Release(text);
    Send<void>(editor->m_native, orderFront, static_cast<Object*>(nullptr));
    Platform::Carbon::SetNativeWindow(editor->m_window, editor->m_native);
    editor->m_closeObserver = Platform::Runtime::CreateInstance(CloseObserverClass(&CHostEditor::HostWindowWillClose));
    Platform::Runtime::SetIvar(editor->m_closeObserver, kEditorIvar, editor.get());
    Platform::Foundation::AddObserver(editor->m_closeObserver, WillCloseSelector(),
                                      Platform::AppKit::NSWindowWillCloseNotification(), editor->m_native);

    const int32_t answer = instance.SetViewPort(GetWindowPort(editor->m_window));
    editor->m_viewInWindow = true;
    if (answer != 0)
    {
        error = "the plug-in did not take its window (host error " + std::to_string(answer) + ")";
        return nullptr;
    }
    return editor;
}

CHostEditor::~CHostEditor()
{
    static const Selector close = Selector::Register("close");
    if (m_closeObserver != nullptr)
    {
        Platform::Foundation::RemoveObserver(m_closeObserver);
        Platform::Runtime::Release(m_closeObserver);
    }
    TakeViewAway();
    if (m_native != nullptr)
    {
        Send<void>(m_native, close);
        Platform::Runtime::Release(m_native);
    }
    if (m_window != nullptr)
        DisposeWindow(m_window);
}

void CHostEditor::HostWindowWillClose(Object* self, Selector, Object*)
{
    if (auto* editor = static_cast<CHostEditor*>(Platform::Runtime::GetIvar(self, kEditorIvar)))
        editor->OnHostWindowWillClose();
}

void CHostEditor::OnHostWindowWillClose()
{
    // The editor's window goes with the view: what it shows is read while it is there.
    if (m_keepsPictureAtClose && m_viewInWindow && m_sizeRefusal.empty())
    {
        if (Object* window = FindEditorWindow())
            m_pictureAtClose = Platform::AppKit::Driver::SnapshotPng(window);
    }
    m_closed = true;
    TakeViewAway();
}

void CHostEditor::TakeViewAway()
{
    if (!m_viewInWindow)
        return;
    m_viewInWindow = false;
    m_instance.SetViewPort(nullptr);
}

bool CHostEditor::ReadViewSize(int& width, int& height) const
{
    Rect view{};
    if (m_instance.GetViewRect(view) != 0)
        return false;
    width = view.right - view.left;
    height = view.bottom - view.top;
    return width > 0 && height > 0;
}

void CHostEditor::OnViewResized()
{
    static const Selector setContentSize = Selector::Register("setContentSize:");
    int width = 0;
    int height = 0;
    if (!ReadViewSize(width, height))
        return;
    // A view grown past what the window can show (a skin changed through the editor, a count that
    // grew) leaves the window as it was, and the reason for whoever asks for its picture.
    m_sizeRefusal = SizeRefusal(width, height);
    if (!m_sizeRefusal.empty())
        return;
    m_width = width;
    m_height = height;
    Send<void>(m_native, setContentSize,
               NSSize{static_cast<CGFloat>(m_width), static_cast<CGFloat>(m_height)});
}

Object* CHostEditor::FindEditorWindow() const
{
    static const Selector parentWindow = Selector::Register("parentWindow");
    for (Object* window : Platform::AppKit::Driver::Windows())
    {
        if (Send<Object*>(window, parentWindow) == m_native)
            return window;
    }
    return nullptr;
}

std::vector<unsigned char> CHostEditor::TakePicture(uint64_t since, bool audioClock) const
{
    if (!m_sizeRefusal.empty())
        return {};
    if (m_closed)
        return m_pictureAtClose;
    // The editor's timers tick on this thread's loop.
    auto& loop = static_cast<Platform::Foundation::CPosixRunLoop&>(Platform::Foundation::CThread::Main()->RunLoop());
    if (audioClock)
        loop.TickTimersNotTickedSince(since);
    else
        loop.RunUntil([&loop, since] { return loop.HasEveryTimerTickedSince(since); }, kLongestTickWaitNs);
    Platform::AppKit::Driver::Pump();
    Object* window = FindEditorWindow();
    return window != nullptr ? Platform::AppKit::Driver::SnapshotPng(window) : std::vector<unsigned char>();
}

bool CHostEditor::IsOpen() const
{
    static const Selector isVisible = Selector::Register("isVisible");
    return m_native != nullptr && Send<signed char>(m_native, isVisible) != NO;
}

} // namespace Host

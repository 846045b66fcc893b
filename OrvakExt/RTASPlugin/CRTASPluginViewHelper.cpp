/*
 * Shows the plug-in's editor above the host's view. GetViewRect opens the editor in a blank view
 * so that the host can learn its size early; SetViewPort then opens it in a window of our own,
 * attached as a child to the host's window, and a null port takes it down again. While it is open,
 * size changes from the editor go to the host's view, to our window's content and, by a token, to
 * the host. m_guiOpen tells these paths whether the editor is open, in either place.
 */
#include "OrvakExt/RTASPlugin/CRTASPluginViewHelper.h"

#include "Orvak/Audio/Plugin/IPluginGUI.h"
#include "Orvak/GUI/IWidget.h"
#include "Orvak/GUI/Mac/CAutoreleasePool.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Orvak/GUI/Mac/OSXWindowHelpers.h"
#include "OrvakExt/RTASPlugin/CMyRTASWindow.h"
#include "OrvakExt/RTASPlugin/CRTASEffectProcess.h"
#include "PlugInLibrary/CPlugInView.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/Carbon/Windows.h"
#include "Platform/Runtime/MessageSend.h"

#include <algorithm>

namespace OrvakExt::RTASPlugin
{
namespace
{
using Orvak::GUI::NativeObject;
using Orvak::GUI::NativeSelector;
using Platform::Runtime::Send;

// Packs four characters with the first in the highest byte: "SETV" becomes 0x53455456. The array
// bound of 5 admits four characters and the NUL, and the unsigned casts keep a character above 127
// from spreading ones over its neighbours.
constexpr uint32_t Code(const char (&code)[5])
{
    return static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(code[3]));
}

constexpr uint16_t kResizeTokenSize = 38;

// The host's rectangle holds 16-bit sides: a larger editor is clamped, never wrapped.
int16_t ToHostCoordinate(int value)
{
    return static_cast<int16_t>(std::clamp(value, 0, 32767));
}

// The sides go in as top, left, bottom, right, so height comes before width: an editor 800 wide
// and 600 high gives {0, 0, 600, 800}.
Rect HostRect(const Orvak::Core::C2DSize& size)
{
    return Rect{0, 0, ToHostCoordinate(size.height), ToHostCoordinate(size.width)};
}
} // namespace

// The editor is used without a null test here and in the destructor, so it must exist and outlive
// the helper.
CRTASPluginViewHelper::CRTASPluginViewHelper(Orvak::Audio::Plugin::IPluginGUI* gui, CRTASEffectProcess* process)
    : m_sizeChangedCommand(this, &CRTASPluginViewHelper::OnGUISizeChanged),
      m_gui(gui),
      m_process(process),
      m_opacityCommand(this, &CRTASPluginViewHelper::OnGUIOpacityChanged)
{
    // The blank view and our window are made on the main thread, where the host shows the view,
    // when first needed: the host may make its instances on any thread.
    m_gui->GetSizeChangedEventProvider().AddListener(m_sizeChangedCommand);
    m_gui->GetOpacityChangedEventProvider().AddListener(m_opacityCommand);
}

CRTASPluginViewHelper::~CRTASPluginViewHelper()
{
    // A helper that never showed anything skips the native clean-up.
    if (m_guiOpen || m_blankView != nullptr || m_window != nullptr || m_hostWindowRef != nullptr)
    {
        const Orvak::GUI::CAutoreleasePool pool;
        // The editor's views live in our window: it lets go of them before the window goes.
        if (m_guiOpen)
            m_gui->Close();
        Platform::Runtime::Release(std::exchange(m_blankView, nullptr));
        if (m_window != nullptr)
            m_window->DestroySystemObject();
        ReleaseHostWindow();
    }
    // The commands are members of this object: left registered, they would be called after it is
    // gone.
    m_gui->GetSizeChangedEventProvider().RemoveListener(m_sizeChangedCommand);
    m_gui->GetOpacityChangedEventProvider().RemoveListener(m_opacityCommand);
}

void CRTASPluginViewHelper::GetViewRect(Rect* rect)
{
    static const NativeSelector init = NativeSelector::Register("init");
    if (!m_guiOpen)
    {
        const Orvak::GUI::CAutoreleasePool pool;
        // The blank view is kept until the destructor, so an editor closed by a null port is
        // opened in the same view next time. If it cannot be made, m_guiOpen stays false and the
        // next call tries again.
        if (m_blankView == nullptr)
            m_blankView =
                Send<NativeObject*>(Platform::Runtime::CreateInstance(Platform::Runtime::LookupClass("NSView")), init);
        if (m_blankView != nullptr)
        {
            m_gui->Open(m_blankView);
            m_guiOpen = true;
        }
    }
    *rect = HostRect(m_gui->GetSize());
}

void CRTASPluginViewHelper::SetViewPort(GrafPtr port)
{
    static const NativeSelector setParentWindow = NativeSelector::Register("setParentWindow:");
    static const NativeSelector orderWindow = NativeSelector::Register("orderWindow:relativeTo:");
    static const NativeSelector windowNumber = NativeSelector::Register("windowNumber");
    static const NativeSelector initWithWindowRef = NativeSelector::Register("initWithWindowRef:");
    static const NativeSelector contentView = NativeSelector::Register("contentView");
    const Orvak::GUI::CAutoreleasePool pool;
    if (m_window == nullptr)
        m_window = std::make_unique<CMyRTASWindow>();
    if (port == nullptr)
    {
        // The editor closes before the window that holds its views goes, and the host's window is
        // let go last. Clearing m_guiOpen makes the next GetViewRect open the editor again.
        m_gui->Close();
        m_window->DestroySystemObject();
        ReleaseHostWindow();
        m_guiOpen = false;
        return;
    }
    WindowRef window = GetWindowFromPort(port);
    if (window == nullptr)
        return;

    NativeObject* ours = m_window->GetNativeWindow();
    // Our window is detached from its old parent before that parent is released below.
    if (ours != nullptr)
        Send<void>(ours, setParentWindow, static_cast<NativeObject*>(nullptr));
    ReleaseHostWindow();
    // Our own reference keeps the host's window alive while m_hostWindow wraps it;
    // ReleaseHostWindow gives it back.
    m_hostWindowRef = static_cast<WindowRef>(const_cast<void*>(CFRetain(window)));
    m_hostWindow = Send<NativeObject*>(Platform::Runtime::CreateInstance(Platform::Runtime::LookupClass("NSWindow")),
                                       initWithWindowRef, window);
    if (ours != nullptr)
    {
        Send<void>(ours, setParentWindow, m_hostWindow);
        Send<void>(ours, orderWindow, NSInteger{Platform::AppKit::NSWindowAbove},
                   Send<NSInteger>(m_hostWindow, windowNumber));
    }
    else
    {
        // The new window starts empty and hidden, and is shown further down once it has its place
        // and size, so it does not flash up elsewhere.
        m_window->SetSize({0, 0});
        m_window->SetVisible(false);
        m_window->CreateNativeWindow(m_hostWindow);
    }

    Orvak::GUI::IWidget* content = m_window->GetContent();
    if (content == nullptr)
        return;
    // The editor may still be open in the blank view from GetViewRect; this call gives it the view
    // it is shown in.
    m_gui->Open(content->GetNativeView());
    m_guiOpen = true;

    Rect bounds{};
    GetPortBounds(port, &bounds);
    Orvak::Core::C2DPoint offset;
    // A port whose bounds start at left -20 and top -50 moves the editor by (20, 50) from the
    // host's content view.
    if (bounds.left <= 0 && bounds.top <= 0)
        offset = Orvak::Core::C2DPoint(-bounds.left, -bounds.top);
    Orvak::Core::C2DPoint position = Orvak::GUI::GetViewScreenPosition(Send<NativeObject*>(m_hostWindow, contentView));
    position = Orvak::Core::C2DPoint(position.x + offset.x, position.y + offset.y);

    // Remembered before the content is resized, so that an announcement of this same size is
    // ignored by OnGUISizeChanged.
    m_guiSize = m_gui->GetSize();
    m_window->SetPosition(position);
    m_gui->SetVisible(true);
    content->SetSize(m_guiSize);
    m_window->SetVisible(true);
    ApplyOpacity();
}

void CRTASPluginViewHelper::OnGUISizeChanged()
{
    CPlugInView* view = m_process->GetView();
    if (!m_guiOpen || view == nullptr)
        return;
    const Orvak::Core::C2DSize size = m_gui->GetSize();
    if (size == m_guiSize)
        return;
    // Stored before the calls below: if resizing makes the editor announce the same size again,
    // the test above ends it instead of looping.
    m_guiSize = size;
    const Rect rect = HostRect(size);
    // The view's rectangle is clamped to 16 bits while the content gets the full size: a width of
    // 40000 is 32767 here and 40000 there.
    view->SetRect(&rect);
    if (Orvak::GUI::IWidget* content = m_window != nullptr ? m_window->GetContent() : nullptr)
        content->SetSize(size);
    // Last: the host may answer by closing the editor.
    NotifyHostWindowResized(m_process);
}

void CRTASPluginViewHelper::OnGUIOpacityChanged()
{
    ApplyOpacity();
}

void CRTASPluginViewHelper::ApplyOpacity()
{
    // Through 0, so that the window system takes the new value even when it equals the last one.
    Orvak::GUI::SetWindowAlpha(m_hostWindow, 0.0f);
    Orvak::GUI::SetWindowAlpha(m_hostWindow, m_gui->GetOpacity());
}

void CRTASPluginViewHelper::ReleaseHostWindow()
{
    // The wrapper goes before the window it was made from. Both fields are null afterwards, so a
    // repeated call releases nothing twice.
    Platform::Runtime::Release(std::exchange(m_hostWindow, nullptr));
    if (WindowRef window = std::exchange(m_hostWindowRef, nullptr))
        CFRelease(window);
}

// Tells the host that this instance's window changed size. The token names the instance but
// carries none of the new dimensions, so the view's rectangle must be set before the call.
void NotifyHostWindowResized(CProcess* process)
{
    SEngineToken token{};
    const auto name = static_cast<uint32_t>(process->GetInstanceNameId());
    token.nameId = name;
    token.type = Code("SETV");
    token.subtype = Code("WNRS");
    token.manufacturer = Code("HMKR");
    token.protocol = Code("Proc");
    token.nameIdAgain = name;
    token.reserved1 = 0;
    token.reserved2 = 0;
    token.size = kResizeTokenSize;
    FicSDSDispatchToken(&token);
}
} // namespace OrvakExt::RTASPlugin

#include "Platform/AppKit/OpenGL/GLFunctions.h"

#include "Orvak/GUI/OpenGL/COpenGLWidgetBase.h"

#include "Orvak/GUI/Mac/COSXNativeEvent.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/Runtime/MessageSend.h"

#include <array>

namespace Orvak::GUI::OpenGL
{
namespace Runtime = Platform::Runtime;
using Runtime::Send;

namespace
{
constexpr const char* kOpenGLWidgetMember = "m_COpenGLWidgetBaseMember";

using Platform::AppKit::NSOpenGLPFAAccelerated;
using Platform::AppKit::NSOpenGLPFADepthSize;
using Platform::AppKit::NSOpenGLPFADoubleBuffer;
using Platform::AppKit::NSOpenGLPFANoRecovery;
using Platform::AppKit::NSOpenGLPFASampleBuffers;
using Platform::AppKit::NSOpenGLPFASamples;

using AttributeList = std::array<unsigned, 10>;

// Best first: four samples, two samples, then no multisampling at all.
constexpr std::array<AttributeList, 3> kPixelFormatForms = {{
    {NSOpenGLPFAAccelerated, NSOpenGLPFADoubleBuffer, NSOpenGLPFANoRecovery, NSOpenGLPFADepthSize, 32,
     NSOpenGLPFASampleBuffers, 1, NSOpenGLPFASamples, 4, 0},
    {NSOpenGLPFAAccelerated, NSOpenGLPFADoubleBuffer, NSOpenGLPFANoRecovery, NSOpenGLPFADepthSize, 32,
     NSOpenGLPFASampleBuffers, 1, NSOpenGLPFASamples, 2, 0},
    {NSOpenGLPFAAccelerated, NSOpenGLPFADoubleBuffer, NSOpenGLPFADepthSize, 32, 0, 0, 0, 0, 0, 0},
}};

NativeSelector Sel(const char* name)
{
    return NativeSelector::Register(name);
}

const char* GLString(GLenum name)
{
    const Platform::AppKit::SGLFunctions& gl = Platform::AppKit::GL();
    return reinterpret_cast<const char*>(gl.glGetString(name));
}
} // namespace

// The method the OpenGL view class adds to the custom-drawn view's.
struct SOpenGLWidgetMethods
{
    static void LockFocus(NativeObject* self, NativeSelector cmd)
    {
        auto* widget = static_cast<COpenGLWidgetBase*>(Runtime::GetIvar(self, kOpenGLWidgetMember));
        Private::COSXNativeEvent event(self, cmd);
        // A view whose widget has let go of it has no owner any more.
        if (widget != nullptr && CWidgetBase::GetWidgetOfView(self) == widget)
            widget->OnLockFocus(event);
        else
            event.CallSuperclass(Runtime::GetSuperclass(Runtime::GetObjectClass(self)));
    }
};

COpenGLWidgetBase::~COpenGLWidgetBase()
{
    if (m_nativeView != nullptr)
        Runtime::SetIvar(m_nativeView, kOpenGLWidgetMember, nullptr);
    if (m_context != nullptr)
    {
        Send<void>(m_context, Sel("clearDrawable"));
        Runtime::Release(m_context);
        m_context = nullptr;
    }
}

NativeClass* COpenGLWidgetBase::RegisterViewClass(NativeClass* superclass, const char* name)
{
    NativeClass* cls = CWidget::RegisterViewClass(superclass, name);
    if (cls == nullptr)
        return nullptr;
    AddNativeMethod(cls, Sel("lockFocus"), &SOpenGLWidgetMethods::LockFocus);
    Runtime::AddIvar(cls, kOpenGLWidgetMember, "^{COpenGLWidgetBase=}");
    return cls;
}

bool COpenGLWidgetBase::CreateNativeView(IWidget& parent)
{
    const bool created =
        CreateNativeViewOfClass(parent.GetNativeView(), Runtime::LookupClass("NSView"), "COpenGLWidgetBase");
    if (created)
        Runtime::SetIvar(m_nativeView, kOpenGLWidgetMember, this);
    return created;
}

bool COpenGLWidgetBase::OnCreate(const IWindowCreateEvent& event)
{
    // No context yet: a view on a page the user has not opened may never be drawn, and the first
    // context loads the whole OpenGL stack. It is made when the view is first drawn.
    return CWidget::OnCreate(event);
}

void COpenGLWidgetBase::CreateContext()
{
    // Tried once: a renderer that offers no format now will not offer one at the next drawing.
    if (m_context != nullptr || m_contextTried)
        return;
    m_contextTried = true;
    NativeObject* format = nullptr;
    for (const AttributeList& words : kPixelFormatForms)
    {
        format = Send<NativeObject*>(Runtime::CreateInstance(Runtime::LookupClass("NSOpenGLPixelFormat")),
                                     Sel("initWithAttributes:"), words.data());
        if (format != nullptr)
            break;
    }
    if (format == nullptr)
        return;
    m_context = Send<NativeObject*>(Runtime::CreateInstance(Runtime::LookupClass("NSOpenGLContext")),
                                    Sel("initWithFormat:shareContext:"), format, static_cast<NativeObject*>(nullptr));
    Runtime::Release(format);
    if (m_context == nullptr)
        return;
    Send<void>(m_context, Sel("clearDrawable"));
    Send<void>(m_context, Sel("makeCurrentContext"));
    m_vendor = GLString(GL_VENDOR);
    m_renderer = GLString(GL_RENDERER);
    m_version = GLString(GL_VERSION);
    ClearCurrentContext();
}

void COpenGLWidgetBase::OnDraw(Private::COSXNativeDrawEvent&)
{
    if (m_context == nullptr)
        return;
    MakeCurrentContext();
    RenderScene();
    Send<void>(m_context, Sel("flushBuffer"));
    ClearCurrentContext();
}

void COpenGLWidgetBase::OnNativeFrameChanged()
{
    CWidget::OnNativeFrameChanged();
    if (m_context == nullptr)
        return;
    Send<void>(m_context, Sel("update"));
    MakeCurrentContext();
    SetupViewport();
    ClearCurrentContext();
}

void COpenGLWidgetBase::OnAttachedToWindow(INativeEvent& event)
{
    CWidget::OnAttachedToWindow(event);
    if (m_context != nullptr)
        Send<void>(m_context, Sel("update"));
}

void COpenGLWidgetBase::OnLockFocus(INativeEvent& event)
{
    DefaultProc(event);
    // Hidden views are never drawn: the first drawing is the first time the user can see the view.
    CreateContext();
    if (m_context == nullptr)
        return;
    if (Send<NativeObject*>(m_context, Sel("view")) != m_nativeView)
    {
        Send<void>(m_context, Sel("setView:"), m_nativeView);
        MakeCurrentContext();
        SetupViewport();
        ClearCurrentContext();
    }
    Send<void>(m_context, Sel("update"));
}

void COpenGLWidgetBase::MakeCurrentContext()
{
    if (m_context != nullptr)
        Send<void>(m_context, Sel("makeCurrentContext"));
}

void COpenGLWidgetBase::ClearCurrentContext()
{
    Platform::AppKit::NSOpenGLContextClass::clearCurrentContext();
}
} // namespace Orvak::GUI::OpenGL

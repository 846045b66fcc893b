#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/GUI/Mac/CWidget.h"

namespace Orvak::GUI::OpenGL
{
// A native view drawn through an OpenGL context of its own. The widget chooses the pixel format,
// makes the context at the view's first drawing (a view never shown never starts OpenGL), binds it
// to its view and keeps it up to date with the view's frame; derived classes set the viewport up and
// render the frame, always with the context current. Without any usable pixel format there is no
// context and nothing is drawn.
class COpenGLWidgetBase : public CWidget
{
public:
    COpenGLWidgetBase() = default;
    COpenGLWidgetBase(const COpenGLWidgetBase&) = delete;
    COpenGLWidgetBase& operator=(const COpenGLWidgetBase&) = delete;
    ~COpenGLWidgetBase() override;

    NativeClass* RegisterViewClass(NativeClass* superclass, const char* name) override;
    void OnNativeFrameChanged() override;
    bool CreateNativeView(IWidget& parent) override;
    [[nodiscard]] bool OnCreate(const IWindowCreateEvent& event) override;
    void OnDraw(Private::COSXNativeDrawEvent& event) override;
    void OnAttachedToWindow(INativeEvent& event) override;

    // Sets the viewport and projection for the view's size; the context is current.
    virtual void SetupViewport() = 0;
    // Draws the whole frame; the context is current and the buffer is flushed afterwards.
    virtual void RenderScene() = 0;

    // The view's "lockFocus": binds the context to the view when it is bound elsewhere.
    void OnLockFocus(INativeEvent& event);

    // For derived classes that use GL outside drawing. Without a context nothing becomes current.
    void MakeCurrentContext();
    static void ClearCurrentContext();

    [[nodiscard]] bool HasContext() const { return m_context != nullptr; }
    [[nodiscard]] const char* GetVendorString() const { return m_vendor.GetString(); }
    [[nodiscard]] const char* GetVersionString() const { return m_version.GetString(); }
    [[nodiscard]] const char* GetRendererString() const { return m_renderer.GetString(); }

private:
    void CreateContext();

    NativeObject* m_context = nullptr;
    bool m_contextTried = false;
    Core::CCharString m_vendor;
    Core::CCharString m_version;
    Core::CCharString m_renderer;
};
} // namespace Orvak::GUI::OpenGL

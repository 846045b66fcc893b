/*
 * Tests the context handling under the OpenGL widget: which pixel format is chosen, when the
 * viewport is set up, when the scene is rendered, and what happens after a move to another window
 * or without any pixel format. The tests create a counting widget through the shared fixture,
 * clear its counters once creation and the first drawing are over, then trigger one change and
 * compare. Direct OpenGL queries need the widget's context made current first, and the helpers
 * clear it again afterwards.
 */
#include "Platform/AppKit/OpenGL/GL.h"

#include "GUI/OpenGL/CountingOpenGLWidget.h"
#include "GUI/OpenGL/OpenGLTestSupport.h"

#include "Orvak/GUI/Mac/NativeClassBuilder.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/OpenGL/EglDevice.h"
#include "Platform/Runtime/MessageSend.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace Orvak::GUI::OpenGL;
using namespace OrvakTest::OpenGL;
using Orvak::GUI::NativeObject;
namespace Driver = Platform::AppKit::Driver;

namespace OpenGLWidgetBaseTest
{
using OpenGLWidgetBase = COpenGLTest;

// Starts from -1, which is no valid sample count, so a query that writes nothing cannot pass for a
// context without multisampling. The context is cleared again so the caller carries on with none
// current.
int SamplesOf(COpenGLWidgetBase& widget)
{
    widget.MakeCurrentContext();
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    COpenGLWidgetBase::ClearCurrentContext();
    return samples;
}

TEST_F(OpenGLWidgetBase, ThePixelFormatIsTheBestTheRendererAllows)
{
    struct SCase
    {
        int limit;
        // The fewest samples the chosen form asks for; the renderer may give more.
        int samples;
    };
    // Under a limit of 2 or 3 only the second form can give a multisampled context, at 0 or 1 only
    // the third.
    for (const SCase& c : {SCase{-1, 4}, SCase{3, 2}, SCase{2, 2}, SCase{1, 0}, SCase{0, 0}})
    {
        SCOPED_TRACE(c.limit);
        // Has to be in force before Create, where the widget gets its context. It ends with each
        // pass of the loop, also when the case is skipped.
        const CSampleLimit limit(c.limit);
        // Leaves out what the renderer cannot show: with a maximum of 2, the case asking for 4 is
        // skipped and those asking for 2 or 0 still run.
        if (Platform::AppKit::CEglDevice::Get()->MaxSamples() < c.samples)
            continue;
        CCountingOpenGLWidget widget;
        Create(widget, 16, 16);
        ASSERT_TRUE(widget.HasContext());
        EXPECT_GT(std::strlen(widget.GetVendorString()), 0U);
        EXPECT_GT(std::strlen(widget.GetRendererString()), 0U);
        EXPECT_GT(std::strlen(widget.GetVersionString()), 0U);
        Driver::DisplayAll();
        const int samples = SamplesOf(widget);
        EXPECT_GE(samples, c.samples);
        // The check above would let 4 samples pass where 0 are expected. This one demands exactly
        // 0 there, while a case asking for 2 may still get 4.
        EXPECT_EQ(samples == 0, c.samples == 0);
        widget.DestroySystemObject();
    }
}

TEST_F(OpenGLWidgetBase, EachFrameChangeSetsTheViewportUpOnce)
{
    CCountingOpenGLWidget widget;
    Create(widget, 20, 10);
    Driver::DisplayAll();
    // Creation and the first drawing may set the viewport up too; only the size changes below are
    // to be counted.
    widget.setups = 0;
    widget.SetSize({30, 12});
    EXPECT_EQ(widget.setups, 1);
    widget.SetSize({30, 12});
    EXPECT_EQ(widget.setups, 1) << "no change of frame";
    widget.SetSize({40, 25});
    EXPECT_EQ(widget.setups, 2);
    Driver::DisplayAll();
    EXPECT_EQ(widget.setups, 2) << "the context already draws into this view";
    widget.MakeCurrentContext();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    COpenGLWidgetBase::ClearCurrentContext();
    // Elements 2 and 3 of GL_VIEWPORT are width and height, so the last size, 40 by 25, is the one
    // in force.
    EXPECT_EQ(viewport[2], 40);
    EXPECT_EQ(viewport[3], 25);
}

TEST_F(OpenGLWidgetBase, DrawingRendersOnceWithTheContextCurrentAndLeavesNoneCurrent)
{
    CCountingOpenGLWidget widget;
    Create(widget, 20, 10);
    Driver::DisplayAll();
    widget.renders = 0;
    widget.Invalidate();
    Driver::DisplayAll();
    EXPECT_EQ(widget.renders, 1);
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

TEST_F(OpenGLWidgetBase, AViewMovedIntoAnotherWindowDrawsThere)
{
    CCountingOpenGLWidget widget;
    Create(widget, 64, 64);
    widget.SetTranslationZ(-6);
    Driver::DisplayAll();

    NativeObject* other = Keep(OrvakTest::MakeKeyNativeWindow(NSMakeRect(300, 400, 100, 100), 0));
    NativeObject* view = widget.GetNativeView();
    // Removing a view makes its superview release it. This extra reference keeps the view alive
    // until the other window's content view has retained it, and is given back after that.
    Platform::Runtime::Retain(view);
    Platform::Runtime::Send<void>(view, Orvak::GUI::NativeSelector::Register("removeFromSuperview"));
    Platform::Runtime::Send<void>(OrvakTest::ContentViewOf(other), Orvak::GUI::NativeSelector::Register("addSubview:"),
                                  view);
    Platform::Runtime::Release(view);
    Driver::DisplayAll();
    // The content is as high as the first window's, so the view keeps its top-left place.
    EXPECT_NE(Driver::PixelAt(other, 51, 32) >> 24, 0U) << "the cube";
    EXPECT_EQ(Driver::PixelAt(other, 0, 0), 0xFF000000U);
    widget.DestroySystemObject();
}

TEST_F(OpenGLWidgetBase, WithoutAnyPixelFormatNothingTouchesOpenGL)
{
    // Makes sure a device exists at all, so that the missing context below is due to the forced
    // failure.
    ASSERT_NE(Platform::AppKit::CEglDevice::Get(), nullptr);
    Platform::AppKit::CEglDevice::FailForTesting(true);
    CCountingOpenGLWidget widget;
    Create(widget, 20, 10);
    // Failure is forced only around Create. The later calls run with a working device, and the
    // widget must still stay without a context.
    Platform::AppKit::CEglDevice::FailForTesting(false);
    EXPECT_FALSE(widget.HasContext());
    EXPECT_STREQ(widget.GetVendorString(), "");
    widget.SetSize({30, 30});
    widget.Invalidate();
    Driver::DisplayAll();
    widget.MakeCurrentContext();
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    // The counters were never reset, so zero covers creation as well as the resize, redraw request
    // and display pass.
    EXPECT_EQ(widget.setups, 0);
    EXPECT_EQ(widget.renders, 0);
}
} // namespace OpenGLWidgetBaseTest

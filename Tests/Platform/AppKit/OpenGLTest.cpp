/*
 * Checks OpenGL pixel formats, contexts and drawing into windows on top of an EGL device.
 * Attribute lists become formats, formats become contexts, and views of classes registered at run
 * time draw through a context when Driver::Pump runs a pass; the pixels are then read back from
 * the window. CEglDevice carries test switches that outlast a test, so the fixture resets them.
 * Contexts are owned by the tests, which detach or clear them before letting go.
 */
#include "AppKitTestSupport.h"

#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/OpenGL/EglDevice.h"
#include "Platform/Runtime/MessageSend.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace AppKitTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;

namespace
{
Selector G(const char* name)
{
    return Selector::Register(name);
}

// The three forms a GL widget tries, in its order.
const std::vector<unsigned> kFirstForm = {73, 5, 72, 12, 32, 55, 1, 56, 4, 0};
// Differs from the first form in one value, the 2 after 56 where that has 4, so a sample limit of
// 2 refuses the first and accepts this one.
const std::vector<unsigned> kSecondForm = {73, 5, 72, 12, 32, 55, 1, 56, 2, 0};
// Carries neither 55 nor 56, so it is accepted even with a sample limit of 0.
const std::vector<unsigned> kThirdForm = {73, 5, 12, 32, 0};

// Passes a bare pointer without a length, so the words must end with 0. The result is null when
// the list is refused; otherwise the caller releases it.
Object* MakeFormat(const std::vector<unsigned>& words)
{
    return Send<Object*>(CreateInstance(LookupClass("NSOpenGLPixelFormat")), G("initWithAttributes:"), words.data());
}

Object* MakeContext(const std::vector<unsigned>& words = kThirdForm)
{
    Object* format = MakeFormat(words);
    Object* context = Send<Object*>(CreateInstance(LookupClass("NSOpenGLContext")), G("initWithFormat:shareContext:"),
                                    format, static_cast<Object*>(nullptr));
    // The context is used after this, so it does not depend on the caller's reference to the
    // format.
    Release(format);
    return context;
}

// A view drawing through its context as a GL widget does: blue, with a red square over its
// middle half.
void DrawGL(Object* self, Selector, NSRect)
{
    DrawBlueWithRedMiddle(self, static_cast<Object*>(GetIvar(self, "m_context")));
    // One line per drawRect: call, which lets a test count the passes.
    Log().push_back("drawn");
}

// As a 3D viewer draws: a clear to transparent black, then a half-transparent red square over the
// middle half, blended.
void DrawTransparentClear(Object* self, Selector, NSRect)
{
    Object* context = static_cast<Object*>(GetIvar(self, "m_context"));
    // Attaches the context on the first draw and skips that on later ones, when the view is
    // already set.
    if (Send<Object*>(context, G("view")) != self)
        Send<void>(context, G("setView:"), self);
    Send<void>(context, G("makeCurrentContext"));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With both axes running from -1 to 1, the rectangle from -0.5 to 0.5 covers the middle half.
    // For a 60 × 40 view at 20,30 that is columns 35 to 64 and rows 40 to 59.
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Over the cleared black this gives red 1 * 0.5 + 0 * 0.5 = 0.5 and alpha 0.5 * 0.5 + 0 * 0.5
    // = 0.25, so the frame holds alpha below 1 everywhere.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 0, 0, 0.5f);
    glRectf(-0.5f, -0.5f, 0.5f, 0.5f);
    glDisable(GL_BLEND);
    Send<void>(context, G("flushBuffer"));
}

// Returns a view the caller owns, with the context stored in its m_context. The caller keeps the
// context alive for as long as the view may draw.
Object* MakeGLView(NSRect frame, Object* context, bool transparentClear = false)
{
    static Class* const cls = [] {
        Class* c = AllocateClass("OpenGLTest_View", LookupClass("NSView"));
        AddIvar(c, "m_context", "@");
        AddMethod(c, G("drawRect:"), &DrawGL, "v@:{_NSRect={_NSPoint=ff}{_NSSize=ff}}");
        RegisterClass(c);
        return c;
    }();
    // Looks its superclass up by name, so it has to be initialised after cls, which registers that
    // name. It inherits m_context and replaces drawRect:.
    static Class* const clearing = [] {
        Class* c = AllocateClass("OpenGLTest_ClearingView", LookupClass("OpenGLTest_View"));
        AddMethod(c, G("drawRect:"), &DrawTransparentClear, "v@:{_NSRect={_NSPoint=ff}{_NSSize=ff}}");
        RegisterClass(c);
        return c;
    }();
    Object* view = Send<Object*>(CreateInstance(transparentClear ? clearing : cls), G("initWithFrame:"), frame);
    SetIvar(view, "m_context", context);
    return view;
}

class OpenGL : public CAppKitTest
{
protected:
    void TearDown() override
    {
        // Resetting here rather than in the tests also covers a test that leaves early through a
        // failed ASSERT. A limit of -1 means no limit.
        CEglDevice::LimitSamplesForTesting(-1);
        CEglDevice::FailForTesting(false);
        CAppKitTest::TearDown();
    }
};
} // namespace

TEST_F(OpenGL, PixelFormatsFallBackAsTheSampleLimitFalls)
{
    ASSERT_NE(CEglDevice::Get(), nullptr) << "EGL with desktop OpenGL is needed by these tests";
    struct SCase
    {
        int limit;
        bool first, second, third;
    };
    // Each case is a limit followed by whether the first, second and third form are accepted under
    // it: at 2 the first drops out, at 0 the second does too.
    for (const SCase& c : {SCase{-1, true, true, true}, SCase{2, false, true, true}, SCase{0, false, false, true}})
    {
        CEglDevice::LimitSamplesForTesting(c.limit);
        const std::vector<unsigned>* forms[] = {&kFirstForm, &kSecondForm, &kThirdForm};
        const bool expected[] = {c.first, c.second, c.third};
        for (int i = 0; i < 3; ++i)
        {
            Object* format = MakeFormat(*forms[i]);
            EXPECT_EQ(format != nullptr, expected[i]) << "limit " << c.limit << ", form " << i + 1;
            Release(format);
        }
    }
    // The limit of 0 from the last case still holds here. The first two lists contain neither 55
    // nor 56, so their refusal does not come from the sample limit.
    for (const std::vector<unsigned>& refused :
         {std::vector<unsigned>{73, 12, 64, 0}, std::vector<unsigned>{73, 99, 0}, std::vector<unsigned>{55, 2, 0}})
        EXPECT_EQ(MakeFormat(refused), nullptr);
    EXPECT_EQ(MakeFormat(std::vector<unsigned>(100, 5)), nullptr) << "a list without its end";
}

TEST_F(OpenGL, AViewDrawsThroughItsContextIntoTheWindow)
{
    Object* context = MakeContext(kFirstForm);
    ASSERT_NE(context, nullptr);
    // glGetString needs a current context, so this comes before the two queries.
    Send<void>(context, G("makeCurrentContext"));
    const std::string vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    EXPECT_FALSE(vendor.empty());
    EXPECT_FALSE(renderer.empty());
    NSOpenGLContextClass::clearCurrentContext();
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);

    Object* window = MakeWindow("gl", NSMakeRect(0, 0, 100, 100), NSBorderlessWindowMask);
    Object* view = MakeGLView(NSMakeRect(20, 30, 60, 40), context);
    Send<void>(Send<Object*>(window, G("contentView")), G("addSubview:"), view);
    Release(view);
    Send<void>(window, G("orderFront:"), static_cast<Object*>(nullptr));
    // Made current on purpose before the pass, so that the check after Pump shows the pass itself
    // leaves none current.
    Send<void>(context, G("makeCurrentContext"));
    Driver::Pump();
    EXPECT_EQ(LogOf("drawn").size(), 1u);
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT) << "no context stays current after a pass";
    // The view covers content columns 20 to 79 and rows 30 to 69.
    EXPECT_EQ(Driver::PixelAt(window, 20, 30), 0xFF0000FFu);
    EXPECT_EQ(Driver::PixelAt(window, 79, 69), 0xFF0000FFu);
    EXPECT_EQ(Driver::PixelAt(window, 50, 50), 0xFFFF0000u);
    EXPECT_EQ(Driver::PixelAt(window, 19, 50), 0xFFEDEDEDu);

    Send<void>(context, G("clearDrawable"));
    EXPECT_EQ(Send<Object*>(context, G("view")), nullptr);
    // The view still holds the pointer in m_context, so nothing may draw between this release and
    // the close.
    Release(context);
    Send<void>(window, G("close"));
}

// The drawable has no alpha: a clear to (0, 0, 0, 0) shows black in the window, not the buffer's
// transparency, and blended drawing shows its colour over that black.
TEST_F(OpenGL, TheSurfaceIsOpaqueWhateverAlphaTheFrameLeaves)
{
    Object* context = MakeContext();
    ASSERT_NE(context, nullptr);
    Object* window = MakeWindow("gl", NSMakeRect(0, 0, 100, 100), NSBorderlessWindowMask);
    Object* view = MakeGLView(NSMakeRect(20, 30, 60, 40), context, true);
    Send<void>(Send<Object*>(window, G("contentView")), G("addSubview:"), view);
    Release(view);
    Send<void>(window, G("orderFront:"), static_cast<Object*>(nullptr));
    Driver::Pump();
    EXPECT_EQ(Driver::PixelAt(window, 20, 30), 0xFF000000u);
    EXPECT_EQ(Driver::PixelAt(window, 79, 69), 0xFF000000u);
    const std::uint32_t middle = Driver::PixelAt(window, 50, 50);
    // The frame left alpha 0.25 here, yet the window pixel is fully opaque.
    EXPECT_EQ(middle >> 24, 0xFFu);
    // Half of 255 is 127.5, so the tolerance of 2 allows for rounding in the blend.
    EXPECT_NEAR(static_cast<int>((middle >> 16) & 0xFF), 128, 2) << std::hex << middle;
    EXPECT_EQ(middle & 0xFFFFu, 0u) << std::hex << middle;
    EXPECT_EQ(Driver::PixelAt(window, 19, 50), 0xFFEDEDEDu);
    Send<void>(context, G("clearDrawable"));
    Release(context);
    Send<void>(window, G("close"));
}

TEST_F(OpenGL, UpdateSizesTheDrawableAndGluMatchesTheViewport)
{
    Object* context = MakeContext();
    ASSERT_NE(context, nullptr);
    Object* view = MakeGLView(NSMakeRect(0, 0, 50, 50), context);
    Send<void>(context, G("setView:"), view);
    // The context was attached at 50 × 50; update is sent after the resize so that the drawable
    // follows to 200 × 100.
    Send<void>(view, G("setFrameSize:"), NSSize{200, 100});
    Send<void>(context, G("update"));
    Send<void>(context, G("makeCurrentContext"));
    glViewport(0, 0, 200, 100);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 200, 100}));

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The aspect of 2 matches the 200 × 100 viewport.
    gluPerspective(45, 2, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    GLdouble model[16];
    GLdouble projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    GLdouble x = 0, y = 0, z = 0;
    // A point on the viewing axis lands in the middle of the viewport: 200 / 2 = 100 and 100 / 2 =
    // 50. Unprojecting the result must lead back to (0, 0, -5).
    ASSERT_EQ(gluProject(0, 0, -5, model, projection, viewport, &x, &y, &z), GL_TRUE);
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 50, 1e-9);
    GLdouble back[3] = {};
    ASSERT_EQ(gluUnProject(x, y, z, model, projection, viewport, &back[0], &back[1], &back[2]), GL_TRUE);
    EXPECT_NEAR(back[0], 0, 1e-4);
    EXPECT_NEAR(back[1], 0, 1e-4);
    EXPECT_NEAR(back[2], -5, 1e-4);
    // GL keeps an error until it is asked for, so this one check covers the calls before it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    NSOpenGLContextClass::clearCurrentContext();
    Release(context);
    Release(view);
}

TEST_F(OpenGL, ContextsComeAndGoAndAFailingDeviceGivesNoFormats)
{
    for (int i = 0; i < 20; ++i)
    {
        Object* context = MakeContext(kFirstForm);
        ASSERT_NE(context, nullptr);
        Send<void>(context, G("makeCurrentContext"));
        // Released while still current, which is the case under test: the current context must
        // become null and not a pointer to a freed object.
        Release(context);
        EXPECT_EQ(NSOpenGLContextClass::currentContext(), nullptr) << "a freed context is current no more";
    }
    // The forms below were accepted without a limit, so their refusal now comes from the failing
    // device.
    CEglDevice::FailForTesting(true);
    for (const std::vector<unsigned>* form : {&kFirstForm, &kSecondForm, &kThirdForm})
        EXPECT_EQ(MakeFormat(*form), nullptr);
    // Without a format, the initialiser returns null as well.
    EXPECT_EQ(Send<Object*>(CreateInstance(LookupClass("NSOpenGLContext")), G("initWithFormat:shareContext:"),
                            static_cast<Object*>(nullptr), static_cast<Object*>(nullptr)),
              nullptr);
    NSOpenGLContextClass::clearCurrentContext();
}

/*
 * Tests the 3D view from its angle arithmetic up to the pixels it draws. The angle tests use the
 * static matrix functions, which work in radians, while the widget's own rotations are in degrees.
 * The viewpoint and mouse tests feed setters and handmade pointer events to a counting widget,
 * then compare its state with the events fired and redraws requested. The picture tests show a
 * widget in the fixture's window and read single pixels back.
 */
#include "Platform/AppKit/OpenGL/GL.h"

#include "GUI/OpenGL/CountingOpenGLWidget.h"
#include "GUI/OpenGL/OpenGLTestSupport.h"

#include "Orvak/GUI/OpenGL/C3DObjectBase.h"
#include "Orvak/GUI/OpenGL/CGUI3DObjectViewer.h"
#include "Platform/AppKit/Driver.h"
#include "Support/CountingCommand.h"
#include "Support/EventCounter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::GUI;
using namespace Orvak::GUI::OpenGL;
using namespace OrvakTest::OpenGL;
using Orvak::Core::C2DPoint;
using OrvakTest::CEventCounter;
namespace Driver = Platform::AppKit::Driver;

namespace OpenGLWidgetTest
{
// Degrees to radians: 30 * kDegree is about 0.5236.
constexpr float kDegree = 3.14159265358979f / 180.0f;

// Three different angles are used so that a swapped axis or a wrong sign changes some element.
// With b at 20 degrees, element 8 is -sin(b), about -0.342, and holds the y angle alone.
TEST(OpenGLWidgetAngles, TheRotationArrayIsRzRyRxRowByRowAndGivesItsAnglesBack)
{
    const float a = 30 * kDegree;
    const float b = 20 * kDegree;
    const float c = 10 * kDegree;
    const COpenGLWidget::Matrix m = COpenGLWidget::RotationArray(a, b, c);
    const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), cc = std::cos(c),
                sc = std::sin(c);
    const float expected[16] = {cc * cb, cc * sb * sa - sc * ca, cc * sb * ca + sc * sa, 0,
                                sc * cb, sc * sb * sa + cc * ca, sc * sb * ca - cc * sa, 0,
                                -sb,     cb * sa,                cb * ca,                0,
                                0,       0,                      0,                      1};
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(m[k], expected[k], 1e-6f) << "element " << k;
    const std::array<float, 3> angles = COpenGLWidget::AnglesFromMatrix(m);
    EXPECT_NEAR(angles[0], a, 1e-5f);
    EXPECT_NEAR(angles[1], b, 1e-5f);
    EXPECT_NEAR(angles[2], c, 1e-5f);
}

// With y at 90 or -90 degrees, x and z turn about the same axis and only their combination can be
// recovered. The expected convention is z = 0 with x taking the whole turn, here 0.2.
TEST(OpenGLWidgetAngles, AnglesAtAndJustPastTheGimbalLock)
{
    struct SCase
    {
        float m8;
        float y;
    };
    for (const SCase& s : {SCase{-1.0f, 90.0f}, SCase{1.0f, -90.0f}, SCase{-1.0000001f, 90.0f}, SCase{1.0000001f, -90.0f}})
    {
        SCOPED_TRACE(s.m8);
        COpenGLWidget::Matrix m = COpenGLWidget::RotationArray(0.2f, s.y * kDegree, 0.0f);
        // Overwrites -sin(y) with the exact limit or a value just past it. Rounding can produce
        // such a value, and an arcsine of -1.0000001 would be NaN, hence the finiteness check
        // below.
        m[8] = s.m8;
        const std::array<float, 3> angles = COpenGLWidget::AnglesFromMatrix(m);
        for (const float angle : angles)
            EXPECT_TRUE(std::isfinite(angle));
        EXPECT_NEAR(angles[1], s.y * kDegree, 1e-6f);
        EXPECT_EQ(angles[2], 0.0f);
        EXPECT_NEAR(angles[0], 0.2f, 1e-5f);
    }
}

TEST(OpenGLWidgetAngles, DegreesGoInAndComeBackOut)
{
    COpenGLWidget widget;
    CEventCounter x(widget.GetRotationXChangedEventProvider());
    widget.SetRotationX(90);
    EXPECT_FLOAT_EQ(widget.GetRotationX(), 90.0f);
    widget.SetRotationX(90);
    // Counts both calls above: the first changes the angle and fires, the second sets the same 90
    // and does not.
    EXPECT_EQ(x.Take(), 1);
    widget.SetRotationZ(-45);
    EXPECT_FLOAT_EQ(widget.GetRotationZ(), -45.0f);
    EXPECT_EQ(widget.GetRotationY(), 0.0f);
}

TEST(OpenGLWidgetViewpoint, RatiosRedrawWithoutAnEventAndDefaultsWaitForAReset)
{
    CCountingOpenGLWidget widget;
    std::vector<std::string> fired;
    const char* names[] = {"tx", "ty", "tz", "rx", "ry", "rz"};
    Orvak::Core::IEventProvider* events[] = {
        &widget.GetTranslationXChangedEventProvider(), &widget.GetTranslationYChangedEventProvider(),
        &widget.GetTranslationZChangedEventProvider(), &widget.GetRotationXChangedEventProvider(),
        &widget.GetRotationYChangedEventProvider(),    &widget.GetRotationZChangedEventProvider()};
    std::vector<std::unique_ptr<OrvakTest::CCountingCommand>> commands;
    for (int i = 0; i < 6; ++i)
    {
        // Each command holds its own copy of the name but a reference to the shared list, so the
        // list shows the order across all six providers. Owning the commands by pointer keeps
        // their addresses valid as the vector grows.
        commands.push_back(std::make_unique<OrvakTest::CCountingCommand>([&fired, name = names[i]] { fired.push_back(name); }));
        events[i]->AddListener(*commands.back());
    }

    widget.SetYRatio(2.0f);
    widget.SetYRatio(2.0f);
    // Two calls, one redraw: setting the ratio it already has does nothing.
    EXPECT_EQ(widget.invalidations, 1);
    EXPECT_EQ(widget.GetYRatio(), 2.0f);
    widget.SetDefaultTranslationZ(-4.0f);
    widget.SetDefaultRotationY(30.0f);
    // Still the one redraw from the ratio. New defaults change neither the current viewpoint nor
    // the picture until ResetViewpoint is called.
    EXPECT_EQ(widget.invalidations, 1);
    EXPECT_EQ(widget.GetTranslationZ(), 0.0f);
    EXPECT_TRUE(fired.empty());

    widget.ResetViewpoint();
    EXPECT_EQ(fired, (std::vector<std::string>{"tx", "ty", "tz", "rx", "ry", "rz"}));
    EXPECT_EQ(widget.GetTranslationZ(), -4.0f);
    EXPECT_FLOAT_EQ(widget.GetRotationY(), 30.0f);
    fired.clear();
    widget.ResetViewpoint();
    EXPECT_EQ(fired.size(), 6U) << "even when nothing changed";
    // The commands are declared after the widget and destroyed before it, so they are taken off
    // the providers while both still exist.
    for (int i = 0; i < 6; ++i)
        events[i]->RemoveListener(*commands[i]);
}

TEST(OpenGLWidgetViewpoint, TheWheelMovesTheSceneNearerOrFartherWithinItsRange)
{
    struct SCase
    {
        float z;
        float delta;
        bool shift;
        float expected;
    };
    // The expected values follow from whole wheel steps of 0.3, or 0.03 with Shift, subtracted
    // from z and held between -10 and 0. A delta of 3 gives -0.9; 5 from -9.5 would give -11 and
    // stops at -10. Fractions are cut towards zero: 0.6 does nothing and -1.9 counts as -1, from
    // -1 to -0.7. NaN leaves z alone, and infinity goes to the limit.
    for (const SCase& c : {SCase{0, 3, false, -0.9f}, SCase{0, 3, true, -0.09f}, SCase{-9.5f, 5, false, -10},
                           SCase{-1, -10, false, 0}, SCase{-1, 0.6f, false, -1}, SCase{-1, -1.9f, false, -0.7f},
                           SCase{-1, std::nanf(""), false, -1}, SCase{-1, INFINITY, false, -10}})
    {
        SCOPED_TRACE(testing::Message() << c.z << " by " << c.delta << (c.shift ? " with Shift" : ""));
        CCountingOpenGLWidget widget;
        widget.SetTranslationZ(c.z);
        // Placing the scene may itself have asked for a redraw. The event counters are created
        // after it for the same reason.
        widget.invalidations = 0;
        CEventCounter z(widget.GetTranslationZChangedEventProvider());
        CEventCounter captured(widget.GetCapture().GetCaptureEventProvider());
        CEventCounter released(widget.GetCapture().GetReleaseEventProvider());
        widget.GetMouseTarget().OnMouseWheel(CWheelEvent(c.delta, c.shift));
        EXPECT_FLOAT_EQ(widget.GetTranslationZ(), c.expected);
        // A turn of the wheel that ends at the same z must neither fire nor redraw, as with a
        // delta of 0.6.
        const int changes = widget.GetTranslationZ() != c.z ? 1 : 0;
        EXPECT_EQ(z.GetCount(), changes);
        EXPECT_EQ(widget.invalidations, changes);
        // The mouse is captured and released within the one wheel call, even when z stays as it
        // was.
        EXPECT_EQ(captured.GetCount(), 1);
        EXPECT_EQ(released.GetCount(), 1);
        EXPECT_FALSE(widget.GetCapture().IsCaptured());
    }
}

// The widget shown 64 x 64 in a window, with the scene 6 units away.
class OpenGLWidgetMouse : public COpenGLTest
{
protected:
    void SetUp() override
    {
        COpenGLTest::SetUp();
        Create(m_widget, 64, 64);
        m_widget.SetTranslationZ(-6);
        Driver::DisplayAll();
        // Drops the redraws requested by the set-up, so the tests count from zero.
        m_widget.invalidations = 0;
    }
    void TearDown() override
    {
        // The widget's view goes first, because the base class then destroys the parent view it
        // sits in.
        m_widget.DestroySystemObject();
        COpenGLTest::TearDown();
    }
    IMouseTarget& Mouse() { return m_widget.GetMouseTarget(); }

    CCountingOpenGLWidget m_widget;
    // The counters are built from the widget's providers, so they must stay declared after
    // m_widget.
    CEventCounter m_tx{m_widget.GetTranslationXChangedEventProvider()};
    CEventCounter m_ty{m_widget.GetTranslationYChangedEventProvider()};
    CEventCounter m_rx{m_widget.GetRotationXChangedEventProvider()};
    CEventCounter m_captured{m_widget.GetCapture().GetCaptureEventProvider()};
    CEventCounter m_released{m_widget.GetCapture().GetReleaseEventProvider()};
};

TEST_F(OpenGLWidgetMouse, ALeftDragTurnsTheSceneAboutItsOrigin)
{
    Mouse().OnLeftButtonDown(CMouseEvent({32, 32}, {eMouseButtonLeft}));
    EXPECT_TRUE(m_widget.GetCapture().IsCaptured());
    Mouse().OnMouseDrag(CMouseEvent({44, 32}, {eMouseButtonLeft}));
    // OpenGL applies the transpose of the rotation array, so the scene's front point (0, 0, 1) goes
    // to the array's third row: dragging right turns it right, about the y axis alone.
    const COpenGLWidget::Matrix m = COpenGLWidget::RotationArray(
        m_widget.GetRotationX() * kDegree, m_widget.GetRotationY() * kDegree, m_widget.GetRotationZ() * kDegree);
    // Element 8 is -sin(y), so more than 0.3 means a y rotation below about -17.5 degrees. Element
    // 9 is cos(y) * sin(x), which stays near zero as long as there is no tilt.
    EXPECT_GT(m[8], 0.3f);
    EXPECT_NEAR(m[9], 0.0f, 1e-4f);
    EXPECT_NEAR(m_widget.GetRotationX(), 0.0f, 1e-3f);
    EXPECT_NEAR(m_widget.GetRotationZ(), 0.0f, 1e-3f);
    // The x event is counted once although the x angle stays within 0.001 of zero, and the whole
    // turn asks for a single redraw.
    EXPECT_EQ(m_rx.Take(), 1);
    EXPECT_EQ(m_widget.invalidations, 1);
    EXPECT_EQ(m_tx.Take(), 0);
    Mouse().OnLeftButtonUp(CMouseEvent({44, 32}, {}));
    EXPECT_EQ(m_released.Take(), 1);
    const float turned = m_widget.GetRotationY();
    // The event still claims a held left button, but the release has ended the drag, so that alone
    // must not turn the scene.
    Mouse().OnMouseDrag(CMouseEvent({60, 32}, {eMouseButtonLeft}));
    EXPECT_EQ(m_widget.GetRotationY(), turned) << "no drag without a press";
}

TEST_F(OpenGLWidgetMouse, AControlDragPansAcrossTheView)
{
    Mouse().OnLeftButtonDown(CMouseEvent({20, 30}, {eMouseButtonLeft}));
    // The press carried no modifier: Control on the drag event is what selects panning. The move
    // is 10 to the right with no change in height, so only the x translation fires.
    Mouse().OnMouseDrag(CMouseEvent({30, 30}, {eMouseButtonLeft}, {eModifierControl}));
    EXPECT_GT(m_widget.GetTranslationX(), 0.5f);
    EXPECT_EQ(m_widget.GetTranslationY(), 0.0f);
    EXPECT_EQ(m_tx.Take(), 1);
    EXPECT_EQ(m_ty.Take(), 0);
    EXPECT_EQ(m_rx.Take(), 0);
    // Measured from the previous drag position (30, 30), not from the press. View coordinates grow
    // downwards, so going from 30 to 20 raises the scene.
    Mouse().OnMouseDrag(CMouseEvent({30, 20}, {eMouseButtonLeft}, {eModifierControl}));
    EXPECT_GT(m_widget.GetTranslationY(), 0.5f) << "up the view is up the scene";
}

TEST_F(OpenGLWidgetMouse, ARightPressDuringADragResetsAndTheDragGoesOnAsAPan)
{
    // Makes the reset return to the distance chosen in SetUp, so the pan afterwards still works on
    // a scene 6 units away.
    m_widget.SetDefaultTranslationZ(-6);
    Mouse().OnLeftButtonDown(CMouseEvent({20, 30}, {eMouseButtonLeft}));
    Mouse().OnMouseDrag(CMouseEvent({30, 40}, {eMouseButtonLeft}));
    ASSERT_NE(m_widget.GetRotationX(), 0.0f);
    Mouse().OnRightButtonDown(CMouseEvent({30, 40}, {eMouseButtonLeft, eMouseButtonRight}));
    EXPECT_EQ(m_widget.GetRotationX(), 0.0f);
    EXPECT_FALSE(m_widget.GetCapture().IsCaptured());
    EXPECT_EQ(m_released.Take(), 1);
    // Throws away the rotation events of the drag and the reset, so the check after the next drag
    // sees that drag alone.
    m_rx.Take();
    // No Control here: with both buttons held, the drag pans instead of turning.
    Mouse().OnMouseDrag(CMouseEvent({40, 40}, {eMouseButtonLeft, eMouseButtonRight}));
    EXPECT_GT(m_widget.GetTranslationX(), 0.5f);
    EXPECT_EQ(m_rx.Take(), 0);
    Mouse().OnLeftButtonUp(CMouseEvent({40, 40}, {eMouseButtonRight}));
    // The right press had already given the capture up, so the left release has nothing to
    // release. The single capture counted below is the one from the first press.
    EXPECT_EQ(m_released.Take(), 0);
    EXPECT_EQ(m_captured.Take(), 1);
}

TEST_F(OpenGLWidgetMouse, MovesTooSmallForTheArcballOnlyMoveTheLastPosition)
{
    Mouse().OnLeftButtonDown(CMouseEvent({32, 32}, {eMouseButtonLeft}));
    // Press and drag name the same point, which leaves no arc to turn through: no redraw and no
    // rotation event.
    Mouse().OnMouseDrag(CMouseEvent({32, 32}, {eMouseButtonLeft}));
    EXPECT_EQ(m_widget.invalidations, 0);
    EXPECT_EQ(m_rx.Take(), 0);
    // Had the last position stayed at (32, 32), this would turn the scene as well.
    Mouse().OnMouseDrag(CMouseEvent({32, 32}, {eMouseButtonLeft}, {eModifierControl}));
    EXPECT_EQ(m_widget.GetTranslationX(), 0.0f);
}

TEST_F(OpenGLWidgetMouse, AViewWithoutRoomOnlyRemembersThePosition)
{
    // One side of a single pixel is enough to count as no room, so width and height are each tried
    // with the other at 64.
    for (const Orvak::Core::C2DSize size : {Orvak::Core::C2DSize{1, 64}, Orvak::Core::C2DSize{64, 1}})
    {
        m_widget.SetSize(size);
        // The resize may ask for a redraw of its own, which is not what is being tested.
        m_widget.invalidations = 0;
        Mouse().OnLeftButtonDown(CMouseEvent({0, 0}, {eMouseButtonLeft}));
        Mouse().OnMouseDrag(CMouseEvent({10, 10}, {eMouseButtonLeft}));
        Mouse().OnMouseDrag(CMouseEvent({20, 10}, {eMouseButtonLeft}, {eModifierControl}));
        EXPECT_EQ(m_widget.invalidations, 0);
        // Neither count can be negative, so a sum of zero means that neither turning nor panning
        // fired.
        EXPECT_EQ(m_rx.Take() + m_tx.Take(), 0);
        Mouse().OnLeftButtonUp(CMouseEvent({20, 10}, {}));
    }
    // Back at a usable size, an ordinary pan must work again, which shows the tiny sizes left no
    // lasting state behind.
    m_widget.SetSize({64, 64});
    Mouse().OnLeftButtonDown(CMouseEvent({20, 10}, {eMouseButtonLeft}));
    Mouse().OnMouseDrag(CMouseEvent({30, 10}, {eMouseButtonLeft}, {eModifierControl}));
    EXPECT_GT(m_widget.GetTranslationX(), 0.0f);
}

// Width divided by a height of 0 would put infinity or NaN into the matrix. Elements 0 and 5 are
// the horizontal and vertical scales, which are equal when the aspect is 1.
TEST_F(OpenGLWidgetMouse, AViewWithoutHeightKeepsAFiniteProjection)
{
    m_widget.SetSize({64, 0});
    m_widget.MakeCurrentContext();
    double projection[16] = {};
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    COpenGLWidget::ClearCurrentContext();
    for (const double element : projection)
        EXPECT_TRUE(std::isfinite(element));
    EXPECT_NEAR(projection[0], projection[5], 1e-9) << "an aspect of 1";
}

class OpenGLWidgetPictures : public COpenGLTest
{
protected:
    // Asks for some alpha and some colour, so neither the opaque black background, 0xFF000000, nor
    // a fully transparent pixel counts.
    static bool Coloured(std::uint32_t pixel) { return (pixel >> 24) != 0 && (pixel & 0xFFFFFFU) != 0; }
};

TEST_F(OpenGLWidgetPictures, TheTestSceneShowsAPyramidLeftAndACubeRight)
{
    COpenGLWidget widget;
    Create(widget, 64, 64);
    widget.SetTranslationZ(-6);
    // The two sample points lie 19 pixels either side of the centre column: 32 - 19 = 13 and 32 +
    // 19 = 51.
    EXPECT_TRUE(Coloured(Pixel(13, 32))) << "the pyramid";
    EXPECT_TRUE(Coloured(Pixel(51, 32))) << "the cube";
    EXPECT_EQ(Pixel(32, 32), 0xFF000000U) << "between them";
    for (const C2DPoint corner : {C2DPoint{0, 0}, C2DPoint{63, 0}, C2DPoint{0, 63}, C2DPoint{63, 63}})
        EXPECT_EQ(Pixel(corner.x, corner.y), 0xFF000000U) << corner.x << ", " << corner.y;
    const std::uint32_t cubeFront = Pixel(51, 32);
    // Pixels are 0xAARRGGBB, so shifting by 16 gives red and by 8 gives green. Bounds are used
    // instead of one exact colour.
    EXPECT_GT((cubeFront >> 16) & 0xFF, 0xC0U) << "the red front face";
    EXPECT_LT((cubeFront >> 8) & 0xFF, 0x20U);
    widget.DestroySystemObject();
}

// A flat square of the node's colour, 2 units wide.
class CSquare : public C3DObjectBase
{
public:
    void DrawContent() override
    {
        // The node's opacity becomes the alpha value, so SetOpacity acts on the square through
        // this call.
        glColor4f(0.0f, 0.0f, 1.0f, GetOpacity());
        glBegin(GL_QUADS);
        glVertex3f(-1, -1, 0);
        glVertex3f(1, -1, 0);
        glVertex3f(1, 1, 0);
        glVertex3f(-1, 1, 0);
        glEnd();
    }
};

TEST_F(OpenGLWidgetPictures, TheViewerDrawsItsTreeOnlyWhileTheRootIsVisible)
{
    auto* root = new C3DCompositeObject;
    auto* square = new CSquare;
    root->AddChild(square);
    TCountingOpenGLWidget<CGUI3DObjectViewer> viewer(root);
    Create(viewer, 64, 64);
    viewer.SetTranslationZ(-6);
    // The square is centred on the origin and 2 units wide, so from 6 units away it covers the
    // middle pixel but not the corner.
    EXPECT_EQ(Pixel(32, 32), 0xFF0000FFU) << "the square, opaque blue";
    EXPECT_EQ(Pixel(0, 0), 0xFF000000U);

    viewer.invalidations = 0;
    square->SetPosition(0, 0, 0);
    square->SetOpacity(0.5f);
    // The position and the opacity call each ask for a redraw; the requests are not merged into
    // one.
    EXPECT_EQ(viewer.invalidations, 2) << "once per notification";
    root->SetVisible(false);
    // (13, 32) is where the plain widget's test scene shows its pyramid. Black there means that a
    // hidden root leaves the view empty and does not bring that scene back.
    for (const C2DPoint at : {C2DPoint{32, 32}, C2DPoint{0, 0}, C2DPoint{13, 32}})
        EXPECT_EQ(Pixel(at.x, at.y), 0xFF000000U);
    viewer.DestroySystemObject();
}
} // namespace OpenGLWidgetTest

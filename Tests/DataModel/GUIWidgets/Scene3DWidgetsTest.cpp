#include "Platform/AppKit/OpenGL/GL.h"

#include "DataModel/GUIWidgets/SurfaceWidgetsTestSupport.h"
#include "GUI/OpenGL/OpenGLTestSupport.h"
#include "Support/EventCounter.h"

#include "Orvak/DataModel/GUIWidgets/C3DColorSurface.h"
#include "Orvak/DataModel/GUIWidgets/C3DGrid.h"
#include "Orvak/DataModel/GUIWidgets/C3DXYZCurves.h"
#include "Orvak/GUI/OpenGL/COpenGLWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define ORVAK_LEAK_CHECKED 1
#else
#define ORVAK_LEAK_CHECKED 0
#endif

using namespace Orvak::DataModel::GUIWidgets;
using Orvak::DataModel::Objects::CCaptureCurve;
using Orvak::DataModel::Objects::CCaptureSurface;
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::GUI::OpenGL::COpenGLWidget;
using Orvak::Graphics::CRGBColor;
using OrvakTest::Axis;
using OrvakTest::CEventCounter;

namespace Scene3DWidgetsTest
{
// A vertex as drawn, back in scene coordinates.
struct SSceneVertex
{
    float x, y, z, red, green, blue, alpha;
};

struct SScenePrimitive
{
    GLfloat kind; // GL_POINT_TOKEN, GL_LINE_TOKEN (resets included) or GL_POLYGON_TOKEN
    std::vector<SSceneVertex> vertices;
};

// The scene's projection: positions -0.5 to 1.5 across a 200 pixel viewport, heights -2 to 2.
constexpr float kPixelsPerUnit = 100.0f;

SSceneVertex SceneVertex(const GLfloat* v)
{
    return {v[0] / kPixelsPerUnit - 0.5f, v[1] / kPixelsPerUnit - 0.5f, 2.0f - 4.0f * v[2], v[3], v[4], v[5], v[6]};
}

// Leaves the allocations made while it lives out of the leak check, where the sanitizer is in. Only
// OpenGL drawing runs under it.
class CLeakCheckPause
{
public:
#if ORVAK_LEAK_CHECKED
    CLeakCheckPause() { __lsan_disable(); }
    ~CLeakCheckPause() { __lsan_enable(); }
#else
    CLeakCheckPause() = default;
    ~CLeakCheckPause() {} // user-provided, so that a pause is not an unused variable
#endif
    CLeakCheckPause(const CLeakCheckPause&) = delete;
    CLeakCheckPause& operator=(const CLeakCheckPause&) = delete;
};

// Draws the object in feedback mode and reads back every point, line and polygon with its vertices.
std::vector<SScenePrimitive> Feedback(Orvak::GUI::OpenGL::I3DObject& object, size_t capacity = 1 << 20)
{
    std::vector<GLfloat> buffer(capacity);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    GLint used = 0;
    {
        // Mesa's software renderer leaks buffers of its vertex stages while drawing in this
        // context; what the objects themselves allocate lives in their own members.
        CLeakCheckPause pause;
        glRenderMode(GL_FEEDBACK);
        object.Render();
        used = glRenderMode(GL_RENDER);
    }
    EXPECT_GE(used, 0) << "feedback buffer too small";
    std::vector<SScenePrimitive> primitives;
    constexpr int kVertexFloats = 7;
    for (GLint i = 0; i < used;)
    {
        const GLfloat token = buffer[static_cast<size_t>(i++)];
        int count = 0;
        if (token == GL_POINT_TOKEN)
            count = 1;
        else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
            count = 2;
        else if (token == GL_POLYGON_TOKEN)
            count = static_cast<int>(buffer[static_cast<size_t>(i++)]);
        else if (token == GL_PASS_THROUGH_TOKEN)
        {
            ++i;
            continue;
        }
        else
        {
            ADD_FAILURE() << "unexpected token " << token;
            break;
        }
        SScenePrimitive primitive{token == GL_LINE_RESET_TOKEN ? GLfloat(GL_LINE_TOKEN) : token, {}};
        for (int v = 0; v < count; ++v, i += kVertexFloats)
            primitive.vertices.push_back(SceneVertex(&buffer[static_cast<size_t>(i)]));
        primitives.push_back(std::move(primitive));
    }
    return primitives;
}

size_t CountOf(const std::vector<SScenePrimitive>& primitives, GLfloat kind)
{
    return static_cast<size_t>(std::count_if(primitives.begin(), primitives.end(),
                                             [kind](const SScenePrimitive& p) { return p.kind == kind; }));
}

// Quads drawn: Mesa may pass each as one polygon of four or two triangles.
size_t QuadsOf(const std::vector<SScenePrimitive>& primitives)
{
    size_t corners = 0;
    for (const SScenePrimitive& p : primitives)
    {
        if (p.kind == GL_POLYGON_TOKEN)
            corners += p.vertices.size() == 4 ? 2 : 1;
    }
    return corners / 2;
}

// A current context with a projection that holds the unit cube, and an error check after each draw.
class Scene3DWidgetsTest : public OrvakTest::OpenGL::COpenGLTest
{
protected:
    void SetUp() override
    {
        COpenGLTest::SetUp();
        // Making the context current and setting a viewport beyond its small drawable leaves Mesa's
        // software renderer with buffers it never frees.
        CLeakCheckPause pause;
        Create(m_widget, 8, 8);
        ASSERT_TRUE(m_widget.HasContext());
        m_widget.MakeCurrentContext();
        glViewport(0, 0, 200, 200);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-0.5, 1.5, -0.5, 1.5, -2.0, 2.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        while (glGetError() != GL_NO_ERROR)
        {
        }
    }
    void TearDown() override
    {
        COpenGLWidget::ClearCurrentContext();
        COpenGLTest::TearDown();
    }
    std::vector<SScenePrimitive> Draw(Orvak::GUI::OpenGL::I3DObject& object)
    {
        {
            CLeakCheckPause pause;
            object.Render();
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        std::vector<SScenePrimitive> primitives = Feedback(object);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return primitives;
    }

    COpenGLWidget m_widget;
};

void ExpectVertex(const SSceneVertex& v, float x, float y, float z, const char* what)
{
    EXPECT_NEAR(v.x, x, 1e-3f) << what;
    EXPECT_NEAR(v.y, y, 1e-3f) << what;
    EXPECT_NEAR(v.z, z, 1e-3f) << what;
}

void ExpectColor(const SSceneVertex& v, float red, float green, float blue, float alpha)
{
    EXPECT_NEAR(v.red, red, 1e-3f);
    EXPECT_NEAR(v.green, green, 1e-3f);
    EXPECT_NEAR(v.blue, blue, 1e-3f);
    EXPECT_NEAR(v.alpha, alpha, 1e-3f);
}

TEST_F(Scene3DWidgetsTest, AContinuousSurfaceIsAMeshOf127QuadsEachWayComputedOncePerFrame)
{
    CCaptureSurface surface;
    int evaluations = 0;
    OrvakTest::SetUnitSurface(surface, [&evaluations](float x, float y) {
        ++evaluations;
        return (x + y) * 0.5f;
    });
    C3DColorSurface mesh(surface);
    evaluations = 0;
    const std::vector<SScenePrimitive> primitives = Draw(mesh);
    // Draw draws two frames: one on the screen, one read back.
    EXPECT_EQ(evaluations, 2 * 128 * 128);
    EXPECT_EQ(QuadsOf(primitives), 127u * 127u);
    float low = 1.0f;
    float high = 0.0f;
    for (const SScenePrimitive& p : primitives)
    {
        for (const SSceneVertex& v : p.vertices)
        {
            low = std::min({low, v.x, v.y});
            high = std::max({high, v.x, v.y});
            EXPECT_NEAR(v.z, (v.x + v.y) * 0.5f, 2e-3f);
        }
    }
    EXPECT_NEAR(low, 0.0f, 1e-3f);
    EXPECT_NEAR(high, 1.0f, 1e-3f);
}

TEST_F(Scene3DWidgetsTest, SurfaceHeightsAreUnclampedAndColoursClampedWithTheOpacityAsAlpha)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Blue at the low end, red at the high one, at 0.6 opacity, over steps × steps points.
    const auto configure = [](C3DColorSurface& mesh, int steps) {
        mesh.GetSurfaceViewer().GetXConfig().SetStepsCount(steps);
        mesh.GetSurfaceViewer().GetYConfig().SetStepsCount(steps);
        mesh.SetLowColor(CRGBColor(0, 0, 255));
        mesh.SetHighColor(CRGBColor(255, 0, 0));
        mesh.SetOpacity(0.6f);
    };
    struct Case
    {
        float z;
        float height;
        float red;
        float blue;
    };
    for (const Case& c : {Case{1.4f, 1.4f, 1.0f, 0.0f}, Case{-0.2f, -0.2f, 0.0f, 1.0f}, Case{0.0f, 0.0f, 0.0f, 1.0f}})
    {
        CCaptureSurface surface;
        OrvakTest::SetUnitSurface(surface, [&c](float, float) { return c.z; });
        C3DColorSurface mesh(surface);
        configure(mesh, 3);
        const std::vector<SScenePrimitive> primitives = Draw(mesh);
        EXPECT_EQ(QuadsOf(primitives), 4u);
        for (const SScenePrimitive& p : primitives)
        {
            for (const SSceneVertex& v : p.vertices)
            {
                EXPECT_NEAR(v.z, c.height, 1e-3f);
                ExpectColor(v, c.red, 0.0f, c.blue, 0.6f);
            }
        }
    }
    // A value without a position takes the low colour; no colour is made from it. OpenGL drops the
    // vertices that are no number, but the colour given last stays its current colour.
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& c : {Case{nan, nan, 0.0f, 1.0f}, Case{inf, inf, 0.0f, 1.0f}, Case{-inf, -inf, 0.0f, 1.0f},
                          Case{1.4f, 1.4f, 1.0f, 0.0f}})
    {
        CCaptureSurface surface;
        OrvakTest::SetUnitSurface(surface, [&c](float, float) { return c.z; });
        C3DColorSurface mesh(surface);
        configure(mesh, 2);
        // A colour of neither end, so that only a colour the mesh gave passes.
        glColor4f(0.3f, 0.7f, 0.2f, 0.1f);
        Draw(mesh);
        GLfloat current[4] = {};
        glGetFloatv(GL_CURRENT_COLOR, current);
        const SSceneVertex last{0, 0, 0, current[0], current[1], current[2], current[3]};
        SCOPED_TRACE(c.z);
        ExpectColor(last, c.red, 0.0f, c.blue, 0.6f);
    }
}

TEST_F(Scene3DWidgetsTest, TheDrawStyleGivesPointsLinesOrPolygonsAndOneStepNothing)
{
    CCaptureSurface surface;
    OrvakTest::SetUnitSurface(surface, [](float x, float) { return x; });
    C3DColorSurface mesh(surface);
    mesh.GetSurfaceViewer().GetXConfig().SetStepsCount(3);
    mesh.GetSurfaceViewer().GetYConfig().SetStepsCount(2);
    EXPECT_EQ(mesh.GetDrawStyle(), 2);
    std::vector<SScenePrimitive> primitives = Draw(mesh);
    EXPECT_EQ(QuadsOf(primitives), 2u);
    EXPECT_EQ(CountOf(primitives, GL_LINE_TOKEN), 0u);

    mesh.SetDrawStyle(1);
    primitives = Draw(mesh);
    EXPECT_EQ(CountOf(primitives, GL_POLYGON_TOKEN), 0u);
    EXPECT_GE(CountOf(primitives, GL_LINE_TOKEN), 7u);

    mesh.SetDrawStyle(0);
    primitives = Draw(mesh);
    EXPECT_EQ(CountOf(primitives, GL_POLYGON_TOKEN) + CountOf(primitives, GL_LINE_TOKEN), 0u);
    EXPECT_GE(CountOf(primitives, GL_POINT_TOKEN), 6u);

    mesh.GetSurfaceViewer().GetXConfig().SetStepsCount(1);
    ASSERT_EQ(mesh.GetSurfaceViewer().GetXConfig().GetStepsCount(), 1);
    EXPECT_TRUE(Draw(mesh).empty());
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

TEST_F(Scene3DWidgetsTest, SceneObjectsNotifyOnlyRealChanges)
{
    CCaptureSurface surface;
    OrvakTest::SetUnitSurface(surface, [](float x, float) { return x; });
    C3DColorSurface mesh(surface);
    CEventCounter meshChanges(mesh.GetChangedEventProvider());
    mesh.SetLowColor(CRGBColor(0, 0, 0));
    mesh.SetHighColor(CRGBColor(255, 255, 255));
    mesh.SetDrawStyle(2);
    EXPECT_EQ(meshChanges.Take(), 0);
    mesh.SetLowColor(CRGBColor(1, 0, 0));
    mesh.SetHighColor(CRGBColor(1, 0, 0));
    mesh.SetDrawStyle(0);
    EXPECT_EQ(meshChanges.Take(), 3);
    OrvakTest::SetUnitSurface(surface, [](float, float y) { return y; });
    EXPECT_GE(meshChanges.Take(), 1);

    CCaptureCurve xCurve;
    CCaptureCurve yCurve;
    C3DXYZCurves curves(xCurve, yCurve);
    CEventCounter curveChanges(curves.GetChangedEventProvider());
    curves.SetColor(CRGBColor(0, 0, 0));
    curves.SetPositionsCount(1024);
    EXPECT_EQ(curveChanges.Take(), 0);
    curves.SetColor(CRGBColor(0, 0, 1));
    curves.SetPositionsCount(2);
    EXPECT_EQ(curveChanges.Take(), 2);
    OrvakTest::SetCurve(xCurve, Axis(0, 1, 0), Axis(0, 1, 0), [](float t) { return t; });
    EXPECT_GE(curveChanges.Take(), 1);

    CParamInfo axis = Axis(0, 1, 0);
    C3DGrid grid(axis, axis, axis);
    CEventCounter gridChanges(grid.GetChangedEventProvider());
    grid.GetZConfig().SetZoom(2.0f);
    EXPECT_GE(gridChanges.Take(), 1);
}

// The positions of the lines the grid draws across x (the first two lines of each step), in order.
std::vector<float> GridXPositions(const std::vector<SScenePrimitive>& lines, size_t count)
{
    std::vector<float> xs;
    for (size_t i = 0; i < count && 2 * i < lines.size(); ++i)
        xs.push_back(lines[2 * i].vertices[0].x);
    return xs;
}

TEST_F(Scene3DWidgetsTest, AGridOnContinuousAxesHasElevenLinesADirectionAndPlane)
{
    CParamInfo axis = Axis(0, 1, 0);
    C3DGrid grid(axis, axis, axis);
    grid.SetOpacity(0.5f);
    const std::vector<SScenePrimitive> lines = Draw(grid);
    ASSERT_EQ(lines.size(), 66u);
    EXPECT_EQ(CountOf(lines, GL_LINE_TOKEN), 66u);
    for (const SScenePrimitive& line : lines)
    {
        for (const SSceneVertex& v : line.vertices)
            ExpectColor(v, 225.0f / 255.0f, 225.0f / 255.0f, 225.0f / 255.0f, 0.5f);
    }
    // The x lines: in the plane z = 0 across y, then in the plane y = 0 up z.
    for (size_t k = 0; k < 11; ++k)
    {
        const float x = static_cast<float>(k) / 10.0f;
        ExpectVertex(lines[2 * k].vertices[0], x, 0, 0, "x line in z = 0, start");
        ExpectVertex(lines[2 * k].vertices[1], x, 1, 0, "x line in z = 0, end");
        ExpectVertex(lines[2 * k + 1].vertices[0], x, 0, 0, "x line in y = 0, start");
        ExpectVertex(lines[2 * k + 1].vertices[1], x, 0, 1, "x line in y = 0, end");
    }
    // The z lines close the list.
    ExpectVertex(lines[65].vertices[0], 0, 0, 1, "last z line, start");
    ExpectVertex(lines[65].vertices[1], 1, 0, 1, "last z line, end");
}

TEST_F(Scene3DWidgetsTest, AGridDrawsBothSidesOfADefaultInsideAndNothingForOneStep)
{
    CParamInfo inside = Axis(0, 1, 0.45f);
    CParamInfo axis = Axis(0, 1, 0);
    C3DGrid grid(inside, axis, axis);
    std::vector<SScenePrimitive> lines = Draw(grid);
    // 10 lines across x (0.05 to 0.95), 11 each across y and z, two planes each.
    ASSERT_EQ(lines.size(), 64u);
    const std::vector<float> xs = GridXPositions(lines, 10);
    const float expected[] = {0.45f, 0.55f, 0.65f, 0.75f, 0.85f, 0.95f, 0.35f, 0.25f, 0.15f, 0.05f};
    ASSERT_EQ(xs.size(), 10u);
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i], expected[i], 1e-3f) << i;

    grid.GetYConfig().SetStepsCount(1);
    ASSERT_EQ(grid.GetYConfig().GetStepsCount(), 1);
    EXPECT_TRUE(Draw(grid).empty());
}

TEST_F(Scene3DWidgetsTest, CurvesDrawTheirSegmentsThenAHalfOpaqueBand)
{
    CCaptureCurve xCurve;
    CCaptureCurve yCurve;
    OrvakTest::SetCurve(xCurve, Axis(0, 1, 0), Axis(0, 1, 0), [](float t) { return t; });
    OrvakTest::SetCurve(yCurve, Axis(0, 1, 0), Axis(0, 1, 0.25f), [](float t) { return 1.0f - t; });
    C3DXYZCurves curves(xCurve, yCurve);
    curves.SetColor(CRGBColor(255, 0, 0));
    curves.SetOpacity(0.8f);

    curves.SetPositionsCount(1);
    EXPECT_TRUE(Draw(curves).empty());
    curves.SetPositionsCount(2);
    std::vector<SScenePrimitive> primitives = Draw(curves);
    ASSERT_GE(primitives.size(), 2u);
    ASSERT_EQ(primitives[0].kind, GLfloat(GL_LINE_TOKEN));
    ExpectVertex(primitives[0].vertices[0], 0, 1, 0, "segment start");
    ExpectVertex(primitives[0].vertices[1], 1, 0, 1, "segment end");
    ExpectColor(primitives[0].vertices[0], 1, 0, 0, 0.8f);
    EXPECT_EQ(CountOf(primitives, GL_LINE_TOKEN), 1u);
    EXPECT_EQ(QuadsOf(primitives), 1u);
    for (size_t i = 1; i < primitives.size(); ++i)
    {
        EXPECT_EQ(primitives[i].kind, GLfloat(GL_POLYGON_TOKEN));
        for (const SSceneVertex& v : primitives[i].vertices)
        {
            ExpectColor(v, 1, 0, 0, 0.4f);
            // Each band vertex is a curve point or on the line through the default outputs.
            const bool onCurve = std::fabs(v.x - v.z) < 1e-3f && std::fabs(v.y - (1.0f - v.z)) < 1e-3f;
            const bool onBase = std::fabs(v.x) < 1e-3f && std::fabs(v.y - 0.25f) < 1e-3f;
            EXPECT_TRUE(onCurve || onBase) << v.x << ", " << v.y << ", " << v.z;
        }
    }

    curves.SetPositionsCount(5);
    primitives = Draw(curves);
    EXPECT_EQ(CountOf(primitives, GL_LINE_TOKEN), 4u);
    EXPECT_EQ(QuadsOf(primitives), 4u);
}

// The band's quads as OpenGL was given them, corner by corner: it hands a quad back whole, or as
// the triangles (a, b, d) and (b, c, d), or (a, b, c) and (a, c, d).
std::vector<std::vector<SSceneVertex>> Quads(const std::vector<SScenePrimitive>& primitives)
{
    const auto same = [](const SSceneVertex& a, const SSceneVertex& b) {
        return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
    };
    std::vector<std::vector<SSceneVertex>> quads;
    for (size_t i = 0; i < primitives.size(); ++i)
    {
        const std::vector<SSceneVertex>& first = primitives[i].vertices;
        if (primitives[i].kind != GL_POLYGON_TOKEN)
            continue;
        if (first.size() == 4)
        {
            quads.push_back(first);
            continue;
        }
        if (first.size() != 3 || i + 1 == primitives.size() || primitives[i + 1].vertices.size() != 3)
        {
            ADD_FAILURE() << "a polygon of " << first.size() << " corners at " << i;
            break;
        }
        const std::vector<SSceneVertex>& second = primitives[++i].vertices;
        if (same(first[1], second[0]) && same(first[2], second[2]))
            quads.push_back({first[0], first[1], second[1], first[2]});
        else if (same(first[0], second[0]) && same(first[2], second[1]))
            quads.push_back({first[0], first[1], first[2], second[2]});
        else
            ADD_FAILURE() << "triangles " << i - 1 << " and " << i << " share no diagonal";
    }
    return quads;
}

// Each quad of the band goes from the base point to the curve point, on to the next curve point and
// back along the next base point; an order such as base, curve, next base, next curve crosses itself
// and leaves a gap in the band.
TEST_F(Scene3DWidgetsTest, EachBandQuadGoesBaseCurveNextCurveNextBase)
{
    CCaptureCurve xCurve;
    CCaptureCurve yCurve;
    OrvakTest::SetCurve(xCurve, Axis(0, 1, 0), Axis(0, 1, 0), [](float t) { return t; });
    OrvakTest::SetCurve(yCurve, Axis(0, 1, 0), Axis(0, 1, 0.25f), [](float t) { return 1.0f - t; });
    C3DXYZCurves curves(xCurve, yCurve);
    curves.SetPositionsCount(5);
    const std::vector<std::vector<SSceneVertex>> quads = Quads(Draw(curves));
    ASSERT_EQ(quads.size(), 4u);
    for (size_t k = 0; k < quads.size(); ++k)
    {
        SCOPED_TRACE(k);
        // Point k of the curve is (t, 1 - t, t) with t = k / 4; its base point (0, 0.25, t).
        const float t = static_cast<float>(k) / 4.0f;
        const float next = static_cast<float>(k + 1) / 4.0f;
        ExpectVertex(quads[k][0], 0, 0.25f, t, "base point");
        ExpectVertex(quads[k][1], t, 1 - t, t, "curve point");
        ExpectVertex(quads[k][2], next, 1 - next, next, "next curve point");
        ExpectVertex(quads[k][3], 0, 0.25f, next, "next base point");
    }
}

TEST_F(Scene3DWidgetsTest, HugeCountsDrawAtTheirBounds)
{
    CCaptureCurve xCurve;
    CCaptureCurve yCurve;
    OrvakTest::SetCurve(xCurve, Axis(0, 1, 0), Axis(0, 1, 0), [](float t) { return t; });
    OrvakTest::SetCurve(yCurve, Axis(0, 1, 0), Axis(0, 1, 0), [](float t) { return t * t; });
    C3DXYZCurves curves(xCurve, yCurve);
    curves.SetPositionsCount(1000000000);
    const std::vector<SScenePrimitive> primitives = Feedback(curves, size_t{1} << 23);
    EXPECT_EQ(CountOf(primitives, GL_LINE_TOKEN), static_cast<size_t>(C3DXYZCurves::kMaxPositionsCount - 1));
}
} // namespace Scene3DWidgetsTest

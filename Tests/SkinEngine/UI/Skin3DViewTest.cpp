/*
 * Checks the 3D elements of a skin, from the attributes read at load to the vertices that reach
 * the screen. The fixture wraps the handler's open functions, so that a viewer or object that
 * opens is noted under its name, while PROBE elements record the handler's state at their place in
 * the skin; the tests look both up after the load. Params under test are mostly created on
 * request, so m_asked is filled before Load. Drawing is read back through OpenGL's feedback mode,
 * which needs a viewer that has been shown and so has its context.
 */
#include "Platform/AppKit/OpenGL/GL.h"

#include "SkinEngine/UI/SkinControlsTestSupport.h"
#include "SkinEngine/UI/SkinElementsTestSupport.h"
#include "Support/EventCounter.h"

#include "Orvak/DataModel/GUIWidgets/C3DColorSurface.h"
#include "Orvak/DataModel/GUIWidgets/C3DXYZCurves.h"
#include "Orvak/GUI/OpenGL/CGUI3DObjectViewer.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Platform/AppKit/Driver.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#endif

#include <functional>
#include <map>
#include <string>
#include <vector>

using Orvak::DataModel::GUIWidgets::C3DColorSurface;
using Orvak::DataModel::GUIWidgets::C3DXYZCurves;
using Orvak::GUI::OpenGL::CGUI3DObjectViewer;
using Orvak::GUI::OpenGL::I3DObject;
using Orvak::SkinEngine::CSkinUIElementsHandler;

namespace Skin3DViewTest
{
using SceneAttributes = Orvak::Containers::IConstNamedAttributes;
using ElementOpen = bool (CSkinUIElementsHandler::*)(const SceneAttributes&);

// Where an element of the skin found the handler: the innermost open widget, the current 3D parent and
// the depth of the open cells.
struct SProbe
{
    Orvak::GUI::IWidget* widget;
    I3DObject* parent3D;
    // Tests compare this depth only with that of another probe, so the cells the window itself may
    // hold open do not matter.
    size_t openCells;
};

// The skin window with the 3D elements noted by "name": viewers, objects and PROBE points.
class Skin3DView : public OrvakTest::SkinControlsTest
{
protected:
    void SetUp() override
    {
        SkinControlsTest::SetUp();
        // Only the viewer passes true: it opens a widget as well as a 3D parent, whereas the three
        // objects open a 3D parent alone.
        Note("VIEW_3D", &CSkinUIElementsHandler::OnView3DOpen, true);
        Note("COLOR_SURFACE_3D", &CSkinUIElementsHandler::OnColorSurface3DOpen, false);
        Note("XY_CURVES_3D", &CSkinUIElementsHandler::OnXYCurves3DOpen, false);
        Note("GRID_3D", &CSkinUIElementsHandler::OnGrid3DOpen, false);
        // A probe opens nothing and reports success, so it reads the handler's state without
        // changing it. A second probe of the same name overwrites the first.
        m_elements.Also("PROBE", [this](CSkinUIElementsHandler& handler, const SceneAttributes& a) {
            m_probes[OrvakTest::NameAttributeOf(a)] = SProbe{handler.GetTopOpenWidget().nativeWidget,
                                                             handler.MakeCollectionState().default3DParent,
                                                             handler.GetStackDepths().openCells};
            return true;
        });
    }

    // Notes the viewer (the innermost open widget) or the object (the current 3D parent) it opened.
    void Note(const char* element, ElementOpen open, bool viewer)
    {
        // The handler's own open function runs first, so the top widget and 3D parent read after
        // it are the ones it has just opened. A refused or unnamed element is not noted, which
        // lets tests prove a refusal by a missing entry. The result is passed on unchanged, so the
        // load succeeds or fails as it would without the note.
        m_elements.Also(element, [this, open, viewer](CSkinUIElementsHandler& handler, const SceneAttributes& a) {
            const bool opened = (handler.*open)(a);
            const std::string name = OrvakTest::NameAttributeOf(a);
            if (opened && !name.empty())
            {
                if (viewer)
                {
                    m_widgets[name] = handler.GetTopOpenWidget().nativeWidget;
                    m_viewers[name] = dynamic_cast<CGUI3DObjectViewer*>(m_widgets[name]);
                }
                // For a viewer this is its scene root, the parent of the objects placed directly
                // in it; for an object it is the object itself.
                m_objects[name] = handler.MakeCollectionState().default3DParent;
            }
            return opened;
        });
    }

    // at() throws for a name that was not noted, so a viewer that failed to open ends the test
    // here.
    CGUI3DObjectViewer& Viewer(const std::string& name)
    {
        CGUI3DObjectViewer* viewer = m_viewers.at(name);
        EXPECT_NE(viewer, nullptr);
        return *viewer;
    }
    // Gives null where the skin has no such param; tests use that to show that a param was not
    // created.
    Orvak::SkinEngine::CParamObject* FindParam(const char* id)
    {
        return Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CParamObject>(
            m_window->GetSkinData().GetModel().GetObjects(), id, false);
    }
    Orvak::SkinEngine::CConstStringObject* FindString(const char* id)
    {
        return Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CConstStringObject>(
            m_window->GetSkinData().GetModel().GetObjects(), id, false);
    }
    int Errors() const
    {
        int errors = 0;
        // Counts the messages by the word "Cannot", so a message without that word is not counted,
        // and one holding it twice would count as two.
        for (size_t at = m_report.find("Cannot"); at != std::string::npos; at = m_report.find("Cannot", at + 1))
            ++errors;
        return errors;
    }

    // Noted as opened: a failed load frees them.
    std::map<std::string, Orvak::GUI::IWidget*> m_widgets;
    // Entries outlive the skin that made them. A later Load overwrites those of the same name and
    // leaves the others, so a test that loads repeatedly must reuse its names or clear the map
    // before it relies on a missing entry.
    std::map<std::string, CGUI3DObjectViewer*> m_viewers;
    std::map<std::string, I3DObject*> m_objects;
    std::map<std::string, SProbe> m_probes;
};

TEST_F(Skin3DView, AViewerWithoutAttributesHasTheHomeViewpointAndNoSize)
{
    // Param names are the element's id, a dot and the attribute. Without an id they would start
    // with the dot, and even when asked for under that name they are not created.
    m_asked = {".x_ratio", ".transform.rx"};
    ASSERT_TRUE(Load(R"(<VIEW_3D name="v"/>)"));
    CGUI3DObjectViewer& v = Viewer("v");
    EXPECT_EQ(v.GetXRatio(), 1.0f);
    EXPECT_EQ(v.GetYRatio(), 1.0f);
    EXPECT_EQ(v.GetZRatio(), 1.0f);
    EXPECT_EQ(v.GetTranslationX(), 0.0f);
    EXPECT_EQ(v.GetTranslationY(), 0.0f);
    EXPECT_EQ(v.GetTranslationZ(), -2.0f);
    EXPECT_EQ(v.GetRotationX(), 0.0f);
    EXPECT_EQ(v.GetRotationY(), 0.0f);
    EXPECT_EQ(v.GetRotationZ(), 0.0f);
    EXPECT_EQ(v.GetSize(), (Orvak::Core::C2DSize{0, 0}));
    EXPECT_EQ(FindParam(".x_ratio"), nullptr);
    EXPECT_EQ(FindParam(".transform.rx"), nullptr);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(Skin3DView, TheViewpointParamsAreThoseTheSkinAsksFor)
{
    struct SCase
    {
        const char* attributes;
        std::vector<std::string> asked;
        const char* param;
        bool exists;
        float min, max, byDefault;
    };
    // A param exists only if it is asked for: the second case does not ask, and
    // persistent_viewpoint="yes" does not stand in for "true". Numbers are read as far as they go,
    // so "-5abc" gives -5 and "x" gives 0. A default is not held to the range: 2.5 stays although
    // the maximum is 1.
    const SCase cases[] = {
        {R"(transform.rx="90")", {"v.transform.rx"}, "v.transform.rx", true, -180.0f, 180.0f, 90.0f},
        {R"(transform.rx="90")", {}, "v.transform.rx", false, 0, 0, 0},
        {R"(transform.rx="90" persistent_viewpoint="yes")", {}, "v.transform.rx", false, 0, 0, 0},
        {R"(transform.tz="-5abc")", {"v.transform.tz"}, "v.transform.tz", true, -20.0f, 0.0f, -5.0f},
        {R"(transform.ty="x")", {"v.transform.ty"}, "v.transform.ty", true, -10.0f, 10.0f, 0.0f},
        {R"(x_ratio="2.5")", {"v.x_ratio"}, "v.x_ratio", true, 0.0f, 1.0f, 2.5f},
        {R"(id="" x_ratio="2.5")", {".x_ratio", "v.x_ratio"}, "v.x_ratio", false, 0, 0, 0},
    };
    for (const SCase& c : cases)
    {
        m_asked = c.asked;
        // The id is added unless the case brings its own, as the last one does with an empty id to
        // show that it counts as none.
        const std::string id = std::string(c.attributes).find("id=") == std::string::npos ? R"(id="v" )" : "";
        ASSERT_TRUE(Load("<VIEW_3D " + id + c.attributes + "/>")) << c.attributes;
        Orvak::SkinEngine::CParamObject* param = FindParam(c.param);
        ASSERT_EQ(param != nullptr, c.exists) << c.attributes;
        // The range and default of such a case are only fillers, so there is nothing more to
        // compare.
        if (param == nullptr)
            continue;
        EXPECT_EQ(param->GetInfo().GetMin(), c.min) << c.attributes;
        EXPECT_EQ(param->GetInfo().GetMax(), c.max) << c.attributes;
        EXPECT_FLOAT_EQ(param->GetInfo().GetDefault(), c.byDefault) << c.attributes;
        EXPECT_FLOAT_EQ(param->GetValue(), c.byDefault) << c.attributes;
    }
}

TEST_F(Skin3DView, WritingTheViewpointParamsMovesTheViewAndOnlyAChangeFires)
{
    m_asked = {"v.transform.rx", "v.x_ratio"};
    ASSERT_TRUE(Load(R"(<VIEW_3D id="v" name="v" transform.rx="90" x_ratio="3"/>)"));
    Orvak::SkinEngine::CParamObject& rx = *FindParam("v.transform.rx");
    {
        OrvakTest::CEventCounter changes(rx.GetValueChangedEventProvider());
        // The attribute has already set 90, so writing it again is no change and must fire
        // nothing; 45 then fires exactly once.
        rx.SetValue(90.0f);
        EXPECT_EQ(changes.Take(), 0);
        rx.SetValue(45.0f);
        EXPECT_EQ(changes.Take(), 1);
    }
    EXPECT_FLOAT_EQ(Viewer("v").GetRotationX(), 45.0f);

    // The ratio starts at 3, above the param's maximum, and a value written within the range still
    // reaches the viewer.
    FindParam("v.x_ratio")->SetValue(0.5f);
    EXPECT_EQ(Viewer("v").GetXRatio(), 0.5f);
}

TEST_F(Skin3DView, TheOpenGLTextsReadEmptyUntilTheViewHasItsContext)
{
    const char* names[] = {"v.vendor", "v.renderer", "v.version"};
    m_asked = {names[0], names[1], names[2]};
    // Read while the skin is parsed, before its widgets are opened.
    std::vector<std::string> early;
    // READ stands after the viewer in the skin, so the three text objects must exist by then.
    // "(none)" tells a missing object from one whose text is empty.
    m_elements.Also("READ", [&](CSkinUIElementsHandler& handler, const SceneAttributes&) {
        for (const char* name : names)
        {
            auto* text = Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CConstStringObject>(
                handler.GetSkinData().GetModel().GetObjects(), name, false);
            early.emplace_back(text != nullptr ? text->GetValue() : "(none)");
        }
        return true;
    });
    ASSERT_TRUE(Load(R"(<VIEW_3D id="v" name="v" width="40" height="30"/><READ/>)"));
    EXPECT_EQ(early, (std::vector<std::string>{"", "", ""}));
    EXPECT_STREQ(FindString("v.version")->GetValue(), "") << "not drawn yet";
    // The first drawing gives the viewer its context; only from then on can the texts hold what
    // the driver reports.
    Show();
    ASSERT_TRUE(Viewer("v").HasContext());
    EXPECT_STREQ(FindString("v.vendor")->GetValue(), Viewer("v").GetVendorString());
    EXPECT_STREQ(FindString("v.renderer")->GetValue(), Viewer("v").GetRendererString());
    EXPECT_STREQ(FindString("v.version")->GetValue(), Viewer("v").GetVersionString());
    EXPECT_STRNE(FindString("v.version")->GetValue(), "");
}

TEST_F(Skin3DView, APersistentViewpointMovedByTheMouseComesBackWithTheSavedState)
{
    OrvakTest::CFakeHistory history;
    m_window->SetHistoryManager(&history);
    const std::string skin = R"(<VIEW_3D id="v" name="v" width="100" height="100" persistent_viewpoint="true"/>)";
    ASSERT_TRUE(Load(skin));
    // None of these names is in m_asked: a persistent viewpoint creates all six transform params
    // by itself, since the saved state has to hold them.
    for (const char* name : {"v.transform.tx", "v.transform.ty", "v.transform.tz", "v.transform.rx",
                             "v.transform.ry", "v.transform.rz"})
        EXPECT_NE(FindParam(name), nullptr) << name;
    Show();
    const Orvak::Core::C2DPoint corner = Viewer("v").GetWindowPosition();
    // The drag starts at the middle of the 100 by 100 view and goes 30 pixels across and 10 down;
    // the movement across is what turns the view about y.
    Press({corner.x + 50, corner.y + 50});
    DragTo({corner.x + 80, corner.y + 60});
    ReleaseAt({corner.x + 80, corner.y + 60});
    const float ry = Viewer("v").GetRotationY();
    EXPECT_NE(ry, 0.0f) << "the drag turned the view";
    EXPECT_EQ(history.records, 1) << "one gesture of the user's";

    Orvak::Serialization::CMemDataObject saved;
    ASSERT_TRUE(m_window->Serialize(saved));
    ASSERT_TRUE(Load(skin));
    EXPECT_FLOAT_EQ(Viewer("v").GetRotationY(), ry) << "carried over to the reloaded skin";
    // The reload has kept the angle, so it is set to 0 first; otherwise the check after
    // DeSerialize would pass even if nothing were restored.
    FindParam("v.transform.ry")->SetValue(0.0f);
    EXPECT_EQ(Viewer("v").GetRotationY(), 0.0f);
    ASSERT_TRUE(m_window->DeSerialize(saved));
    EXPECT_FLOAT_EQ(Viewer("v").GetRotationY(), ry);
    // The history is a local of this test while the window belongs to the fixture, so it is taken
    // out before the local ends.
    m_window->SetHistoryManager(nullptr);
}

// A viewer refused inside another once popped the outer viewer's scene root, widget and cell.
TEST_F(Skin3DView, AViewerInsideAnotherIsRefusedAndLeavesTheOuterOneOpen)
{
    // The load as a whole fails, yet the parser goes on past the refused viewer, so the grid and
    // the later probes are still reached.
    EXPECT_FALSE(Load(R"(<VIEW_3D name="outer"><PROBE name="before"/><VIEW_3D name="inner" text_color="#FF0000">)"
                      R"(<PROBE name="inside"/></VIEW_3D><GRID_3D name="g"/><PROBE name="after"/></VIEW_3D>)"
                      R"(<PROBE name="outside"/>)"));
    EXPECT_EQ(Errors(), 1) << m_report;
    EXPECT_NE(m_report.find("Cannot instantiate a 3D viewer within another"), std::string::npos);
    EXPECT_EQ(m_viewers.count("inner"), 0u);
    ASSERT_EQ(m_objects.count("g"), 1u) << "the grid went into the outer viewer";
    // The failed load has freed these widgets and objects, so the pointers are only compared with
    // each other and must not be followed.
    const SProbe& before = m_probes.at("before");
    EXPECT_EQ(before.widget, m_widgets.at("outer"));
    EXPECT_EQ(before.parent3D, m_objects.at("outer")) << "the viewer's scene root";
    for (const char* name : {"inside", "after"})
    {
        const SProbe& probe = m_probes.at(name);
        EXPECT_EQ(probe.widget, before.widget) << name;
        EXPECT_EQ(probe.parent3D, before.parent3D) << name;
        EXPECT_EQ(probe.openCells, before.openCells) << name;
    }
    EXPECT_EQ(m_probes.at("outside").parent3D, nullptr);
    // One cell fewer than inside: closing the outer viewer takes away its own cell, and the
    // refused inner one has neither added nor removed any.
    EXPECT_EQ(m_probes.at("outside").openCells, before.openCells - 1);
}

// Elements opened for several items share their names, so the maps keep the item opened last. The
// probe "in" and the grid "g" are overwritten together and therefore still belong to the same
// item.
TEST_F(Skin3DView, CollectionItemsInAViewerHangTheirObjectsIntoIt)
{
    ASSERT_TRUE(Load(R"(<VIEW_3D name="v"><COLLECTION id="list" count="2"><GRID_3D name="g"><PROBE name="in"/>)"
                     R"(</GRID_3D><PROBE name="after"/></COLLECTION></VIEW_3D>)"))
        << m_report;
    EXPECT_EQ(m_probes.at("in").parent3D, m_objects.at("g"));
    EXPECT_EQ(m_probes.at("after").parent3D, m_objects.at("v")) << "the viewer's scene root";

    m_report.clear();
    // The cleared map and report make the checks below speak for this load alone. Its result is
    // not checked; the refusal is shown by the message and the missing entry.
    m_viewers.clear();
    Load(R"(<VIEW_3D name="v"><COLLECTION id="list" count="1"><VIEW_3D name="inner"/></COLLECTION></VIEW_3D>)");
    EXPECT_EQ(m_viewers.count("inner"), 0u);
    EXPECT_NE(m_report.find("Cannot instantiate a 3D viewer within another"), std::string::npos) << m_report;
}

TEST_F(Skin3DView, ObjectsOutsideAViewerAreRefused)
{
    for (const char* element : {"COLOR_SURFACE_3D", "XY_CURVES_3D", "GRID_3D"})
    {
        // Without this, the message for one element would also satisfy the check for the next. The
        // probe inside the refused element still runs and must find no 3D parent.
        m_report.clear();
        EXPECT_FALSE(Load(std::string("<") + element + R"( name="o"><PROBE name="in"/></)" + element + ">"))
            << element;
        EXPECT_NE(m_report.find("Cannot create 3D Object outside of a 3D Viewer"), std::string::npos) << element;
        EXPECT_EQ(m_objects.count("o"), 0u) << element;
        EXPECT_EQ(m_probes.at("in").parent3D, nullptr) << element;
    }
}

TEST_F(Skin3DView, ColourSurfaceAttributesAreReadExactly)
{
    struct SCase
    {
        const char* attributes;
        int drawStyle;
        bool visible;
        float opacity;
    };
    // Style 0 is points, 1 is wireframe and 2 is what remains when the attribute is missing or not
    // recognised. Matching is case-sensitive: "Points" falls back to 2, and "FALSE" leaves the
    // surface visible.
    const SCase cases[] = {
        {"", 2, true, 1.0f},
        {R"(draw_style="points")", 0, true, 1.0f},
        {R"(draw_style="wireframe")", 1, true, 1.0f},
        {R"(draw_style="Points")", 2, true, 1.0f},
        {R"(visible="FALSE")", 2, true, 1.0f},
        {R"(visible="false" opacity="0.25")", 2, false, 0.25f},
    };
    for (const SCase& c : cases)
    {
        m_report.clear();
        ASSERT_TRUE(Load(std::string(R"(<VIEW_3D><COLOR_SURFACE_3D name="s" )") + c.attributes + "/></VIEW_3D>"));
        EXPECT_EQ(m_report, "") << "without a surface_id the placeholder stays, silently";
        auto* surface = dynamic_cast<C3DColorSurface*>(m_objects.at("s"));
        ASSERT_NE(surface, nullptr) << c.attributes;
        EXPECT_EQ(surface->GetDrawStyle(), c.drawStyle) << c.attributes;
        EXPECT_EQ(surface->IsVisible(), c.visible) << c.attributes;
        EXPECT_EQ(surface->GetOpacity(), c.opacity) << c.attributes;
    }
}

TEST_F(Skin3DView, ObjectParamsConvertWhatIsWrittenToThem)
{
    m_asked = {"s.draw_style", "s.visible", "s.opacity", "c.positions_count"};
    ASSERT_TRUE(Load(R"(<VIEW_3D><COLOR_SURFACE_3D id="s" name="s" draw_style="points" visible="false"/>)"
                     R"(<XY_CURVES_3D id="c" name="c" positions_count="100"/></VIEW_3D>)"));
    auto& surface = *dynamic_cast<C3DColorSurface*>(m_objects.at("s"));
    Orvak::SkinEngine::CParamObject& style = *FindParam("s.draw_style");
    // The range covers styles 1 and 2 only, while the attribute may still choose points, which is
    // 0. The default therefore lies outside the range and is kept as it is.
    EXPECT_EQ(style.GetInfo().GetMin(), 1.0f);
    EXPECT_EQ(style.GetInfo().GetMax(), 2.0f);
    EXPECT_EQ(style.GetInfo().GetDefault(), 0.0f) << "points lie below the range";
    // The fraction is cut off, not rounded: 1.9 selects style 1. The positions count below behaves
    // alike, 300.7 giving 300.
    style.SetValue(1.9f);
    EXPECT_EQ(surface.GetDrawStyle(), 1);
    Orvak::SkinEngine::CParamObject& visible = *FindParam("s.visible");
    EXPECT_EQ(visible.GetInfo().GetDefault(), 0.0f);
    // Visibility is not cut to a whole number as the style is: that would turn 0.5 into 0 and keep
    // the surface hidden.
    visible.SetValue(0.5f);
    EXPECT_TRUE(surface.IsVisible());
    FindParam("s.opacity")->SetValue(0.5f);
    EXPECT_EQ(surface.GetOpacity(), 0.5f);

    Orvak::SkinEngine::CParamObject& count = *FindParam("c.positions_count");
    EXPECT_EQ(count.GetValue(), 100.0f);
    count.SetValue(300.7f);
    EXPECT_EQ(dynamic_cast<C3DXYZCurves*>(m_objects.at("c"))->GetPositionsCount(), 300);
}

TEST_F(Skin3DView, APositionsCountStaysWithinWhatTheCurvesCanDraw)
{
    struct SCase
    {
        const char* count;
        int expected;
    };
    // Without the attribute the count is 1024. A value above the limit is brought down to
    // kMaxPositionsCount, a negative one up to 0, and 512 passes unchanged.
    for (const SCase& c : {SCase{"", 1024}, SCase{R"(positions_count="2000000000")", C3DXYZCurves::kMaxPositionsCount},
                           SCase{R"(positions_count="-5")", 0}, SCase{R"(positions_count="512")", 512}})
    {
        ASSERT_TRUE(Load(std::string(R"(<VIEW_3D><XY_CURVES_3D name="c" )") + c.count + "/></VIEW_3D>"));
        EXPECT_EQ(dynamic_cast<C3DXYZCurves*>(m_objects.at("c"))->GetPositionsCount(), c.expected) << c.count;
    }
}

// What is drawn, read back through GL's feedback mode in the viewer's context, in window pixels.
struct SDrawnVertex
{
    // The feedback token of the primitive the vertex belongs to: point, line or polygon. It lets a
    // test pick out the lines of a grid from the faces of a surface.
    GLfloat kind;
    float x, y, red, green, blue;
};

// Draws in the viewer's context what draw() draws, read back in feedback mode.
std::vector<SDrawnVertex> Feedback(CGUI3DObjectViewer& viewer, const std::function<void()>& draw)
{
    viewer.MakeCurrentContext();
    // Drawn once as usual first: the renderer sets its vertex stages up at the first drawing, which
    // feedback mode alone never does.
    draw();
    // Room for 1,048,576 floats. At 7 floats a vertex that is somewhat under 150,000 vertices,
    // fewer once the tokens are counted.
    std::vector<GLfloat> buffer(1 << 20);
    // OpenGL takes the buffer only while feedback mode is off, so it has to be given before the
    // mode is switched.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of floats written, or a negative number if the
    // buffer overflowed. In that case the expectation below fails, the loop does not run and the
    // result is empty.
    const GLint used = glRenderMode(GL_RENDER);
    CGUI3DObjectViewer::ClearCurrentContext();
    EXPECT_GE(used, 0) << "feedback buffer too small";
    std::vector<SDrawnVertex> vertices;
    // The buffer is a run of tokens, each followed by its data. A line is its token and two
    // vertices, 15 floats; a triangle is its token, the number 3 and three vertices, 23 floats.
    // The index must step over exactly that much, or the next value would be taken for a token.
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
            // A pass-through token carries a single value and no vertex, so that value is skipped.
            ++i;
            continue;
        }
        // With GL_3D_COLOR a vertex is x, y, z, red, green, blue and alpha, hence the step of 7.
        for (int v = 0; v < count; ++v, i += 7)
        {
            const GLfloat* f = &buffer[static_cast<size_t>(i)];
            // OpenGL marks a line that restarts the stipple pattern with a token of its own. Both
            // are stored as GL_LINE_TOKEN, so callers need to test for one kind only.
            const GLfloat kind = token == GL_LINE_RESET_TOKEN ? GLfloat(GL_LINE_TOKEN) : token;
            // Depth, f[2], and alpha, f[6], are left out.
            vertices.push_back({kind, f[0], f[1], f[3], f[4], f[5]});
        }
    }
    return vertices;
}

// The object alone, in window pixels of a 200 by 200 viewport over the scene's -0.5 .. 1.5.
std::vector<SDrawnVertex> DrawnBy(CGUI3DObjectViewer& viewer, I3DObject& object)
{
    // The identity modelview takes the viewer's camera out of the picture. Two scene units span
    // 200 pixels, so one unit is 100 pixels and the scene's origin lands at pixel 50, 50.
    return Feedback(viewer, [&object] {
        glViewport(0, 0, 200, 200);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-0.5, 1.5, -0.5, 1.5, -2.0, 2.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        object.Render();
    });
}

// The whole scene as the viewer draws it, through its own camera.
std::vector<SDrawnVertex> SceneOf(CGUI3DObjectViewer& viewer)
{
    // Feedback calls this twice, and the viewport and camera are set up again each time, so both
    // drawings start from the same state.
    return Feedback(viewer, [&viewer] {
        viewer.SetupViewport();
        viewer.RenderScene();
    });
}

TEST_F(Skin3DView, CurvesTakeTheViewersTextColourAndAGridMovesWithItsSurface)
{
    // The two surfaces differ only in their position, and each holds a grid of its own. Any
    // difference between the lines drawn must therefore come from the surface's position reaching
    // its child.
    ASSERT_TRUE(Load(R"(<VIEW_3D name="v" width="200" height="200" text_color="#FF0000"><XY_CURVES_3D name="c"/>)"
                     R"(<COLOR_SURFACE_3D name="s0"><GRID_3D name="g0"/></COLOR_SURFACE_3D>)"
                     R"(<COLOR_SURFACE_3D name="s1" x_position="0.25" y_position="0.5"><GRID_3D name="g1"/>)"
                     R"(</COLOR_SURFACE_3D></VIEW_3D>)"));
    Show();
    ASSERT_TRUE(Viewer("v").HasContext());
    const std::vector<SDrawnVertex> curve = DrawnBy(Viewer("v"), *m_objects.at("c"));
    ASSERT_FALSE(curve.empty());
    EXPECT_EQ(curve.front().red, 1.0f);
    EXPECT_EQ(curve.front().green, 0.0f);
    EXPECT_EQ(curve.front().blue, 0.0f);

    // Only the grids draw lines: the surfaces are solid.
    auto linesOf = [this](const char* surface) {
        std::vector<SDrawnVertex> lines;
        for (const SDrawnVertex& v : DrawnBy(Viewer("v"), *m_objects.at(surface)))
            if (v.kind == GL_LINE_TOKEN)
                lines.push_back(v);
        return lines;
    };
    const std::vector<SDrawnVertex> still = linesOf("s0");
    const std::vector<SDrawnVertex> moved = linesOf("s1");
    ASSERT_FALSE(still.empty());
    // Equal counts let the vertices be compared pair by pair, and keep the index into the second
    // list within range.
    ASSERT_EQ(still.size(), moved.size());
    for (size_t i = 0; i < still.size(); ++i)
    {
        // At 100 pixels a unit, x_position 0.25 is 25 pixels and y_position 0.5 is 50.
        EXPECT_NEAR(moved[i].x - still[i].x, 25.0f, 1e-2f) << i;
        EXPECT_NEAR(moved[i].y - still[i].y, 50.0f, 1e-2f) << i;
    }
}
} // namespace Skin3DViewTest

namespace Skin3DViewTest
{
TEST_F(Skin3DView, AnXRatioOfOneHalfHalvesTheSceneAlongX)
{
    m_asked = {"v.x_ratio"};
    // The grid's three axes take their range from the param p, -1 to 1, which is even about zero.
    // The view is moved back to -4 and not turned, so the grid is seen from straight ahead.
    ASSERT_TRUE(Load(R"(<VIEW_3D id="v" name="v" width="200" height="200" x_ratio="3" transform.tz="-4">)"
                     R"(<GRID_3D name="g" )"
                     R"(x_param_info_id="p.info" y_param_info_id="p.info" z_param_info_id="p.info"/></VIEW_3D>)",
                     R"(<PARAM id="p" min="-1" max="1"/>)"))
        << m_report;
    Show();
    ASSERT_TRUE(Viewer("v").HasContext());
    Orvak::SkinEngine::CParamObject& ratio = *FindParam("v.x_ratio");
    EXPECT_EQ(ratio.GetInfo().GetMax(), 1.0f);
    // The attribute opened the view at ratio 3; writing 1 first gives the unscaled picture that
    // the halved one is measured against.
    ratio.SetValue(1.0f);
    const std::vector<SDrawnVertex> whole = SceneOf(Viewer("v"));
    ratio.SetValue(0.5f);
    const std::vector<SDrawnVertex> half = SceneOf(Viewer("v"));
    ASSERT_FALSE(whole.empty());
    ASSERT_EQ(whole.size(), half.size());
    bool spread = false;
    for (size_t i = 0; i < whole.size(); ++i)
    {
        // Seen from straight ahead, x is scaled about the view's centre and y stays.
        EXPECT_NEAR(half[i].x - 100.0f, (whole[i].x - 100.0f) * 0.5f, 1e-2f) << i;
        EXPECT_NEAR(half[i].y, whole[i].y, 1e-2f) << i;
        // A vertex at x = 160 lies 60 from the centre at 100 and must move to 130, but one on the
        // centre line does not move at any ratio. At least one vertex more than 10 pixels away is
        // needed for the comparison to prove anything.
        spread = spread || std::abs(whole[i].x - 100.0f) > 10.0f;
    }
    EXPECT_TRUE(spread) << "the grid reaches across the view";
}

// Starting OpenGL is the dearest part of opening an editor: a view on a page the user has not opened
// has no context, whatever is drawn around it, until its page is shown.
TEST_F(Skin3DView, AViewOnAPageNotShownStartsOpenGLWhenItsPageIsShown)
{
    // The page param starts at 0 and is linked to the column's display, so the view begins hidden
    // although its widget already exists.
    ASSERT_TRUE(Load(R"(<CAPTION value="page"/><COLUMN id="p3d"><VIEW_3D name="v" width="40" height="30"/></COLUMN>)",
                     R"(<PARAM id="page" max="1" default="0"/><PARAM_LINK from="page" to="p3d.display"/>)"))
        << m_report;
    Show();
    EXPECT_FALSE(Viewer("v").HasContext());
    EXPECT_STREQ(Viewer("v").GetVersionString(), "");

    // The change makes the column visible but draws nothing by itself; the context comes with the
    // display pass that follows.
    FindParam("page")->SetValue(1.0f);
    EXPECT_FALSE(Viewer("v").HasContext()) << "shown, not drawn yet";
    Platform::AppKit::Driver::Pump();
    Platform::AppKit::Driver::DisplayAll();
    ASSERT_TRUE(Viewer("v").HasContext());
    EXPECT_STRNE(Viewer("v").GetVersionString(), "");

    // Hidden and shown again, it keeps its context.
    FindParam("page")->SetValue(0.0f);
    // A display pass runs while the page is hidden, so the view really goes through a drawing
    // without it before it is shown again.
    Platform::AppKit::Driver::DisplayAll();
    FindParam("page")->SetValue(1.0f);
    Platform::AppKit::Driver::DisplayAll();
    EXPECT_TRUE(Viewer("v").HasContext());
}
} // namespace Skin3DViewTest

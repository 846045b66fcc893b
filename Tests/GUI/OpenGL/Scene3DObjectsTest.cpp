/*
 * Checks how scene nodes report changes and how a tree of them is drawn. The first tests need no
 * GL context: they count the events a node fires and watch which of them climb from child to
 * parent. The drawing tests run on a widget's context and compare a shared text log, to which a
 * noting node adds its name and translation when drawn and a "~" line when destroyed. Nodes added
 * to a parent are made with new and belong to it, so the tests delete none of them. A log must be
 * declared before the root, because the nodes still write to it while the root is being destroyed.
 */
#include "Platform/AppKit/OpenGL/GL.h"

#include "GUI/OpenGL/OpenGLTestSupport.h"

#include "Orvak/GUI/OpenGL/C3DObjectBase.h"
#include "Orvak/GUI/OpenGL/COpenGLWidget.h"
#include "Support/EventCounter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Orvak::GUI::OpenGL;
using OrvakTest::CEventCounter;

namespace OpenGLObjectsTest
{
using Log = std::vector<std::string>;

// Notes its drawing with the model-view translation in force, and its end.
class CNotingObject : public C3DObjectBase
{
public:
    CNotingObject(std::string name, Log& log) : m_name(std::move(name)), m_log(&log) {}
    ~CNotingObject() override { m_log->push_back("~" + m_name); }
    void DrawContent() override
    {
        // OpenGL stores matrices by column, so elements 12, 13 and 14 are the x, y and z of the
        // translation. Rounding them to whole numbers keeps the log text exact.
        float m[16] = {};
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        m_log->push_back(m_name + " " + std::to_string(std::lround(m[12])) + "," + std::to_string(std::lround(m[13])) +
                         "," + std::to_string(std::lround(m[14])));
    }

private:
    std::string m_name;
    Log* m_log;
};

TEST(Scene3DObjects, VisibilityAndOpacityFireOnlyForAVisibleChange)
{
    C3DCompositeObject node;
    CEventCounter changes(node.GetChangedEventProvider());

    // Visible and opacity 1.0 are the starting values, so neither call may fire.
    node.SetVisible(true);
    node.SetOpacity(1.0f);
    EXPECT_EQ(changes.Take(), 0) << "equal values";
    // NaN compares unequal to 1.0, so a plain inequality test would take it for a change. The
    // setter has to drop it and keep the old value.
    node.SetOpacity(std::nanf(""));
    EXPECT_EQ(changes.Take(), 0) << "NaN";
    EXPECT_EQ(node.GetOpacity(), 1.0f);

    node.SetVisible(false);
    EXPECT_EQ(changes.Take(), 1) << "hiding";
    node.SetVisible(false);
    // The hidden node stores the new opacity silently. That is why setting 0.5 again after showing
    // it counts as no change.
    node.SetOpacity(0.5f);
    EXPECT_EQ(changes.Take(), 0) << "opacity of a hidden node";
    EXPECT_EQ(node.GetOpacity(), 0.5f);
    node.SetVisible(true);
    EXPECT_EQ(changes.Take(), 1) << "showing";
    node.SetOpacity(0.5f);
    EXPECT_EQ(changes.Take(), 0);
    node.SetOpacity(2.0f);
    EXPECT_EQ(changes.Take(), 1) << "not clamped";
    EXPECT_EQ(node.GetOpacity(), 2.0f);
}

TEST(Scene3DObjects, ChangesTravelUpOnlyThroughVisibleNodes)
{
    Log log;
    C3DCompositeObject root;
    auto* group = new C3DCompositeObject;
    auto* leaf = new CNotingObject("leaf", log);
    CEventCounter rootChanges(root.GetChangedEventProvider());
    root.SetVisible(false);
    // Take returns the count and starts again from zero, so this call discards the event from
    // hiding the root.
    rootChanges.Take();

    root.AddChild(group);
    EXPECT_EQ(rootChanges.Take(), 1) << "adding to a hidden parent";
    root.SetVisible(true);
    rootChanges.Take();
    group->AddChild(leaf);
    EXPECT_EQ(rootChanges.Take(), 1);
    leaf->SetOpacity(0.25f);
    EXPECT_EQ(rootChanges.Take(), 1) << "from the grandchild";
    // The group is already hidden when its own event goes up, yet the root must hear of it in
    // order to redraw without the group.
    group->SetVisible(false);
    EXPECT_EQ(rootChanges.Take(), 1) << "a visibility change passes its own parent";
    // The leaf itself is still visible, so these changes do begin to travel. The hidden group
    // between leaf and root holds them back.
    leaf->SetOpacity(0.5f);
    leaf->SetPosition(1, 2, 3);
    EXPECT_EQ(rootChanges.Take(), 0) << "stopped at the hidden group";
}

TEST(Scene3DObjects, SetPositionFiresWhileVisible)
{
    C3DCompositeObject node;
    CEventCounter changes(node.GetChangedEventProvider());
    node.SetPosition(1, 2, 3);
    // The position is the same as before and still counts, unlike an equal opacity or visibility.
    node.SetPosition(1, 2, 3);
    EXPECT_EQ(changes.Take(), 2) << "every call on a visible node redraws";
    node.SetVisible(false);
    changes.Take();
    node.SetPosition(4, 5, 6);
    EXPECT_EQ(changes.Take(), 0);
}

TEST(Scene3DObjects, DestroyingAParentDeletesItsChildrenInOrderAfterDetaching)
{
    Log log;
    auto* first = new CNotingObject("first", log);
    auto* second = new CNotingObject("second", log);
    {
        // The inner scope destroys the root before the log is read, and the root deletes both
        // children in the order they were added.
        C3DCompositeObject root;
        root.AddChild(first);
        root.AddChild(second);
    }
    EXPECT_EQ(log, (Log{"~first", "~second"}));
}

// Rendering needs a current context: a widget's, made current by hand.
class Scene3DRenderTest : public OrvakTest::OpenGL::COpenGLTest
{
protected:
    void SetUp() override
    {
        COpenGLTest::SetUp();
        Create(m_widget, 8, 8);
        // A failed assertion here makes the test framework skip the test body, so no GL call of a
        // test runs without a context.
        ASSERT_TRUE(m_widget.HasContext());
        m_widget.MakeCurrentContext();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override
    {
        // The widget is a fixture member and is destroyed after TearDown, so its context stops
        // being current while it still exists.
        COpenGLWidget::ClearCurrentContext();
        COpenGLTest::TearDown();
    }
    static int StackDepth()
    {
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        return depth;
    }

    COpenGLWidget m_widget;
};

TEST_F(Scene3DRenderTest, ChildrenDrawAfterTheirParentInOrderInsideItsTranslation)
{
    Log log;
    CNotingObject root("root", log);
    auto* a = new CNotingObject("a", log);
    auto* b = new CNotingObject("b", log);
    auto* hiddenParent = new C3DCompositeObject;
    auto* orphan = new CNotingObject("orphan", log);
    root.SetPosition(1, 0, 0);
    a->SetPosition(0, 2, 0);
    b->SetPosition(0, 0, -3);
    root.AddChild(a);
    a->AddChild(b);
    root.AddChild(hiddenParent);
    // The orphan is visible itself and must still stay undrawn, because its parent is hidden.
    hiddenParent->AddChild(orphan);
    hiddenParent->SetVisible(false);
    auto* hidden = new CNotingObject("hidden", log);
    root.AddChild(hidden);
    hidden->SetVisible(false);
    auto* last = new CNotingObject("last", log);
    root.AddChild(last);

    const int depth = StackDepth();
    root.Render();
    // Translations add up along the path: a is at 1+0, 0+2, 0, and b adds -3 in z. The line for
    // last is back at 1,0,0, which shows that a's translation was undone before its sibling was
    // drawn.
    EXPECT_EQ(log, (Log{"root 1,0,0", "a 1,2,0", "b 1,2,-3", "last 1,0,0"}));
    EXPECT_EQ(StackDepth(), depth);
}

TEST_F(Scene3DRenderTest, AnEmptyCompositeLeavesTheStackAsItFoundIt)
{
    C3DCompositeObject empty;
    // The matrix starts at x = 5 and the composite sits at 7, so a translation left behind would
    // show as 12 in m[12].
    glTranslatef(5, 0, 0);
    const int depth = StackDepth();
    empty.SetPosition(7, 7, 7);
    empty.Render();
    float m[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_EQ(StackDepth(), depth);
    EXPECT_EQ(m[12], 5.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
} // namespace OpenGLObjectsTest

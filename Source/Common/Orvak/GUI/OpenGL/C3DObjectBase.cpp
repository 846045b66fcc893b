/*
 * Keeps a tree of scene nodes, draws it from the top down and passes changes from the bottom up.
 * AddChild takes ownership of a child and subscribes to its changes, which then reach
 * NotifyChanged and the node's own listeners.
 */
#include "Orvak/GUI/OpenGL/C3DObjectBase.h"

#include "Platform/AppKit/OpenGL/GLFunctions.h"

namespace Orvak::GUI::OpenGL
{
C3DObjectBase::C3DObjectBase() : m_changeCommand(this, &C3DObjectBase::NotifyChanged) {}

C3DObjectBase::~C3DObjectBase()
{
    for (I3DObject* child : m_children)
    {
        child->GetChangedEventProvider().RemoveListener(m_changeCommand);
        delete child;
    }
}

void C3DObjectBase::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    // Notifies directly, because NotifyChanged would swallow the change that hides the node.
    m_changed.Notify();
}

void C3DObjectBase::SetOpacity(float opacity)
{
    // A NaN compares unequal to everything, itself included: it is refused, not stored.
    if (!(opacity < m_opacity || opacity > m_opacity))
        return;
    m_opacity = opacity;
    if (m_visible)
        m_changed.Notify();
}

void C3DObjectBase::SetPosition(const float& x, const float& y, const float& z)
{
    m_x = x;
    m_y = y;
    m_z = z;
    // Listeners only redraw, and a hidden node shows nothing to redraw.
    NotifyChanged();
}

void C3DObjectBase::Render()
{
    const Platform::AppKit::SGLFunctions& gl = Platform::AppKit::GL();
    // Positions add up along the tree: a child at x 2 under a node at x 1 is drawn at 3. The pop
    // keeps the offset from reaching siblings.
    gl.glPushMatrix();
    gl.glTranslatef(m_x, m_y, m_z);
    DrawContent();
    for (I3DObject* child : m_children)
    {
        if (child->IsVisible())
            child->Render();
    }
    gl.glPopMatrix();
}

void C3DObjectBase::AddChild(I3DObject* child)
{
    if (child == nullptr)
        return;
    child->GetChangedEventProvider().AddListener(&m_changeCommand);
    m_children.push_back(child);
    m_changed.Notify();
}

void C3DObjectBase::NotifyChanged()
{
    if (m_visible)
        m_changed.Notify();
}
} // namespace Orvak::GUI::OpenGL

#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/GUI/OpenGL/I3DObject.h"

#include <vector>

namespace Orvak::GUI::OpenGL
{
// A scene node with everything but its own content. Children's changes are passed up while this
// node is visible, so a change inside a hidden subtree stops at the hidden node.
class C3DObjectBase : public virtual I3DObject
{
public:
    C3DObjectBase();
    C3DObjectBase(const C3DObjectBase&) = delete;
    C3DObjectBase& operator=(const C3DObjectBase&) = delete;
    ~C3DObjectBase() override;

    void SetVisible(bool visible) override;
    [[nodiscard]] bool IsVisible() const override { return m_visible; }
    void SetOpacity(float opacity) override;
    [[nodiscard]] float GetOpacity() const override { return m_opacity; }
    void SetPosition(const float& x, const float& y, const float& z) override;
    void Render() override;
    void AddChild(I3DObject* child) override;
    Core::IEventProvider& GetChangedEventProvider() override { return m_changed; }

    // Draws the node's own content in its coordinates, its position already applied.
    virtual void DrawContent() = 0;

    void NotifyChanged();

private:
    Core::TCommand<C3DObjectBase> m_changeCommand;
    float m_opacity = 1.0f;
    bool m_visible = true;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
    Core::CEventProvider m_changed;
    std::vector<I3DObject*> m_children;
};

// A node without content of its own: a group, or the root of a viewer's scene.
class C3DCompositeObject : public C3DObjectBase
{
public:
    void DrawContent() override {}
};
} // namespace Orvak::GUI::OpenGL

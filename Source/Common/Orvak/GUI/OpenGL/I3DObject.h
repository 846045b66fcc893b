#pragma once

namespace Orvak::Core
{
class IEventProvider;
} // namespace Orvak::Core

namespace Orvak::GUI::OpenGL
{
// One node of a scene a 3D view draws: shown or hidden, with an opacity and a position relative to
// its parent, drawing itself and its visible children, and announcing every change that needs a
// redraw through one change event.
class I3DObject
{
public:
    virtual void SetVisible(bool visible) = 0;
    [[nodiscard]] virtual bool IsVisible() const = 0;
    virtual void SetOpacity(float opacity) = 0;
    [[nodiscard]] virtual float GetOpacity() const = 0;
    virtual void SetPosition(const float& x, const float& y, const float& z) = 0;
    // Draws the node and its visible children with the current OpenGL context; the caller has
    // checked that the node itself is visible.
    virtual void Render() = 0;
    // Takes ownership of the child.
    virtual void AddChild(I3DObject* child) = 0;
    virtual Core::IEventProvider& GetChangedEventProvider() = 0;
    virtual ~I3DObject() = default;
};
} // namespace Orvak::GUI::OpenGL

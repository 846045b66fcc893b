#pragma once

#include "Orvak/Core/C2DPoint.h"
#include "Orvak/GUI/CMouseTarget.h"

namespace Orvak::DataModel::Controls
{
class IParamControl;
}

namespace Orvak::Graphics
{
class IConst2DSize;
}

namespace Orvak::DataModel::GUIWidgets
{
// Writes the pointer's place into two parameters while it moves over a rectangle with no button
// held: the left column is x position 0 and the right one 1, the bottom row y position 0 and the top
// one 1. There is no capture, and the values stay when the pointer leaves. Every event then goes on
// to the next target.
class CMouseCoordinatesMouseControl : public GUI::CMouseTarget
{
public:
    // The size source and the controls must outlive this control.
    CMouseCoordinatesMouseControl(GUI::IMouseTarget& next, const Graphics::IConst2DSize& size,
                                  Controls::IParamControl& x, Controls::IParamControl& y);

    void OnMouseMove(const GUI::IMouseEvent& event) override;

protected:
    // Sets the positions of the point, when it lies inside the rectangle.
    void FollowPointer(const Core::C2DPoint& point);

    [[nodiscard]] const Graphics::IConst2DSize& GetSizeSource() const { return m_size; }
    [[nodiscard]] Controls::IParamControl& GetX() { return m_x; }
    [[nodiscard]] Controls::IParamControl& GetY() { return m_y; }

private:
    const Graphics::IConst2DSize& m_size;
    Controls::IParamControl& m_x;
    Controls::IParamControl& m_y;
};
} // namespace Orvak::DataModel::GUIWidgets

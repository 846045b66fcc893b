#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Controls/CCurveViewer.h"
#include "Orvak/GUI/OpenGL/C3DObjectBase.h"
#include "Orvak/Graphics/CRGBColor.h"

namespace Orvak::DataModel::GUIWidgets
{
// Two curves of the model as a space curve of a 3D scene: the first curve gives x, the second y, and
// the height is the mean of the two curves' input positions, so that their relation unrolls along z.
// Below it a band at half the object's opacity joins each point to the line through the two curves'
// default output positions. Drawn with the scene's OpenGL context current.
class C3DXYZCurves : public GUI::OpenGL::C3DObjectBase
{
public:
    // Points of the curve at most, whatever the skin asks.
    static constexpr int kMaxPositionsCount = 1 << 16;

    // The curves must outlive the object.
    C3DXYZCurves(Controls::IConstCaptureCurve& xCurve, Controls::IConstCaptureCurve& yCurve);
    ~C3DXYZCurves() override;

    // Each notifies a change only when the value changes. Counts below 2 draw nothing.
    void SetPositionsCount(int positionsCount);
    [[nodiscard]] int GetPositionsCount() const { return m_positionsCount; }
    void SetColor(const Graphics::CRGBColor& color);
    [[nodiscard]] Controls::CCurveViewer& GetXCurveViewer() { return m_xViewer; }
    [[nodiscard]] Controls::CCurveViewer& GetYCurveViewer() { return m_yViewer; }

    void DrawContent() override;

private:
    // Calls `point(x, y, z)` for each point of the curve, from the start of both input ranges.
    template <class Point>
    void ForEachPoint(int count, Point point) const;

    Controls::CCurveViewer m_xViewer;
    Controls::CCurveViewer m_yViewer;
    Graphics::CRGBColor m_color;
    int m_positionsCount = 1024;
    Core::TCommand<C3DXYZCurves> m_changeListener{this, &C3DXYZCurves::NotifyChanged};
};
} // namespace Orvak::DataModel::GUIWidgets

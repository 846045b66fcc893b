#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Controls/CSurfaceViewer.h"
#include "Orvak/GUI/OpenGL/C3DObjectBase.h"
#include "Orvak/Graphics/CHSVColorGradient.h"
#include "Orvak/Graphics/CRGBColor.h"

#include <vector>

namespace Orvak::DataModel::GUIWidgets
{
// A surface of the model as a mesh of a 3D scene: over the x and y positions of its mappings, at the
// height of its z position, each vertex coloured from the low colour (z position 0 and below) to the
// high colour (1 and above) through hue, saturation and value, with the object's opacity as alpha.
// Heights are not clamped: the mesh may leave the unit cube. A value without a position (NaN,
// infinite) takes the low colour.
//
// Drawn with the scene's OpenGL context current. The surface must outlive the object.
class C3DColorSurface : public GUI::OpenGL::C3DObjectBase
{
public:
    // Samples along x or y in one frame, whatever the mappings' step counts: a denser mesh would not
    // look different, only cost more.
    static constexpr int kMaxAxisSamples = 512;

    explicit C3DColorSurface(Controls::IConstCaptureSurface& surface);
    ~C3DColorSurface() override;

    // Each notifies a change only when the value changes.
    void SetLowColor(const Graphics::CRGBColor& color);
    void SetHighColor(const Graphics::CRGBColor& color);
    // 0 points, 1 wireframe, anything else solid.
    void SetDrawStyle(int drawStyle);
    [[nodiscard]] int GetDrawStyle() const { return m_drawStyle; }
    [[nodiscard]] Controls::CSurfaceViewer& GetSurfaceViewer() { return m_viewer; }

    void DrawContent() override;

private:
    struct SSample
    {
        float z;
        float red;
        float green;
        float blue;
    };
    [[nodiscard]] SSample Sample(float x, float y) const;
    void Vertex(float x, float y, const SSample& sample) const;

    Controls::CSurfaceViewer m_viewer;
    Graphics::CRGBColor m_lowColor;
    Graphics::CRGBColor m_highColor{255, 255, 255};
    int m_drawStyle = 2;
    Graphics::CHSVColorGradient m_gradient;
    // The previous column's samples, kept between frames so that a frame allocates only when the
    // mesh grows.
    std::vector<SSample> m_column;
    Core::TCommand<C3DColorSurface> m_changeListener{this, &C3DColorSurface::NotifyChanged};
};
} // namespace Orvak::DataModel::GUIWidgets

#pragma once

#include "Orvak/DataModel/Controls/CSurfaceViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUISurfaceColorMapDrawer.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// A surface of the model shown as a colour map (a skin's "SURFACE_COLORMAP_2DPLOT"). It only shows:
// the mouse passes through it to what lies below.
class CGUISurfaceColorMap : public GUI::CLightWidget
{
public:
    // The surface must outlive the widget.
    explicit CGUISurfaceColorMap(Controls::IConstCaptureSurface& surface);
    ~CGUISurfaceColorMap() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_drawer; }
    [[nodiscard]] Controls::CSurfaceViewer& GetSurfaceViewer() { return m_viewer; }
    [[nodiscard]] CGUISurfaceColorMapDrawer& GetDrawer() { return m_drawer; }

private:
    Controls::CSurfaceViewer m_viewer;
    CGUISurfaceColorMapDrawer m_drawer{m_viewer};
};
} // namespace Orvak::DataModel::GUIWidgets

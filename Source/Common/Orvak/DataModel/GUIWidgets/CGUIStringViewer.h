#pragma once

#include "Orvak/DataModel/Controls/CStringViewer.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"
#include "Orvak/Graphics/CTextDrawer.h"

namespace Orvak::DataModel::GUIWidgets
{
// A string object's text, kept current (a skin's "TEXT" bound to a string). Clicks take the light
// widget's ordinary road.
class CGUIStringViewer : public GUI::CLightWidget
{
public:
    // The string must outlive the widget, or be replaced through the viewer's Connect first.
    CGUIStringViewer(Controls::IConstCaptureString& string, bool transparent);
    ~CGUIStringViewer() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_textDrawer; }
    [[nodiscard]] Controls::CStringViewer& GetViewer() { return m_viewer; }
    [[nodiscard]] Graphics::CTextDrawer& GetTextDrawer() { return m_textDrawer; }

private:
    Controls::CStringViewer m_viewer;
    Graphics::CTextDrawer m_textDrawer{m_viewer};
};
} // namespace Orvak::DataModel::GUIWidgets

#pragma once

#include "Orvak/DataModel/Controls/CParamTextViewer.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"
#include "Orvak/Graphics/CTextDrawer.h"

namespace Orvak::DataModel::GUIWidgets
{
// A parameter's current value as a line of live text (a skin's "PARAM_TEXT", and the unit label of
// the parameter fine-edit panel), in the platform's text colours. It only shows: the mouse passes
// through it. Font, colours and format are set on GetTextDrawer, the template and number format on
// GetViewer's formatter.
class CGUIParamTextWidget : public GUI::CLightWidget
{
public:
    // The parameter must outlive the widget, or be replaced through the viewer's Connect first.
    explicit CGUIParamTextWidget(Controls::IConstCaptureParam& param);
    ~CGUIParamTextWidget() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_textDrawer; }
    [[nodiscard]] Controls::CParamTextViewer& GetViewer() { return m_viewer; }
    [[nodiscard]] Graphics::CTextDrawer& GetTextDrawer() { return m_textDrawer; }

private:
    Controls::CParamTextViewer m_viewer;
    Graphics::CTextDrawer m_textDrawer{m_viewer};
};
} // namespace Orvak::DataModel::GUIWidgets

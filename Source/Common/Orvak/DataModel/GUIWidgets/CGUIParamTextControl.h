#pragma once

#include "Orvak/DataModel/Controls/CParamTextViewer.h"
#include "Orvak/DataModel/GUIWidgets/CParamKnobWidget.h"
#include "Orvak/DataModel/GUIWidgets/CTextControlGraphics.h"

namespace Orvak::DataModel::GUIWidgets
{
// A parameter's value as text that the user turns like a knob (a skin's "PARAM_TEXT_CONTROL"): drag
// on it, wheel, keys, a double click for the exact value. Its colour follows its state.
class CGUIParamTextControl : public CParamKnobWidget
{
public:
    // The parameter must outlive the widget, or be replaced through the control's Connect first.
    CGUIParamTextControl(Controls::ICaptureParam& param, bool transparent);
    ~CGUIParamTextControl() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] Controls::CParamTextViewer& GetViewer() { return m_viewer; }
    [[nodiscard]] CTextControlGraphics& GetTextGraphics() { return m_graphics; }

private:
    Controls::CParamTextViewer m_viewer;
    CTextControlGraphics m_graphics{m_viewer, GetState()};
};
} // namespace Orvak::DataModel::GUIWidgets

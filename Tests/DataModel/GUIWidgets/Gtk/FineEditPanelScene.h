#pragma once

#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamFineEditDialog.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Platform/Runtime/Runtime.h"

#include <string>

// The fine-edit panel of a continuous 0..1 parameter "Gain" in "dB" at 0.5, open: its box shows
// "0.500000", all selected, beside the unit label. Either back end draws it the same: the Gtk tests
// compare the real X window with a Headless run of this scene.
namespace GuiWidgetsGtkTest
{
class CFineEditPanelScene
{
public:
    // Opens the panel as a knob's control does, without a host window.
    CFineEditPanelScene();

    Orvak::DataModel::Objects::CCaptureParam gain;
    Orvak::DataModel::Controls::CParamControl control{gain};
    Orvak::DataModel::GUIWidgets::CGUISysParamFineEditDialog dialog{control};
};

// Draws the window and writes its content as PNG; the exit status.
int WriteWindowPicture(Platform::Runtime::Object* window, const std::string& path);

// Headless: opens the panel, draws it and writes its content as PNG; the exit status.
int WriteHeadlessPicture(const std::string& path);
} // namespace GuiWidgetsGtkTest

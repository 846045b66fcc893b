/*
 * Turns knob input into position changes and opens the fine-edit panel. Step asks FineRatio for
 * the speed on continuous mappings alone, while IsParamKey sorts key events and leaves the letters
 * to IsLetter.
 */
#include "Orvak/DataModel/GUIWidgets/ParamKnobGesture.h"

#include "Orvak/DataModel/Controls/IParamViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamFineEditDialog.h"
#include "Orvak/GUI/IKeyEvent.h"
#include "Orvak/GUI/ILightWidget.h"

namespace Orvak::DataModel::GUIWidgets::ParamKnobGesture
{
float FineRatio(const Controls::IParamControl& control)
{
    const int factor = control.GetFineRatio();
    return control.IsFineMode() && factor > 0 ? 1.0F / static_cast<float>(factor) : 1.0F;
}

float Step(const Controls::IParamControl& control, float pixelRange, float units)
{
    const float positions = control.GetVisibleStepsCount();
    // With 5 visible positions one unit moves 1 / (5 - 1) = 0.25; fine mode plays no part here.
    if (positions > 0.0F)
        return positions > 1.0F ? units / (positions - 1.0F) : 0.0F;
    if (pixelRange == 0.0F)
        return 0.0F;
    // With a pixel range of 200, 10 units move 0.05, or 0.005 in fine mode with a fine ratio of
    // 10.
    return units / pixelRange * FineRatio(control);
}

bool IsLetter(const GUI::IKeyEvent& event, char lower)
{
    const int character = event.GetCharacter();
    return character == lower || character == lower - 'a' + 'A';
}

bool IsParamKey(const GUI::IKeyEvent& event)
{
    const int key = event.GetKey();
    // Relies on the arrows and page keys standing together in the key enumeration.
    if (key >= GUI::eKeyUp && key <= GUI::eKeyPageDown)
        return true;
    if (key != GUI::eKeyOther)
        return false;
    const int character = event.GetCharacter();
    return character == '+' || character == '-' || IsLetter(event, 'd') || IsLetter(event, 'e');
}

void OpenFineEditDialog(std::unique_ptr<CGUISysParamFineEditDialog>& dialog, GUI::ILightWidget& widget,
                        Controls::IParamControl& control, const Core::C2DPoint& screenPoint)
{
    // The old panel goes before the new one is built. If Create then fails, the caller is left
    // holding a panel that was never shown.
    dialog.reset();
    GUI::NativeObject* host = widget.GetHostWindow();
    dialog = std::make_unique<CGUISysParamFineEditDialog>(control);
    dialog->SetVisible(false);
    if (!dialog->Create(host))
        return;
    dialog->SetPosition(screenPoint);
    dialog->BringToFront();
    dialog->SetVisible(true);
}
} // namespace Orvak::DataModel::GUIWidgets::ParamKnobGesture

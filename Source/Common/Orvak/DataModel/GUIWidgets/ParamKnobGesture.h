#pragma once

#include "Orvak/Core/C2DPoint.h"

#include <memory>

namespace Orvak::DataModel::Controls
{
class IParamControl;
}

namespace Orvak::GUI
{
class IKeyEvent;
class ILightWidget;
}

namespace Orvak::DataModel::GUIWidgets
{
class CGUISysParamFineEditDialog;

// What the knob's mouse and keyboard controls share.
namespace ParamKnobGesture
{
// The part of the normal speed that fine mode leaves: 1 / the fine ratio while fine mode is on.
[[nodiscard]] float FineRatio(const Controls::IParamControl& control);

// The position change of `units` steps: one discrete position each on a stepped mapping, else
// 1 / pixel range of the range each (scaled by the fine ratio). Nothing moves on a mapping of a
// single position or with a pixel range of 0.
[[nodiscard]] float Step(const Controls::IParamControl& control, float pixelRange, float units);

// Whether the key types the lower-case letter or its capital.
[[nodiscard]] bool IsLetter(const GUI::IKeyEvent& event, char lower);

// The keys that move, reset or open a parameter: the arrows, Page Up and Down, "+", "-", "d" and
// "e" (either case).
[[nodiscard]] bool IsParamKey(const GUI::IKeyEvent& event);

// Replaces the panel opened before with a new one on the control, its corner at the screen point.
void OpenFineEditDialog(std::unique_ptr<CGUISysParamFineEditDialog>& dialog, GUI::ILightWidget& widget,
                        Controls::IParamControl& control, const Core::C2DPoint& screenPoint);
} // namespace ParamKnobGesture
} // namespace Orvak::DataModel::GUIWidgets

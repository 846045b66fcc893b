/*
 * Joins a parameter's text control to a native edit box; the holder is the first base, so the
 * control exists before the box base receives it.
 */
#include "Orvak/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUISysParamTextEditBox::CGUISysParamTextEditBox(Controls::ICaptureParam& param)
    : TRefHolder(param), CTextEditBoxBase(GetHeld())
{
    SetReportEveryChange(false);
}

CGUISysParamTextEditBox::~CGUISysParamTextEditBox() = default;
} // namespace Orvak::DataModel::GUIWidgets

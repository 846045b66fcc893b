/*
 * Joins a string control to a native edit box; the holder base is built first, so the box base
 * receives a constructed control.
 */
#include "Orvak/DataModel/GUIWidgets/CGUISysStringEditBox.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUISysStringEditBox::CGUISysStringEditBox(Controls::ICaptureString& string)
    : TRefHolder(string), CTextEditBoxBase(GetHeld())
{
    SetReportEveryChange(true);
}

CGUISysStringEditBox::~CGUISysStringEditBox() = default;
} // namespace Orvak::DataModel::GUIWidgets

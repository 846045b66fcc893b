/*
 * Builds the menu action in the first base, so that it exists before the button base takes a
 * reference to it.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamDropDownList.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIImageParamDropDownList::CGUIImageParamDropDownList(Controls::ICaptureParam& param)
    : TRefHolder(nullptr, param), CGUIImageActionButton(GetHeld())
{
    // The action was built with a null widget, since the button did not exist yet; it gets its
    // widget here.
    GetHeld().SetWidget(this);
}

CGUIImageParamDropDownList::~CGUIImageParamDropDownList() = default;
} // namespace Orvak::DataModel::GUIWidgets

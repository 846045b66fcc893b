/*
 * The drop-down button without a picture: the held action comes first among the bases, as the
 * button base refers to it.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIInvisibleParamDropDownList.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIInvisibleParamDropDownList::CGUIInvisibleParamDropDownList(Controls::ICaptureParam& param)
    : TRefHolder(nullptr, param), CGUIInvisibleActionButton(GetHeld())
{
    // Only now is there a widget to hand over; the action was constructed with null.
    GetHeld().SetWidget(this);
}

CGUIInvisibleParamDropDownList::~CGUIInvisibleParamDropDownList() = default;
} // namespace Orvak::DataModel::GUIWidgets

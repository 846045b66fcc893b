/*
 * Joins two separate axis configs to one grid graphics, so changing either axis's mapping leaves
 * the other's alone.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIGrid.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIGrid::CGUIGrid(Objects::IConstParamInfo& xInfo, Objects::IConstParamInfo& yInfo)
    : m_xConfig(xInfo), m_yConfig(yInfo)
{
    ConnectGraphicsListeners();
    SetMouseSensitive(false);
}

CGUIGrid::~CGUIGrid()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets

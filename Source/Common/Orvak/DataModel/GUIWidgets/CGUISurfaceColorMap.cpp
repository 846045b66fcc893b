/*
 * Wires a colour map's drawer to its light widget after construction and unwires it before the
 * drawer is destroyed.
 */
#include "Orvak/DataModel/GUIWidgets/CGUISurfaceColorMap.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUISurfaceColorMap::CGUISurfaceColorMap(Controls::IConstCaptureSurface& surface) : m_viewer(surface)
{
    SetMouseSensitive(false);
    ConnectGraphicsListeners();
}

CGUISurfaceColorMap::~CGUISurfaceColorMap()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets

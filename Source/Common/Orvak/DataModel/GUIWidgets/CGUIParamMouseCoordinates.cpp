/*
 * Binds an invisible pad's two controls to the x and y parameters.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIParamMouseCoordinates.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIParamMouseCoordinates::CGUIParamMouseCoordinates(Controls::ICaptureParam& x, Controls::ICaptureParam& y)
    : m_x(x), m_y(y)
{
    ConnectGraphicsListeners();
}

CGUIParamMouseCoordinates::~CGUIParamMouseCoordinates()
{
    // The destructor body runs before the members go, so m_graphics is still alive here.
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets

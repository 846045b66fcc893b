/*
 * Binds six parameters to the controls shared by the selector's graphics and mouse handling, and
 * hands the four view controls out as one ordered array.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIXYZoomSelector.h"

namespace Orvak::DataModel::GUIWidgets
{
// The arguments pair zoom with offset for each axis, whereas the members group both zooms before
// both offsets. All six share one type, so swapped arguments would still compile.
CGUIXYZoomSelector::CGUIXYZoomSelector(Controls::ICaptureParam& x, Controls::ICaptureParam& y,
                                       Controls::ICaptureParam& xZoom, Controls::ICaptureParam& xOffset,
                                       Controls::ICaptureParam& yZoom, Controls::ICaptureParam& yOffset)
    : m_x(x), m_y(y), m_xZoom(xZoom), m_yZoom(yZoom), m_xOffset(xOffset), m_yOffset(yOffset)
{
    ConnectGraphicsListeners();
}

CGUIXYZoomSelector::~CGUIXYZoomSelector()
{
    DisconnectGraphicsListeners();
}

std::array<Controls::IParamControl*, 4> CGUIXYZoomSelector::GetViewControls()
{
    return {&m_xZoom, &m_yZoom, &m_xOffset, &m_yOffset};
}
} // namespace Orvak::DataModel::GUIWidgets

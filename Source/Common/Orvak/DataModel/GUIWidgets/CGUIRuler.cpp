/*
 * Holds a ruler's listeners connected only while its configuration and graphics both exist.
 */
#include "Orvak/DataModel/GUIWidgets/CGUIRuler.h"

namespace Orvak::DataModel::GUIWidgets
{
CGUIRuler::CGUIRuler(Objects::IConstParamInfo& info) : m_config(info)
{
    ConnectGraphicsListeners();
    SetMouseSensitive(false);
}

CGUIRuler::~CGUIRuler()
{
    DisconnectGraphicsListeners();
}
} // namespace Orvak::DataModel::GUIWidgets

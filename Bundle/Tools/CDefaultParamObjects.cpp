/*
 * Builds one parameter object per description, in the same order, each set to its default value.
 */
#include "Bundle/Tools/CDefaultParamObjects.h"

namespace BundleTools
{
CDefaultParamObjects::CDefaultParamObjects(
    const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstParamInfo>& infos)
{
    for (int i = 0; i < infos.GetCount(); ++i)
    {
        // The reference is used only before the next emplace_back.
        Orvak::DataModel::Objects::CCaptureParam& param = m_params.emplace_back();
        param.GetInfo().SetInfo(infos.GetItem(i));
        param.SetValue(infos.GetItem(i).GetDefault());
    }
}
} // namespace BundleTools

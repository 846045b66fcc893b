#pragma once

#include "Orvak/DataModel/TCaptureValueWrapper.h"

namespace Orvak::SkinEngine
{
// A parameter's ".default", ".min" and ".max" seen as parameters of their own. The read-only form follows
// a parameter description; the writable one sets the limits of a description its parameter owns. Both
// hear of changes through the description's info-changed event.
using CConstParamLimitWrapper =
    DataModel::TConstCaptureValueWrapper<DataModel::Objects::IConstParamInfo, DataModel::Objects::IConstParamInfo,
                                         DataModel::Objects::CParamInfo, float, Core::CEventProvider>;
using CParamLimitWrapper =
    DataModel::TCaptureValueWrapper<DataModel::Objects::IParamInfo, DataModel::Objects::IConstParamInfo,
                                    DataModel::Objects::CParamInfo, float, float, Core::CEventProvider>;
} // namespace Orvak::SkinEngine

namespace Orvak::DataModel
{
extern template class TConstCaptureValueWrapper<Objects::IConstParamInfo, Objects::IConstParamInfo,
                                                Objects::CParamInfo, float, Core::CEventProvider>;
extern template class TConstCaptureValueWrapper<Objects::IParamInfo, Objects::IConstParamInfo, Objects::CParamInfo,
                                                float, Core::CEventProvider>;
extern template class TCaptureValueWrapper<Objects::IParamInfo, Objects::IConstParamInfo, Objects::CParamInfo,
                                           float, float, Core::CEventProvider>;
} // namespace Orvak::DataModel

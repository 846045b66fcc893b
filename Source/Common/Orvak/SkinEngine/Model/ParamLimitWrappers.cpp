#include "Orvak/SkinEngine/Model/ParamLimitWrappers.h"

#include "Orvak/DataModel/TCaptureValueWrapperImpl.h"

namespace Orvak::DataModel
{
template class TConstCaptureValueWrapper<Objects::IConstParamInfo, Objects::IConstParamInfo, Objects::CParamInfo,
                                         float, Core::CEventProvider>;
template class TConstCaptureValueWrapper<Objects::IParamInfo, Objects::IConstParamInfo, Objects::CParamInfo, float,
                                         Core::CEventProvider>;
template class TCaptureValueWrapper<Objects::IParamInfo, Objects::IConstParamInfo, Objects::CParamInfo, float,
                                    float, Core::CEventProvider>;
} // namespace Orvak::DataModel

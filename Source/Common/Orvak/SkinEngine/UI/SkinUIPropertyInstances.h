#pragma once

#include "Orvak/DataModel/TCaptureValueWrapperImpl.h"

// Within namespace Orvak::DataModel: makes the read-only and the writable wrappers of a property of type V
// of Object, for the model parameters the skin UI's elements expose.
#define ORVAK_SKIN_UI_PROPERTY_WRAPPERS(Object, V)                                                                     \
    template class TConstCaptureValueWrapper<Object, Objects::IConstParamInfo, Objects::CParamInfo, V,               \
                                             Core::CEventProvider>;                                                    \
    template class TCaptureValueWrapper<Object, Objects::IConstParamInfo, Objects::CParamInfo, V, V,                 \
                                        Core::CEventProvider>;

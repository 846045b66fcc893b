#pragma once

#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Orvak/DataModel/TICaptureObject.h"

namespace Orvak::DataModel::Controls
{
using IConstCaptureParam = TIConstCaptureObject<float, Objects::IConstParamInfo>;
using ICaptureParam = TICaptureObject<float, Objects::IConstParamInfo>;

// A parameter shown as text: a capturable text value whose capture state is the parameter's.
class IParamTextViewer : public virtual TIConstCaptureValue<const char*>
{
public:
    ~IParamTextViewer() override = default;
    // The parameter the text shows.
    virtual IConstCaptureParam& GetParam() = 0;
};

// A parameter text that can be typed: setting the text sets the parameter.
class IParamTextControl : public virtual IParamTextViewer, public virtual TICaptureValue<const char*>
{
public:
    ~IParamTextControl() override = default;
    ICaptureParam& GetParam() override = 0;
};
} // namespace Orvak::DataModel::Controls

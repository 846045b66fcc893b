#pragma once

#include "Orvak/DataModel/TBaseCaptureObjectLink.h"

namespace Orvak::DataModel::Objects
{
// The link that copies one curve into another: the target keeps its own copy of the function.
class CCaptureCurveLink : public TCaptureObjectLink<CaptureCurveSource, CaptureCurveTarget>
{
public:
    CCaptureCurveLink(CaptureCurveSource* source, CaptureCurveTarget* target);
    ~CCaptureCurveLink() override;
};
} // namespace Orvak::DataModel::Objects

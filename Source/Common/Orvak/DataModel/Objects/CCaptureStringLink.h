#pragma once

#include "Orvak/DataModel/TBaseCaptureObjectLink.h"

namespace Orvak::DataModel::Objects
{
// The link that copies one string into another.
class CCaptureStringLink : public TCaptureObjectLink<CaptureStringSource, CaptureStringTarget>
{
public:
    CCaptureStringLink(CaptureStringSource* source, CaptureStringTarget* target);
    ~CCaptureStringLink() override;
};
} // namespace Orvak::DataModel::Objects

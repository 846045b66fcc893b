/*
 * Passes both ends to the base link, which does the work; nothing curve-specific is added.
 */
#include "Orvak/DataModel/Objects/CCaptureCurveLink.h"

namespace Orvak::DataModel::Objects
{
CCaptureCurveLink::CCaptureCurveLink(CaptureCurveSource* source, CaptureCurveTarget* target)
    : TCaptureObjectLink(source, target)
{
}

CCaptureCurveLink::~CCaptureCurveLink() = default;
} // namespace Orvak::DataModel::Objects

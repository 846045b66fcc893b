/*
 * Hands a source and a target string to the base link, which does the copying.
 */
#include "Orvak/DataModel/Objects/CCaptureStringLink.h"

namespace Orvak::DataModel::Objects
{
CCaptureStringLink::CCaptureStringLink(CaptureStringSource* source, CaptureStringTarget* target)
    : TCaptureObjectLink(source, target)
{
}

CCaptureStringLink::~CCaptureStringLink() = default;
} // namespace Orvak::DataModel::Objects

/*
 * Gives the axes kept by CAxesInfo their x, y and z names by fixed index. Both assignments go
 * through SetInfo, which copies everything and then notifies.
 */
#include "Orvak/DataModel/Objects/CSurfaceInfo.h"

#include "Orvak/DataModel/Objects/AxisIndex.h"

namespace Orvak::DataModel::Objects
{
CSurfaceInfo::CSurfaceInfo(const char* name, const char* comment) : CAxesInfo(name, comment, 3)
{
}

// The source is const, so its axes are read through the const getters. The virtual base is built
// afresh here, by the most derived class.
CSurfaceInfo::CSurfaceInfo(const CSurfaceInfo& source)
    : IConstObjectInfo(),
      CAxesInfo(source.GetName(), source.GetComment(),
                {&source.GetXInfo(), &source.GetYInfo(), &source.GetZInfo()}),
      IConstSurfaceInfo()
{
}

CSurfaceInfo& CSurfaceInfo::operator=(const CSurfaceInfo& source)
{
    SetInfo(source);
    return *this;
}

CSurfaceInfo& CSurfaceInfo::operator=(const IConstSurfaceInfo& source)
{
    SetInfo(source);
    return *this;
}

CSurfaceInfo::~CSurfaceInfo() = default;

const IConstParamInfo& CSurfaceInfo::GetXInfo() const
{
    return Axis(kAxisX);
}

CParamInfo& CSurfaceInfo::GetXInfo()
{
    return Axis(kAxisX);
}

const IConstParamInfo& CSurfaceInfo::GetYInfo() const
{
    return Axis(kAxisY);
}

CParamInfo& CSurfaceInfo::GetYInfo()
{
    return Axis(kAxisY);
}

const IConstParamInfo& CSurfaceInfo::GetZInfo() const
{
    return Axis(kAxisZ);
}

CParamInfo& CSurfaceInfo::GetZInfo()
{
    return Axis(kAxisZ);
}

void CSurfaceInfo::SetXInfo(const IConstParamInfo& info)
{
    // There is no NotifyInfoChanged here: the axis's own change already reaches the surface's
    // listeners, and a second call would tell them twice.
    Axis(kAxisX).SetInfo(info);
}

void CSurfaceInfo::SetYInfo(const IConstParamInfo& info)
{
    Axis(kAxisY).SetInfo(info);
}

void CSurfaceInfo::SetZInfo(const IConstParamInfo& info)
{
    Axis(kAxisZ).SetInfo(info);
}

void CSurfaceInfo::SetInfo(const IConstSurfaceInfo& source)
{
    // Copied before the notification, so that listeners read the new axes and names.
    CopyAxesAndNames({&source.GetXInfo(), &source.GetYInfo(), &source.GetZInfo()}, source);
    NotifyInfoChanged();
}
} // namespace Orvak::DataModel::Objects

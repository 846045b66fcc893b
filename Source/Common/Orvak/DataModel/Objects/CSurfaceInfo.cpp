#include "Orvak/DataModel/Objects/CSurfaceInfo.h"

namespace Orvak::DataModel::Objects
{
namespace
{
constexpr int kX = 0;
constexpr int kY = 1;
constexpr int kZ = 2;
} // namespace

CSurfaceInfo::CSurfaceInfo(const char* name, const char* comment) : CAxesInfo(name, comment, 3)
{
}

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
    return Axis(kX);
}

CParamInfo& CSurfaceInfo::GetXInfo()
{
    return Axis(kX);
}

const IConstParamInfo& CSurfaceInfo::GetYInfo() const
{
    return Axis(kY);
}

CParamInfo& CSurfaceInfo::GetYInfo()
{
    return Axis(kY);
}

const IConstParamInfo& CSurfaceInfo::GetZInfo() const
{
    return Axis(kZ);
}

CParamInfo& CSurfaceInfo::GetZInfo()
{
    return Axis(kZ);
}

void CSurfaceInfo::SetXInfo(const IConstParamInfo& info)
{
    Axis(kX).SetInfo(info);
}

void CSurfaceInfo::SetYInfo(const IConstParamInfo& info)
{
    Axis(kY).SetInfo(info);
}

void CSurfaceInfo::SetZInfo(const IConstParamInfo& info)
{
    Axis(kZ).SetInfo(info);
}

void CSurfaceInfo::SetInfo(const IConstSurfaceInfo& source)
{
    CopyAxesAndNames({&source.GetXInfo(), &source.GetYInfo(), &source.GetZInfo()}, source);
    NotifyInfoChanged();
}
} // namespace Orvak::DataModel::Objects

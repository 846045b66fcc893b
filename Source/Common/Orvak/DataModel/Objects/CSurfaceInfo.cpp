#include "Orvak/DataModel/Objects/CSurfaceInfo.h"

namespace Orvak::DataModel::Objects
{
CSurfaceInfo::CSurfaceInfo(const char* name, const char* comment)
    : m_name(name), m_comment(comment), m_axisCommand(this, &CSurfaceInfo::OnAxisChanged)
{
    ListenToAxes();
}

CSurfaceInfo::CSurfaceInfo(const CSurfaceInfo& source)
    : IConstObjectInfo(),
      IConstSurfaceInfo(),
      m_xAxis(source.GetXInfo()),
      m_yAxis(source.GetYInfo()),
      m_zAxis(source.GetZInfo()),
      m_name(source.m_name),
      m_comment(source.m_comment),
      m_axisCommand(this, &CSurfaceInfo::OnAxisChanged)
{
    ListenToAxes();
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

CSurfaceInfo::~CSurfaceInfo()
{
    IgnoreAxes();
}

const char* CSurfaceInfo::GetName() const
{
    return m_name.Get();
}

const char* CSurfaceInfo::GetComment() const
{
    return m_comment.Get();
}

Core::IEventProvider& CSurfaceInfo::GetInfoChangedEventProvider()
{
    return m_infoChanged;
}

const IConstParamInfo& CSurfaceInfo::GetXInfo() const
{
    return m_xAxis;
}

CParamInfo& CSurfaceInfo::GetXInfo()
{
    return m_xAxis;
}

const IConstParamInfo& CSurfaceInfo::GetYInfo() const
{
    return m_yAxis;
}

CParamInfo& CSurfaceInfo::GetYInfo()
{
    return m_yAxis;
}

const IConstParamInfo& CSurfaceInfo::GetZInfo() const
{
    return m_zAxis;
}

CParamInfo& CSurfaceInfo::GetZInfo()
{
    return m_zAxis;
}

void CSurfaceInfo::SetXInfo(const IConstParamInfo& info)
{
    m_xAxis.SetInfo(info);
}

void CSurfaceInfo::SetYInfo(const IConstParamInfo& info)
{
    m_yAxis.SetInfo(info);
}

void CSurfaceInfo::SetZInfo(const IConstParamInfo& info)
{
    m_zAxis.SetInfo(info);
}

void CSurfaceInfo::SetName(const char* name)
{
    m_name = name;
    m_infoChanged.Notify();
}

void CSurfaceInfo::SetComment(const char* comment)
{
    m_comment = comment;
    m_infoChanged.Notify();
}

void CSurfaceInfo::SetInfo(const IConstSurfaceInfo& source)
{
    IgnoreAxes();
    m_xAxis.SetInfo(source.GetXInfo());
    m_yAxis.SetInfo(source.GetYInfo());
    m_zAxis.SetInfo(source.GetZInfo());
    m_comment = source.GetComment();
    m_name = source.GetName();
    ListenToAxes();
    m_infoChanged.Notify();
}

void CSurfaceInfo::OnAxisChanged()
{
    m_infoChanged.Notify();
}

void CSurfaceInfo::ListenToAxes()
{
    m_xAxis.GetInfoChangedEventProvider().AddListener(m_axisCommand);
    m_yAxis.GetInfoChangedEventProvider().AddListener(m_axisCommand);
    m_zAxis.GetInfoChangedEventProvider().AddListener(m_axisCommand);
}

void CSurfaceInfo::IgnoreAxes()
{
    m_xAxis.GetInfoChangedEventProvider().RemoveListener(m_axisCommand);
    m_yAxis.GetInfoChangedEventProvider().RemoveListener(m_axisCommand);
    m_zAxis.GetInfoChangedEventProvider().RemoveListener(m_axisCommand);
}
} // namespace Orvak::DataModel::Objects

/*
 * Keeps a name, a comment and one description per axis, and reports a change of any of them
 * through a single event. One command listens to all the axes and leads to AxisChanged, so
 * listeners learn that something changed but not which axis.
 */
#include "Orvak/DataModel/Objects/CAxesInfo.h"

namespace Orvak::DataModel::Objects
{
CAxesInfo::CAxesInfo(const char* name, const char* comment, int axisCount)
    : m_axes(static_cast<size_t>(axisCount)),
      m_name(name),
      m_comment(comment),
      m_axisCommand(this, &CAxesInfo::AxisChanged)
{
    ListenToAxes();
}

CAxesInfo::CAxesInfo(const char* name, const char* comment, CAxes axes)
    : m_name(name), m_comment(comment), m_axisCommand(this, &CAxesInfo::AxisChanged)
{
    // Reserved first: the axes never move once listened to.
    m_axes.reserve(axes.size());
    for (const IConstParamInfo* axis : axes)
        m_axes.emplace_back(*axis);
    ListenToAxes();
}

CAxesInfo::~CAxesInfo()
{
    // Unhooks the shared command while it and the axes both still exist, whatever order the
    // members are destroyed in.
    IgnoreAxes();
}

const char* CAxesInfo::GetName() const
{
    return m_name.Get();
}

const char* CAxesInfo::GetComment() const
{
    return m_comment.Get();
}

Core::IEventProvider& CAxesInfo::GetInfoChangedEventProvider()
{
    return m_infoChanged;
}

void CAxesInfo::SetName(const char* name)
{
    m_name = name;
    m_infoChanged.Notify();
}

void CAxesInfo::SetComment(const char* comment)
{
    m_comment = comment;
    m_infoChanged.Notify();
}

const CParamInfo& CAxesInfo::Axis(int index) const
{
    return m_axes[static_cast<size_t>(index)];
}

// The index is not checked and must lie within the axis count. Changes made through the result
// come back through AxisChanged.
CParamInfo& CAxesInfo::Axis(int index)
{
    return m_axes[static_cast<size_t>(index)];
}

void CAxesInfo::CopyAxesAndNames(CAxes axes, const IConstObjectInfo& names)
{
    // Not listening during the copy keeps the axes' own notifications from going out half way.
    // Nothing is announced afterwards either; NotifyInfoChanged does that when called.
    IgnoreAxes();
    size_t index = 0;
    for (const IConstParamInfo* axis : axes)
        if (index < m_axes.size())
            m_axes[index++].SetInfo(*axis);
    m_comment = names.GetComment();
    m_name = names.GetName();
    ListenToAxes();
}

void CAxesInfo::NotifyInfoChanged()
{
    m_infoChanged.Notify();
}

void CAxesInfo::OnAxisChanged()
{
}

void CAxesInfo::AxisChanged()
{
    // Runs before the listeners are told, so they find its work done.
    OnAxisChanged();
    m_infoChanged.Notify();
}

void CAxesInfo::ListenToAxes()
{
    for (CParamInfo& axis : m_axes)
        axis.GetInfoChangedEventProvider().AddListener(m_axisCommand);
}

void CAxesInfo::IgnoreAxes()
{
    for (CParamInfo& axis : m_axes)
        axis.GetInfoChangedEventProvider().RemoveListener(m_axisCommand);
}
} // namespace Orvak::DataModel::Objects

#include "Orvak/DataModel/Objects/CCurveInfo.h"

#include "Orvak/Math/CConstantFunction.h"

namespace Orvak::DataModel::Objects
{
namespace
{
std::unique_ptr<Math::IFunction> CloneOf(const Math::IFunction* function)
{
    return std::unique_ptr<Math::IFunction>(function ? function->Clone() : nullptr);
}
} // namespace

CCurveInfo::CCurveInfo(const char* name, const char* comment)
    : m_name(name), m_comment(comment), m_axisCommand(this, &CCurveInfo::OnAxisChanged)
{
    ListenToAxes();
}

CCurveInfo::CCurveInfo(const char* name, const char* comment, const IConstParamInfo& xAxis,
                       const IConstParamInfo& yAxis, const Math::IFunction* defaultFunction)
    : m_xAxis(xAxis),
      m_yAxis(yAxis),
      m_name(name),
      m_comment(comment),
      m_axisCommand(this, &CCurveInfo::OnAxisChanged),
      m_defaultFunction(CloneOf(defaultFunction))
{
    ListenToAxes();
}

CCurveInfo::CCurveInfo(const CCurveInfo& source)
    : IConstObjectInfo(),
      IConstCurveInfo(),
      m_xAxis(source.GetXInfo()),
      m_yAxis(source.GetYInfo()),
      m_name(source.m_name),
      m_comment(source.m_comment),
      m_axisCommand(this, &CCurveInfo::OnAxisChanged),
      m_defaultFunction(CloneOf(source.m_defaultFunction.get()))
{
    ListenToAxes();
}

CCurveInfo& CCurveInfo::operator=(const CCurveInfo& source)
{
    SetInfo(source);
    return *this;
}

CCurveInfo& CCurveInfo::operator=(const IConstCurveInfo& source)
{
    SetInfo(source);
    return *this;
}

CCurveInfo::~CCurveInfo()
{
    IgnoreAxes();
}

const char* CCurveInfo::GetName() const
{
    return m_name.Get();
}

const char* CCurveInfo::GetComment() const
{
    return m_comment.Get();
}

Core::IEventProvider& CCurveInfo::GetInfoChangedEventProvider()
{
    return m_infoChanged;
}

const IConstParamInfo& CCurveInfo::GetXInfo() const
{
    return m_xAxis;
}

CParamInfo& CCurveInfo::GetXInfo()
{
    return m_xAxis;
}

const IConstParamInfo& CCurveInfo::GetYInfo() const
{
    return m_yAxis;
}

CParamInfo& CCurveInfo::GetYInfo()
{
    return m_yAxis;
}

const Math::IFunction& CCurveInfo::GetDefaultFunction() const
{
    if (m_defaultFunction)
        return *m_defaultFunction;
    if (!m_cachedDefault)
        m_cachedDefault = std::make_unique<Math::CConstantFunction>(m_yAxis.GetDefault());
    return *m_cachedDefault;
}

void CCurveInfo::SetXInfo(const IConstParamInfo& info)
{
    m_xAxis.SetInfo(info);
}

void CCurveInfo::SetYInfo(const IConstParamInfo& info)
{
    m_yAxis.SetInfo(info);
}

void CCurveInfo::SetName(const char* name)
{
    m_name = name;
    m_infoChanged.Notify();
}

void CCurveInfo::SetComment(const char* comment)
{
    m_comment = comment;
    m_infoChanged.Notify();
}

void CCurveInfo::SetInfo(const IConstCurveInfo& source)
{
    // The source may be this description: its default is cloned before this one's goes.
    std::unique_ptr<Math::IFunction> defaultFunction(source.GetDefaultFunction().Clone());

    IgnoreAxes();
    m_xAxis.SetInfo(source.GetXInfo());
    m_yAxis.SetInfo(source.GetYInfo());
    m_comment = source.GetComment();
    m_name = source.GetName();
    m_cachedDefault.reset();
    m_defaultFunction = std::move(defaultFunction);
    ListenToAxes();
    m_infoChanged.Notify();
}

void CCurveInfo::OnAxisChanged()
{
    m_cachedDefault.reset();
    m_infoChanged.Notify();
}

void CCurveInfo::ListenToAxes()
{
    m_xAxis.GetInfoChangedEventProvider().AddListener(m_axisCommand);
    m_yAxis.GetInfoChangedEventProvider().AddListener(m_axisCommand);
}

void CCurveInfo::IgnoreAxes()
{
    m_xAxis.GetInfoChangedEventProvider().RemoveListener(m_axisCommand);
    m_yAxis.GetInfoChangedEventProvider().RemoveListener(m_axisCommand);
}
} // namespace Orvak::DataModel::Objects

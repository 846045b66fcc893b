/*
 * Holds the x and y axes of a curve together with an optional default function, and copies all of
 * them by value. The default has two places: an owned function, which wins when present, and a
 * constant built lazily from the y axis default. An axis change ends in OnAxisChanged, which drops
 * that constant so that the next GetDefaultFunction builds it anew.
 */
#include "Orvak/DataModel/Objects/CCurveInfo.h"

#include "Orvak/DataModel/Objects/AxisIndex.h"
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

CCurveInfo::CCurveInfo(const char* name, const char* comment) : CAxesInfo(name, comment, 2)
{
}

CCurveInfo::CCurveInfo(const char* name, const char* comment, const IConstParamInfo& xAxis,
                       const IConstParamInfo& yAxis, const Math::IFunction* defaultFunction)
    : CAxesInfo(name, comment, {&xAxis, &yAxis}), m_defaultFunction(CloneOf(defaultFunction))
{
}

// Clones the source's own default rather than the answer of its GetDefaultFunction, so the copy of
// a description without one still follows its y axis; assignment instead fixes that answer as an
// explicit default.
CCurveInfo::CCurveInfo(const CCurveInfo& source)
    : IConstObjectInfo(),
      CAxesInfo(source.GetName(), source.GetComment(), {&source.GetXInfo(), &source.GetYInfo()}),
      IConstCurveInfo(),
      m_defaultFunction(CloneOf(source.m_defaultFunction.get()))
{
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

CCurveInfo::~CCurveInfo() = default;

const IConstParamInfo& CCurveInfo::GetXInfo() const
{
    return Axis(kAxisX);
}

CParamInfo& CCurveInfo::GetXInfo()
{
    return Axis(kAxisX);
}

const IConstParamInfo& CCurveInfo::GetYInfo() const
{
    return Axis(kAxisY);
}

CParamInfo& CCurveInfo::GetYInfo()
{
    return Axis(kAxisY);
}

const Math::IFunction& CCurveInfo::GetDefaultFunction() const
{
    if (m_defaultFunction)
        return *m_defaultFunction;
    // With a y axis default of 0.5 this builds a constant 0.5 once; the reference returned is good
    // until an axis change or an assignment frees the function.
    if (!m_cachedDefault)
        m_cachedDefault = std::make_unique<Math::CConstantFunction>(Axis(kAxisY).GetDefault());
    return *m_cachedDefault;
}

void CCurveInfo::SetXInfo(const IConstParamInfo& info)
{
    Axis(kAxisX).SetInfo(info);
}

void CCurveInfo::SetYInfo(const IConstParamInfo& info)
{
    Axis(kAxisY).SetInfo(info);
}

void CCurveInfo::SetInfo(const IConstCurveInfo& source)
{
    // The source may be this description: its default is cloned before this one's goes.
    std::unique_ptr<Math::IFunction> defaultFunction(source.GetDefaultFunction().Clone());

    CopyAxesAndNames({&source.GetXInfo(), &source.GetYInfo()}, source);
    m_cachedDefault.reset();
    m_defaultFunction = std::move(defaultFunction);
    // Comes last, so that listeners already read the new axes, names and default.
    NotifyInfoChanged();
}

void CCurveInfo::OnAxisChanged()
{
    m_cachedDefault.reset();
}
} // namespace Orvak::DataModel::Objects

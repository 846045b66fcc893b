#pragma once

#include "Orvak/DataModel/Objects/CAxesInfo.h"
#include "Orvak/DataModel/Objects/IConstCurveInfo.h"

#include <memory>

namespace Orvak::DataModel::Objects
{
// The description of a curve: an x and a y axis and a default function. Name and comment are heap
// copies that stay null when given null.
//
// Any change of either axis, made through the setters or in place through the non-const axis
// getters, fires the curve's info-changed event once. Without a default function of its own the
// description answers a constant curve at the y axis default, which follows that default; an
// assignment always leaves an explicit default, a clone of the source's. Names and SetInfo notify
// on every call. Not synchronised.
class CCurveInfo : public CAxesInfo, public IConstCurveInfo
{
public:
    // Two empty axes (continuous, range and default 0, empty texts) and no default function.
    CCurveInfo(const char* name, const char* comment);
    // Copies of the axes and a clone of the default function, or none when it is null.
    CCurveInfo(const char* name, const char* comment, const IConstParamInfo& xAxis, const IConstParamInfo& yAxis,
               const Math::IFunction* defaultFunction);
    // The source's axes, names and own default function (cloned); no listeners are copied.
    CCurveInfo(const CCurveInfo& source);
    // SetInfo: the target keeps its listeners and notifies them once.
    CCurveInfo& operator=(const CCurveInfo& source);
    CCurveInfo& operator=(const IConstCurveInfo& source);
    // The listeners are not deleted.
    ~CCurveInfo() override;

    [[nodiscard]] const IConstParamInfo& GetXInfo() const override;
    CParamInfo& GetXInfo() override;
    [[nodiscard]] const IConstParamInfo& GetYInfo() const override;
    CParamInfo& GetYInfo() override;
    [[nodiscard]] const Math::IFunction& GetDefaultFunction() const override;

    // SetInfo of that axis: one notification.
    void SetXInfo(const IConstParamInfo& info);
    void SetYInfo(const IConstParamInfo& info);
    // Both axes, comment and name, and a clone of the source's GetDefaultFunction as this
    // description's own default; one notification.
    void SetInfo(const IConstCurveInfo& source);

protected:
    void OnAxisChanged() override;

private:
    std::unique_ptr<Math::IFunction> m_defaultFunction;
    // Built on demand from the y axis default, and dropped whenever an axis changes.
    mutable std::unique_ptr<Math::IFunction> m_cachedDefault;
};
} // namespace Orvak::DataModel::Objects

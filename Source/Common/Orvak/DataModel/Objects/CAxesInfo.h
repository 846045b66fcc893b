#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/CHeapText.h"
#include "Orvak/DataModel/IObjectInfo.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"

#include <initializer_list>
#include <vector>

namespace Orvak::DataModel::Objects
{
// What the curve and surface descriptions share: a name and a comment (heap copies that stay null
// when given null), a fixed number of axes and the info-changed event. Any change of an axis, made
// in place or through its SetInfo, fires that event once; names notify on every call. Built only as
// the base of those descriptions. Not synchronised.
class CAxesInfo : public virtual IConstObjectInfo
{
public:
    CAxesInfo(const CAxesInfo&) = delete;
    CAxesInfo& operator=(const CAxesInfo&) = delete;
    // The listeners are not deleted.
    ~CAxesInfo() override;

    [[nodiscard]] const char* GetName() const override;
    [[nodiscard]] const char* GetComment() const override;
    Core::IEventProvider& GetInfoChangedEventProvider() override;

    void SetName(const char* name);
    void SetComment(const char* comment);

protected:
    using CAxes = std::initializer_list<const IConstParamInfo*>;

    // axisCount empty axes (continuous, range and default 0, empty texts).
    CAxesInfo(const char* name, const char* comment, int axisCount);
    // Copies of the axes given, in order.
    CAxesInfo(const char* name, const char* comment, CAxes axes);

    [[nodiscard]] const CParamInfo& Axis(int index) const;
    CParamInfo& Axis(int index);
    // The axes (as many as this description has, in order) and both names of a source, without a
    // notification: the caller completes its own fields and then notifies once.
    void CopyAxesAndNames(CAxes axes, const IConstObjectInfo& names);
    void NotifyInfoChanged();
    // Runs when an axis changed in place, before the notification.
    virtual void OnAxisChanged();

private:
    void AxisChanged();
    void ListenToAxes();
    void IgnoreAxes();

    std::vector<CParamInfo> m_axes;
    CHeapText m_name;
    CHeapText m_comment;
    Core::CEventProvider m_infoChanged;
    Core::TCommand<CAxesInfo> m_axisCommand;
};
} // namespace Orvak::DataModel::Objects

#pragma once

#include "Orvak/DataModel/Objects/CAxesInfo.h"
#include "Orvak/DataModel/Objects/IConstSurfaceInfo.h"

namespace Orvak::DataModel::Objects
{
// The description of a surface: x, y and the value z. Name and comment are heap copies that stay
// null when given null.
//
// Any change of an axis, made through the setters or in place through the non-const axis getters,
// fires the surface's info-changed event once. Names and SetInfo notify on every call. Not
// synchronised.
class CSurfaceInfo : public CAxesInfo, public IConstSurfaceInfo
{
public:
    // Three empty axes (continuous, range and default 0, empty texts).
    CSurfaceInfo(const char* name, const char* comment);
    // The source's axes and names; no listeners are copied.
    CSurfaceInfo(const CSurfaceInfo& source);
    // SetInfo: the target keeps its listeners and notifies them once.
    CSurfaceInfo& operator=(const CSurfaceInfo& source);
    CSurfaceInfo& operator=(const IConstSurfaceInfo& source);
    // The listeners are not deleted.
    ~CSurfaceInfo() override;

    [[nodiscard]] const IConstParamInfo& GetXInfo() const override;
    CParamInfo& GetXInfo() override;
    [[nodiscard]] const IConstParamInfo& GetYInfo() const override;
    CParamInfo& GetYInfo() override;
    [[nodiscard]] const IConstParamInfo& GetZInfo() const override;
    CParamInfo& GetZInfo() override;

    // SetInfo of that axis: one notification.
    void SetXInfo(const IConstParamInfo& info);
    void SetYInfo(const IConstParamInfo& info);
    void SetZInfo(const IConstParamInfo& info);
    // The three axes, comment and name; one notification.
    void SetInfo(const IConstSurfaceInfo& source);
};
} // namespace Orvak::DataModel::Objects

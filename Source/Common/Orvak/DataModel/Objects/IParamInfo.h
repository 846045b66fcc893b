#pragma once

#include "Orvak/DataModel/IObjectInfo.h"
#include "Orvak/DataModel/Objects/IParamValueToText.h"

namespace Orvak::DataModel::Objects
{
// Type codes of a parameter. Any other code is kept as given and formats like a continuous one.
enum EParamType : int
{
    kParamTypeBoolean = 0,
    // Also enumerations: the values are indices into a list of names.
    kParamTypeInteger = 1,
    kParamTypeContinuous = 2,
    // A momentary two-state action.
    kParamTypeTrigger = 3,
};

// The description of a parameter. Its texts may be null. Min, default and max are kept as given,
// in any order: clamping a value into the range is the business of the value holders.
class IConstParamInfo : public virtual IConstObjectInfo
{
public:
    ~IConstParamInfo() override = default;
    [[nodiscard]] virtual int GetType() const = 0;
    [[nodiscard]] virtual const char* GetUnit() const = 0;
    // Owned by the description and never absent.
    [[nodiscard]] virtual const IParamValueToText& GetValueToText() const = 0;
    [[nodiscard]] virtual float GetMin() const = 0;
    [[nodiscard]] virtual float GetDefault() const = 0;
    [[nodiscard]] virtual float GetMax() const = 0;
};

class IParamInfo : public virtual IConstParamInfo, public virtual IObjectInfo
{
public:
    ~IParamInfo() override = default;
    virtual void SetType(int type) = 0;
    void SetName(const char* name) override = 0;
    virtual void SetUnit(const char* unit) = 0;
    void SetComment(const char* comment) override = 0;
    virtual void SetMin(float min) = 0;
    virtual void SetDefault(float defaultValue) = 0;
    virtual void SetMax(float max) = 0;
    // With owned 1 the description deletes the formatter once replaced or destroyed; any other
    // value lends it, and it must then outlive the description.
    virtual void SetValueToText(IParamValueToText* valueToText, int owned) = 0;
    // Copies every field of another description, the formatter as an owned clone.
    virtual void SetInfo(const IConstParamInfo& source) = 0;
};
} // namespace Orvak::DataModel::Objects

#pragma once

namespace Orvak::DataModel
{
// An object that stands for another and holds back that object's value changes until it is told to
// deliver them. With nothing held back, UpdateValue does nothing.
class IProxyValueUpdate
{
public:
    virtual void UpdateValue() = 0;
    virtual ~IProxyValueUpdate() = default;
};
} // namespace Orvak::DataModel

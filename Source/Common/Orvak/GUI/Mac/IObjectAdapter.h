#pragma once

namespace Orvak::GUI
{
// An object through which the native layer has adopted a foreign native object. Detaching gives
// the foreign object back as it was, without destroying it.
class IObjectAdapter
{
public:
    virtual void Detach() = 0;
    virtual ~IObjectAdapter() = default;
};
} // namespace Orvak::GUI

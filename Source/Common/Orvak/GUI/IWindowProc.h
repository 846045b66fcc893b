#pragma once

namespace Orvak::GUI
{
class INativeEvent;

// Where a native message that the framework does not take goes: the platform's default handling.
class IWindowProc
{
public:
    virtual void DefaultProc(INativeEvent& event) = 0;

    virtual ~IWindowProc() = default;
};
} // namespace Orvak::GUI

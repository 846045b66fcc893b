#pragma once

namespace Orvak::Runtime
{
// A small run-time description of a class: its plain name (no namespace) and its type GUID. Both
// texts live as long as the process.
class IRTTypeInfo
{
public:
    virtual const char* GetClassName() const = 0;
    virtual const char* GetGUID() const = 0;
    virtual ~IRTTypeInfo() = default;
};
} // namespace Orvak::Runtime

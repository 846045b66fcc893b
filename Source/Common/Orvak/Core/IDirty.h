#pragma once

namespace Orvak::Core
{
// A flag that says derived state must be recomputed; no event is involved.
class IDirty
{
public:
    [[nodiscard]] virtual bool IsDirty() const = 0;
    virtual void ClearDirty() = 0;
    virtual ~IDirty() = default;
};
} // namespace Orvak::Core

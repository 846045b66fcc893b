#pragma once

namespace Orvak::Core
{
// The refresh period of an object driven by a timer. An implementation re-registers its tick with
// its timer provider when the period changes, and may adjust the value it stores.
class IRefreshTime
{
public:
    virtual void SetRefreshTime(int milliseconds) = 0;
    [[nodiscard]] virtual int GetRefreshTime() const = 0;
    virtual ~IRefreshTime() = default;
};
} // namespace Orvak::Core

#pragma once

namespace Orvak::Math
{
// The sizing side of a swept object, as the recorder that fills it sees it, whatever it holds.
class ISweptHistory
{
public:
    // Drops the history and makes room for n points.
    virtual void SetSize(int n) = 0;
    // The length of the history in seconds, as the owner sees it.
    virtual void SetDuration(float seconds) = 0;
    virtual ~ISweptHistory() = default;
};
} // namespace Orvak::Math

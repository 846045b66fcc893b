#pragma once

namespace Orvak::Audio::DSP
{
// Paces the transfer of a filter's outputs from the audio thread to the rest of the system.
class IOutputDataSync
{
public:
    virtual ~IOutputDataSync() = default;
    // A transfer is due.
    [[nodiscard]] virtual bool IsDue() const = 0;
    // Called at each transfer.
    virtual void Reset() = 0;
    // Transfers per second.
    virtual void SetRefreshRate(double rate) = 0;
    [[nodiscard]] virtual double GetRefreshRate() const = 0;
};
} // namespace Orvak::Audio::DSP

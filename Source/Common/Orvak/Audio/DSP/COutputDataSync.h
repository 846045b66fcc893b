#pragma once

#include "Orvak/Audio/DSP/IOutputDataSync.h"

#include <atomic>

namespace Orvak::Audio::DSP
{
// Paces output transfers by counting processed samples: a transfer is due at the first block
// boundary at or after each period of sample rate / refresh rate samples; the overshoot is not
// carried into the next period. Without a sample rate or a refresh rate the period is 0 and every
// block is due.
//
// The audio thread runs Advance, IsDue and Reset while the rates may be set from another thread, so
// every field is atomic; a rate change takes effect at the next check.
class COutputDataSync : public IOutputDataSync
{
public:
    COutputDataSync();
    COutputDataSync(const COutputDataSync&) = delete;
    COutputDataSync& operator=(const COutputDataSync&) = delete;
    ~COutputDataSync() override;

    [[nodiscard]] bool IsDue() const override;
    void Reset() override;
    // Recomputes the period; the count of samples since the last transfer stays.
    void SetRefreshRate(double rate) override;
    [[nodiscard]] double GetRefreshRate() const override;

    // Recomputes the period and makes the next check due at once.
    void SetSampleRate(double rate);
    // Counts the frames of a processed block.
    void Advance(int frames);

    // Samples between transfers.
    [[nodiscard]] int GetPeriod() const;

private:
    std::atomic<int> m_counter;
    std::atomic<int> m_period;
    std::atomic<double> m_refreshRate;
    std::atomic<double> m_sampleRate;
};
} // namespace Orvak::Audio::DSP

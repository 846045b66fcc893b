#pragma once

#include "Orvak/Audio/DSP/IAudioStream.h"
#include "Orvak/Containers/IVector.h"

namespace Orvak::Audio::DSP
{
// A silent channel: every sample reads one zero (stride 0) and nothing can be written.
class CEmptyStream : public virtual IAudioStream
{
public:
    explicit CEmptyStream(int frameCount = 0);
    CEmptyStream(const CEmptyStream&) = default;
    CEmptyStream& operator=(const CEmptyStream&) = default;
    ~CEmptyStream() = default;

    [[nodiscard]] const float* GetSamples() const override;
    // Always null.
    [[nodiscard]] float* GetSamples() override;
    [[nodiscard]] int GetFrameCount() const override;
    [[nodiscard]] int GetStride() const override;

private:
    float m_zero;
    int m_frameCount;
};

// Any number of silent channels for the cost of one float: every index reaches the same embedded
// stream. Built on the stack on the render path, so it never allocates.
class CEmptyStreams : public Containers::IVector<IAudioStream>
{
public:
    // A negative count counts as 0.
    CEmptyStreams(int count, int frameCount);
    ~CEmptyStreams() override = default;

    [[nodiscard]] int GetCount() const override;
    // The one embedded stream, whatever the index.
    [[nodiscard]] const IAudioStream& GetItem(int index) const override;
    [[nodiscard]] IAudioStream& GetItem(int index) override;

private:
    int m_count;
    CEmptyStream m_stream;
};
} // namespace Orvak::Audio::DSP

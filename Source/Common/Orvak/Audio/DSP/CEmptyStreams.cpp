/*
 * Supplies silent input without a buffer: every index yields the same stream, whose single zero is
 * read for each frame through a stride of 0. Samples must be read through a const reference, as
 * the writable overload returns null.
 */
#include "Orvak/Audio/DSP/CEmptyStreams.h"

namespace Orvak::Audio::DSP
{
CEmptyStream::CEmptyStream(int frameCount) : m_zero(0.0f), m_frameCount(frameCount)
{
}

const float* CEmptyStream::GetSamples() const
{
    return &m_zero;
}

float* CEmptyStream::GetSamples()
{
    return nullptr;
}

int CEmptyStream::GetFrameCount() const
{
    return m_frameCount;
}

int CEmptyStream::GetStride() const
{
    return 0;
}

CEmptyStreams::CEmptyStreams(int count, int frameCount) : m_count(count > 0 ? count : 0), m_stream(frameCount)
{
}

int CEmptyStreams::GetCount() const
{
    return m_count;
}

const IAudioStream& CEmptyStreams::GetItem(int) const
{
    return m_stream;
}

IAudioStream& CEmptyStreams::GetItem(int)
{
    return m_stream;
}
} // namespace Orvak::Audio::DSP

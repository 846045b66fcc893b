#include "Orvak/Audio/DSP/CDynamicAudioStream.h"

namespace Orvak::Audio::DSP
{
CDynamicAudioStream& CDynamicAudioStream::operator=(const CDynamicAudioStream& source)
{
    if (this != &source)
    {
        // With a step of 1, a shrinking resize reallocates exactly when the count falls more than one
        // sample below the capacity.
        m_samples.Resize(source.m_samples.GetCount(), true);
        Core::TMemoryCopier<float>::Copy(m_samples.GetItems(), source.m_samples.GetItems(), m_samples.GetCount());
    }
    return *this;
}

const float* CDynamicAudioStream::GetSamples() const
{
    return m_samples.GetItems();
}

float* CDynamicAudioStream::GetSamples()
{
    return m_samples.GetItems();
}

int CDynamicAudioStream::GetFrameCount() const
{
    return m_samples.GetCount();
}

int CDynamicAudioStream::GetStride() const
{
    return 1;
}

void CDynamicAudioStream::Resize(int frameCount, bool allowShrink)
{
    m_samples.Resize(frameCount, allowShrink);
}
} // namespace Orvak::Audio::DSP

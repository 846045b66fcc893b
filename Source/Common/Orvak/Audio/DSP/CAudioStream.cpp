/*
 * Lets sample code read one channel out of a larger buffer, and groups such channels in an indexed
 * vector. SetBuffer and the destructor both drop the old buffer through FreeBuffer, which goes by
 * the ownership flag stored with that buffer, so the flag may change only after the call.
 */
#include "Orvak/Audio/DSP/CAudioStream.h"

namespace Orvak::Audio::DSP
{
CAudioStream::CAudioStream(float* buffer, int offset, int length, int stride, bool ownsBuffer)
    : m_buffer(buffer), m_offset(offset), m_length(length), m_stride(stride), m_ownsBuffer(ownsBuffer)
{
}

CAudioStream::~CAudioStream()
{
    FreeBuffer();
}

const float* CAudioStream::GetSamples() const
{
    return m_buffer != nullptr ? m_buffer + m_offset : nullptr;
}

float* CAudioStream::GetSamples()
{
    return m_buffer != nullptr ? m_buffer + m_offset : nullptr;
}

int CAudioStream::GetFrameCount() const
{
    // A length of 1024 at stride 2 gives 512 frames; a stride of 0 must not reach the division.
    return m_stride != 0 ? m_length / m_stride : m_length;
}

int CAudioStream::GetStride() const
{
    return m_stride;
}

void CAudioStream::SetBuffer(float* buffer, int offset, int length, int stride, bool ownsBuffer)
{
    // The buffer already held must survive, as it is stored again below; only its range and
    // ownership flag change.
    if (buffer != m_buffer)
        FreeBuffer();
    m_buffer = buffer;
    m_offset = offset;
    m_length = length;
    m_stride = stride;
    m_ownsBuffer = ownsBuffer;
}

void CAudioStream::FreeBuffer()
{
    if (m_ownsBuffer && m_buffer != nullptr)
        delete[] m_buffer;
    m_buffer = nullptr;
}

CAudioStreams::CAudioStreams(int count, CAudioStream* streams, bool ownsArray)
    : m_streams(streams), m_ownsArray(ownsArray), m_count(streams != nullptr && count > 0 ? count : 0)
{
}

CAudioStreams::~CAudioStreams()
{
    // Array delete destroys the elements from the last to the first.
    if (m_ownsArray)
        delete[] m_streams;
    m_streams = nullptr;
    m_count = 0;
}

int CAudioStreams::GetCount() const
{
    return m_count;
}

const IAudioStream& CAudioStreams::GetItem(int index) const
{
    return m_streams[index];
}

IAudioStream& CAudioStreams::GetItem(int index)
{
    return m_streams[index];
}
} // namespace Orvak::Audio::DSP

#pragma once

#include "Orvak/Audio/DSP/IAudioStream.h"
#include "Orvak/Containers/IVector.h"

namespace Orvak::Audio::DSP
{
// A view of a caller's buffer as one channel, possibly interleaved: the channel starts `offset`
// floats into the buffer and its frames are counted over `length` floats at `stride`. The host
// adapter keeps one per filter channel and points it at the host's buffers every block, so setting
// a view allocates nothing. A stream that owns its buffer frees it (array delete) when destroyed or
// pointed elsewhere; such a stream cannot be copied.
class CAudioStream : public IAudioStream
{
public:
    explicit CAudioStream(float* buffer = nullptr, int offset = 0, int length = 0, int stride = 1,
                          bool ownsBuffer = false);
    CAudioStream(const CAudioStream&) = delete;
    CAudioStream& operator=(const CAudioStream&) = delete;
    virtual ~CAudioStream();

    [[nodiscard]] const float* GetSamples() const override;
    [[nodiscard]] float* GetSamples() override;
    // length / stride, or length itself for a stride of 0.
    [[nodiscard]] int GetFrameCount() const override;
    [[nodiscard]] int GetStride() const override;

    // Points the stream at another buffer; an owned previous buffer is freed first.
    void SetBuffer(float* buffer, int offset, int length, int stride, bool ownsBuffer = false);

    [[nodiscard]] float* GetBuffer() const { return m_buffer; }
    [[nodiscard]] int GetOffset() const { return m_offset; }
    [[nodiscard]] int GetLength() const { return m_length; }
    [[nodiscard]] bool OwnsBuffer() const { return m_ownsBuffer; }

private:
    void FreeBuffer();

    float* m_buffer;
    int m_offset;
    int m_length;
    int m_stride;
    bool m_ownsBuffer;
};

// A vector over an array of streams: the host adapter's inputs and outputs of one block. The array,
// when owned, was allocated with array new and is freed with the vector.
class CAudioStreams : public Containers::IVector<IAudioStream>
{
public:
    // A null array gives a count of 0 whatever count is given, as does a negative count.
    CAudioStreams(int count, CAudioStream* streams, bool ownsArray = false);
    CAudioStreams(const CAudioStreams&) = delete;
    CAudioStreams& operator=(const CAudioStreams&) = delete;
    ~CAudioStreams() override;

    [[nodiscard]] int GetCount() const override;
    // No range test: callers stay below GetCount.
    [[nodiscard]] const IAudioStream& GetItem(int index) const override;
    [[nodiscard]] IAudioStream& GetItem(int index) override;

private:
    CAudioStream* m_streams;
    bool m_ownsArray;
    int m_count;
};
} // namespace Orvak::Audio::DSP

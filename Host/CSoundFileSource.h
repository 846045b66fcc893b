#pragma once

#include "Host/IAudioSource.h"

#include <memory>
#include <string>

struct sf_private_tag;

namespace Host
{
// An audio file read through libsndfile, in any format it knows, as floats (integer formats scaled
// to [-1, 1]). Only mono and stereo files are taken: the analyser has two inputs.
//
// The file is read in large chunks whatever size the blocks asked for, so that small blocks (down
// to one frame) do not pay libsndfile's cost per call once per block.
class CSoundFileSource : public IAudioSource
{
public:
    // The opened file, or null with `error` saying why (unreadable, not audio, too many channels).
    static std::unique_ptr<CSoundFileSource> Open(const std::string& path, std::string& error);

    CSoundFileSource(const CSoundFileSource&) = delete;
    CSoundFileSource& operator=(const CSoundFileSource&) = delete;
    ~CSoundFileSource() override;

    [[nodiscard]] double GetSampleRate() const override;
    [[nodiscard]] int GetChannelCount() const override;
    [[nodiscard]] int64_t GetFrameCount() const override;
    int Read(float* interleaved, int frames) override;
    [[nodiscard]] const char* GetError() const override;
    [[nodiscard]] std::string DescribeShortfall() const override { return m_shortfall; }

private:
    struct CCloser
    {
        void operator()(sf_private_tag* file) const;
    };

    CSoundFileSource(sf_private_tag* file, std::string path, double sampleRate, int channels, int64_t frames);

    // Reads the next chunk into the buffer; false at the end of the file or on an error.
    bool Refill();

    std::unique_ptr<sf_private_tag, CCloser> m_file;
    std::string m_path;
    double m_sampleRate;
    int m_channels;
    int64_t m_frames;
    std::string m_error;
    // What the file's header announced beyond what the file holds; libsndfile reads what is there
    // and only notes the difference in its log.
    std::string m_shortfall;
    // What a failed chunk read said, reported once the frames read before the failure are delivered.
    std::string m_pendingError;
    // Interleaved frames read from the file and not yet delivered: [m_next, m_end) in frames. Left
    // unfilled when made: a short file touches only the part it reads into.
    std::unique_ptr<float[]> m_buffer;
    int m_next;
    int m_end;
    // Frames read from the file so far.
    int64_t m_framesRead = 0;
};
} // namespace Host

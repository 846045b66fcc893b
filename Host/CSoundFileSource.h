#pragma once

#include "Host/IAudioSource.h"

#include <memory>
#include <string>

struct sf_private_tag;

namespace Host
{
// An audio file read through libsndfile, in any format it knows, as floats (integer formats scaled
// to [-1, 1]). Only mono and stereo files are taken: the analyser has two inputs.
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

private:
    struct CCloser
    {
        void operator()(sf_private_tag* file) const;
    };

    CSoundFileSource(sf_private_tag* file, std::string path, double sampleRate, int channels, int64_t frames);

    std::unique_ptr<sf_private_tag, CCloser> m_file;
    std::string m_path;
    double m_sampleRate;
    int m_channels;
    int64_t m_frames;
    std::string m_error;
};
} // namespace Host

#include "Host/CSoundFileSource.h"

#include "Host/HostText.h"
#include "Platform/Runtime/ReadFileLog.h"

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace Host
{
namespace
{
// Frames read from the file at once.
constexpr int kChunkFrames = 65536;
// libsndfile's log notes a chunk whose header announces more bytes than the file holds as
// "data : 384000 (should be 7959)"; the audio data chunk is the one that matters here.
std::string FindShortfall(SNDFILE* file)
{
    char log[8192] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, static_cast<int>(sizeof log) - 1);
    for (const char* line = log; line != nullptr && *line != '\0';)
    {
        const char* end = std::strchr(line, '\n');
        const std::string text(line, end != nullptr ? static_cast<size_t>(end - line) : std::strlen(line));
        long long announced = 0;
        long long present = 0;
        if (std::sscanf(text.c_str(), " data : %lld (should be %lld)", &announced, &present) == 2 &&
            present < announced)
            return "its header announces " + std::to_string(announced) + " bytes of audio, the file holds " +
                   std::to_string(present);
        line = end != nullptr ? end + 1 : nullptr;
    }
    return {};
}
// Why a file could not be opened, in the host's words: the system's reason when it could not be
// read at all, else that its contents are no audio libsndfile knows.
std::string DescribeOpenFailure(const std::string& path)
{
    const int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (opened < 0)
        return FileReasonInWords(std::strerror(errno));
    ::close(opened);
    return "it holds no audio in a format the host reads (WAV, AIFF, FLAC, Ogg and the other formats of "
           "libsndfile)";
}
} // namespace

void CSoundFileSource::CCloser::operator()(sf_private_tag* file) const
{
    sf_close(file);
}

std::unique_ptr<CSoundFileSource> CSoundFileSource::Open(const std::string& path, std::string& error)
{
    // libsndfile would open a folder and then fail to recognise its format.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
    {
        error = "cannot read audio file '" + path + "': it is a folder";
        return nullptr;
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
    {
        error = "cannot read audio file '" + path + "': " + DescribeOpenFailure(path);
        return nullptr;
    }
    std::unique_ptr<sf_private_tag, CCloser> owner(file);
    // libsndfile opens the file by its path, past the platform's readers: the run's log of the files
    // it reads learns of it here.
    Platform::Runtime::CReadFileLog::Note(path.c_str());
    if (info.channels < 1 || info.channels > 2)
    {
        error = "cannot analyse '" + path + "': it has " + std::to_string(info.channels) +
                " channels; the analyser takes mono or stereo audio";
        return nullptr;
    }
    if (info.samplerate <= 0)
    {
        error = "cannot analyse '" + path + "': it gives no sample rate";
        return nullptr;
    }
    std::string shortfall = FindShortfall(file);
    std::unique_ptr<CSoundFileSource> source(
        new CSoundFileSource(owner.release(), path, info.samplerate, info.channels, info.frames));
    source->m_shortfall = std::move(shortfall);
    return source;
}

CSoundFileSource::CSoundFileSource(sf_private_tag* file, std::string path, double sampleRate, int channels,
                                   int64_t frames)
    : m_file(file),
      m_path(std::move(path)),
      m_sampleRate(sampleRate),
      m_channels(channels),
      m_frames(frames),
      m_buffer(new float[static_cast<size_t>(kChunkFrames) * static_cast<size_t>(channels)]),
      m_next(0),
      m_end(0)
{
}

CSoundFileSource::~CSoundFileSource() = default;

double CSoundFileSource::GetSampleRate() const
{
    return m_sampleRate;
}

int CSoundFileSource::GetChannelCount() const
{
    return m_channels;
}

int64_t CSoundFileSource::GetFrameCount() const
{
    return m_frames;
}

bool CSoundFileSource::Refill()
{
    if (!m_pendingError.empty())
        return false;
    // No more than the frames left: libsndfile fills what a read asks for past the end with zeros.
    const sf_count_t wanted = std::clamp<sf_count_t>(m_frames - m_framesRead, 0, kChunkFrames);
    const sf_count_t read = wanted > 0 ? sf_readf_float(m_file.get(), m_buffer.get(), wanted) : 0;
    if (read < wanted && sf_error(m_file.get()) != SF_ERR_NO_ERROR)
        m_pendingError = "cannot read audio file '" + m_path + "': " + sf_strerror(m_file.get());
    m_next = 0;
    m_end = read > 0 ? static_cast<int>(read) : 0;
    m_framesRead += m_end;
    return m_end > 0;
}

int CSoundFileSource::Read(float* interleaved, int frames)
{
    if (frames <= 0 || !m_error.empty())
        return 0;
    int delivered = 0;
    while (delivered < frames)
    {
        if (m_next == m_end && !Refill())
            break;
        const int take = frames - delivered < m_end - m_next ? frames - delivered : m_end - m_next;
        const float* first = m_buffer.get() + static_cast<std::ptrdiff_t>(m_next) * m_channels;
        std::copy(first, first + static_cast<std::ptrdiff_t>(take) * m_channels,
                  interleaved + static_cast<std::ptrdiff_t>(delivered) * m_channels);
        m_next += take;
        delivered += take;
    }
    if (delivered < frames && !m_pendingError.empty())
        m_error = m_pendingError;
    return delivered;
}

const char* CSoundFileSource::GetError() const
{
    return m_error.c_str();
}
} // namespace Host

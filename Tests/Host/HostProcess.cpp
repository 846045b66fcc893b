/*
 * Runs the host program as a child process for tests and makes the audio files it is fed.
 * RunHostProcess builds the child's environment with HostEnvironment, starts it through
 * SpawnHostProcess, waits for its end and then reads back the two files its output went to. The
 * child's exit status and those files are all that comes back, so they are read after the wait.
 * The remaining helpers write tones with libsndfile and inspect what a run left on disk.
 */
#include "Host/HostProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace HostTest
{
std::string ReadWholeFile(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as an empty string, so callers cannot tell it from an
    // empty one.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> SaveLeftovers(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code failure;
    // With the error code given, a folder that cannot be opened yields no entries instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure))
    {
        const std::string name = entry.path().filename().string();
        // The length test comes first because size() - 5 is unsigned and would wrap for a shorter
        // name.
        if (name.size() >= 5 && name.compare(name.size() - 5, 5, ".part") == 0)
            names.push_back(name);
    }
    return names;
}

// A PNG file's width and height (its header chunk); zeros for anything else.
std::pair<int, int> PngSize(const std::string& png)
{
    // 24 bytes cover the 8-byte signature, the chunk's length and type, 4 bytes each, then width
    // and height. The comparison starts at 1 because the signature's first byte is not a letter.
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0)
        return {0, 0};
    // PNG numbers are big-endian: bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640. Going through
    // unsigned char keeps bytes above 127 from being sign-extended.
    const auto word = [&png](size_t at) {
        return static_cast<int>((static_cast<uint32_t>(static_cast<unsigned char>(png[at])) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(png[at + 3])));
    };
    return {word(16), word(20)};
}

bool WriteStereoWav(const std::filesystem::path& path, int frames,
                    const std::function<void(int frame, float& left, float& right)>& generator)
{
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    std::vector<float> samples(2 * static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        generator(i, samples[2 * static_cast<size_t>(i)], samples[2 * static_cast<size_t>(i) + 1]);
    // The result is kept so that the file is closed even after a short write; a failing close also
    // counts as failure.
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

std::string WriteShortTone(const std::filesystem::path& folder, int frames)
{
    const std::filesystem::path path = folder / "short-tone.wav";
    const bool written = WriteStereoWav(path, frames, [](int i, float& left, float& right) {
        left = 0.5f * static_cast<float>(std::sin(0.1 * i));
        right = 0.2f * left;
    });
    return written ? path.string() : std::string();
}

std::string WriteLongTone(const std::filesystem::path& folder, int seconds)
{
    constexpr int kRate = 8000;
    const std::filesystem::path path = folder / "long-tone.wav";
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return {};
    // 60 seconds make 480000 frames, or 960000 bytes of samples, all held in memory before the one
    // write.
    const int frames = seconds * kRate;
    std::vector<short> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[static_cast<size_t>(i)] = static_cast<short>(8000.0 * std::sin(0.1 * i));
    const bool written = sf_writef_short(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && written ? path.string() : std::string();
}

pid_t SpawnHostProcess(std::vector<std::string> args, std::vector<std::string> variables,
                       const std::filesystem::path& out, const std::filesystem::path& err)
{
    // The program's path serves as argv[0] and as the file to start; posix_spawn does not search
    // PATH.
    args.insert(args.begin(), ORVAK_TEST_HOST_PROGRAM);
#ifdef ORVAK_TEST_SANITIZER_ENVIRONMENT
    // A test program run by hand starts the host with the sanitizers' settings ctest would give it
    // (caches the font libraries keep are no leak of ours); those the variables hold win.
    for (const char* setting : {ORVAK_TEST_SANITIZER_ENVIRONMENT})
    {
        // The length includes the '=', so a setting for A is not taken as given by a variable
        // named AB.
        const size_t length = static_cast<size_t>(std::strchr(setting, '=') - setting) + 1;
        if (std::none_of(variables.begin(), variables.end(),
                         [&](const std::string& variable) { return variable.compare(0, length, setting, length) == 0; }))
            variables.emplace_back(setting);
    }
#endif
    // The pointers refer to the strings in args and variables, so neither vector may change from
    // here until the spawn. The sanitizer settings are therefore added above.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    // posix_spawn returns an error number rather than setting errno, and leaves the process id
    // unspecified on failure, hence the reset to 0.
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        child = 0;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

std::vector<std::string> HostEnvironment(const std::filesystem::path& home, const std::vector<std::string>& environment)
{
    std::vector<std::string> variables;
    // A variable the caller gives replaces the test's own of that name.
    const auto given = [&environment](const char* variable) {
        // Accepts "NAME=VALUE" as found in environ; an entry without '=' is compared over its
        // whole length.
        const char* equals = std::strchr(variable, '=');
        const size_t length = equals != nullptr ? static_cast<size_t>(equals - variable) + 1 : std::strlen(variable);
        return std::any_of(environment.begin(), environment.end(), [&](const std::string& setting) {
            return setting.compare(0, length, variable, length) == 0;
        });
    };
    for (char** variable = environ; *variable != nullptr; ++variable)
    {
        if (std::strncmp(*variable, "HOME=", 5) != 0 && std::strncmp(*variable, "XDG_CONFIG_HOME=", 16) != 0 &&
            !given(*variable))
            variables.emplace_back(*variable);
    }
    variables.push_back("HOME=" + home.string());
    variables.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
    variables.insert(variables.end(), environment.begin(), environment.end());
    return variables;
}

SHostRun RunHostProcess(const std::filesystem::path& home, std::vector<std::string> args,
                        const std::vector<std::string>& environment, std::chrono::seconds limit)
{
    const std::filesystem::path out = home / "out.txt";
    const std::filesystem::path err = home / "err.txt";
    SHostRun run;
    const pid_t child = SpawnHostProcess(std::move(args), HostEnvironment(home, environment), out, err);
    int status = 0;
    // Without a limit this call blocks until the child ends. With one, WNOHANG returns 0 while the
    // child runs, which starts the polling below. A failed start gives -1, which skips both the
    // loop and the branches after it.
    pid_t ended = child != 0 ? waitpid(child, &status, limit.count() > 0 ? WNOHANG : 0) : -1;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (ended == 0 && std::chrono::steady_clock::now() < deadline)
    {
        // The 20 ms sleep keeps the polling cheap; a run may outlast its limit by about that much.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ended = waitpid(child, &status, WNOHANG);
    }
    if (ended == 0)
    {
        // The wait after the kill reaps the child, so no zombie stays and it has stopped writing
        // before its files are read.
        kill(child, SIGKILL);
        (void)waitpid(child, &status, 0);
    }
    else if (ended == child && WIFEXITED(status))
    {
        // Reached for a normal exit only; a child ended by a signal of its own keeps the initial
        // -1 as well.
        run.status = WEXITSTATUS(status);
    }
    run.out = ReadWholeFile(out);
    run.err = ReadWholeFile(err);
    return run;
}
} // namespace HostTest

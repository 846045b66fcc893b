#include "Host/AnalysisRun.h"
#include "Host/CDirectAnalyser.h"
#include "Host/COutputPrinter.h"
#include "Host/CSoundFileSource.h"
#include "Host/HostOptions.h"
#include "Host/IAudioSource.h"
#include "Host/HostRun.h"
#include "Host/HostWindow.h"
#include "Platform/Runtime/PlatformModule.h"

#include <gtest/gtest.h>
#include <link.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

using namespace Host;

namespace
{
constexpr int kRate = 48000;
constexpr double kPi = 3.14159265358979323846;

// A table of numbers read back from the host's CSV output.
struct Csv
{
    std::vector<std::string> header;
    std::vector<std::vector<double>> rows;
};

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ','))
        fields.push_back(field);
    return fields;
}

Csv ParseCsv(const std::string& text)
{
    Csv csv;
    std::stringstream stream(text);
    std::string line;
    if (std::getline(stream, line))
        csv.header = Split(line);
    while (std::getline(stream, line))
    {
        std::vector<double> row;
        for (const std::string& field : Split(line))
            row.push_back(std::strtod(field.c_str(), nullptr));
        csv.rows.push_back(row);
    }
    return csv;
}

struct CHostResult
{
    int exitCode;
    std::string out;
    std::string err;
};

// The analyser in this process, through the plug-in's internals.
CHostResult RunWith(std::vector<std::string> args)
{
    args.insert(args.begin(), "--direct");
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunHost(args, out, err);
    return {exitCode, out.str(), err.str()};
}

// The left and right samples of a frame.
using Generator = std::function<void(int frame, float& left, float& right)>;

float Tone(int frame)
{
    return 0.5f * static_cast<float>(std::sin(2.0 * kPi * 1000.0 * frame / kRate));
}

// Each test writes its audio into a folder of its own.
class HostRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-host-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // A float WAV file of `channels` channels: mono takes the left samples, further channels silence.
    std::string WriteWav(const std::string& name, int channels, int frames, const Generator& generator)
    {
        const std::string path = (m_folder / name).string();
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = channels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
        if (file == nullptr)
            return path;
        std::vector<float> samples(static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
        for (int i = 0; i < frames; ++i)
        {
            float left = 0.0f;
            float right = 0.0f;
            generator(i, left, right);
            samples[static_cast<size_t>(i * channels)] = left;
            if (channels > 1)
                samples[static_cast<size_t>(i * channels + 1)] = right;
        }
        EXPECT_EQ(sf_writef_float(file, samples.data(), frames), frames);
        sf_close(file);
        return path;
    }

    std::filesystem::path m_folder;
};

struct ImageCase
{
    const char* name;
    int channels;
    Generator generator;
    std::vector<std::string> options;
    double position;
    double minPosition;
    double maxPosition;
    double correlation;
    // For the positions.
    double tolerance;
};

enum ECsvColumn
{
    kTime = 0,
    kPosition = 1,
    kMinPosition = 2,
    kMaxPosition = 3,
    kCorrelation = 7,
};
} // namespace

TEST_F(HostRun, PlacesEachStereoImageWhereItBelongs)
{
    // With "Precision" 51 the histogram has 61 bins, one of them exactly on each edge; by default one
    // of its 119 bins lies within a bin's width of each.
    const double binWidth = 3.0 / 118.0;
    const ImageCase cases[] = {
        {"left only", 2, [](int i, float& l, float& r) { l = Tone(i), r = 0.0f; }, {"--param", "Precision=51"},
         -1.0, -1.0, -1.0, 0.0, 0.0},
        {"left only, default precision", 2, [](int i, float& l, float& r) { l = Tone(i), r = 0.0f; }, {}, -1.0,
         -1.0, -1.0, 0.0, binWidth},
        {"right only", 2, [](int i, float& l, float& r) { l = 0.0f, r = Tone(i); }, {"--param", "Precision=51"},
         1.0, 1.0, 1.0, 0.0, 0.0},
        {"identical", 2, [](int i, float& l, float& r) { l = r = Tone(i); }, {}, 0.0, 0.0, 0.0, 1.0, 0.0},
        {"mono, fed to both inputs", 1, [](int i, float& l, float& r) { l = r = Tone(i); }, {}, 0.0, 0.0, 0.0,
         1.0, 0.0},
        // Out of phase: the left channel's energy on the left edge of the zones beyond, the right's on
        // the right edge.
        {"opposite", 2, [](int i, float& l, float& r) { l = Tone(i), r = -l; }, {}, 0.0, -1.5, 1.5, -1.0, 1e-6},
        {"left only, linear pan law", 2, [](int i, float& l, float& r) { l = Tone(i), r = 0.0f; },
         {"--param", "Pan Law=Linear", "--param", "Precision=51"}, -1.0, -1.0, -1.0, 0.0, 0.0},
    };
    for (const ImageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.options;
        args.push_back("--csv");
        args.push_back(WriteWav("image.wav", c.channels, kRate, c.generator));
        const CHostResult run = RunWith(args);
        ASSERT_EQ(run.exitCode, kExitSuccess) << run.err;
        EXPECT_EQ(run.err, "");
        const Csv csv = ParseCsv(run.out);
        ASSERT_GT(csv.rows.size(), 10u);
        // A second of audio is far longer than the analyser needs to settle.
        const std::vector<double>& last = csv.rows.back();
        ASSERT_EQ(last.size(), 8u);
        EXPECT_NEAR(last[kPosition], c.position, c.tolerance);
        EXPECT_NEAR(last[kMinPosition], c.minPosition, c.tolerance);
        EXPECT_NEAR(last[kMaxPosition], c.maxPosition, c.tolerance);
        EXPECT_NEAR(last[kCorrelation], c.correlation, 1e-6);
    }
}

// The help tells what a user sees of sound in one channel only, and says it as the rows print it: the
// default precision's slot nearest to hard left, in the table's words and as the CSV's number.
TEST_F(HostRun, TheHelpSaysWhatSoundInOneChannelOnlyReads)
{
    const std::string left = WriteWav("left.wav", 2, kRate, [](int i, float& l, float& r) { l = Tone(i), r = 0.0f; });
    const std::string right = WriteWav("right.wav", 2, kRate, [](int i, float& l, float& r) { l = 0.0f, r = Tone(i); });
    const auto lastRow = [](const std::string& out) {
        const size_t end = out.find_last_not_of('\n');
        return out.substr(out.rfind('\n', end) + 1, end - out.rfind('\n', end));
    };
    // The table's Position column: the second and third words of the last row ("99%", "L").
    const auto positionText = [&](const std::string& file) {
        const CHostResult run = RunWith({file});
        EXPECT_EQ(run.exitCode, kExitSuccess) << run.err;
        std::istringstream words(lastRow(run.out));
        std::string time;
        std::string amount;
        std::string side;
        words >> time >> amount >> side;
        return amount + " " + side;
    };
    const std::string leftText = positionText(left);
    const std::string rightText = positionText(right);
    const CHostResult csv = RunWith({"--csv", left});
    ASSERT_EQ(csv.exitCode, kExitSuccess) << csv.err;
    const std::vector<std::string> fields = Split(lastRow(csv.out));
    ASSERT_EQ(fields.size(), 8u) << csv.out;
    // The number as the help quotes it: six decimals, cut rather than rounded.
    const std::string number = fields[kPosition].substr(0, fields[kPosition].find('.') + 7);

    const CHostResult help = RunWith({"--help"});
    ASSERT_EQ(help.exitCode, kExitSuccess);
    std::string flat;
    for (const char c : help.out)
    {
        if (c != '\n' && c != ' ')
            flat += c;
        else if (!flat.empty() && flat.back() != ' ')
            flat += ' ';
    }
    const size_t said = flat.find("sound in one channel only reads");
    ASSERT_NE(said, std::string::npos) << help.out;
    const std::string sentence = flat.substr(said, flat.find(". ", said) - said);
    EXPECT_NE(sentence.find(leftText + " (" + number + ")"), std::string::npos) << leftText << " " << number << " in: " << sentence;
    EXPECT_NE(sentence.find(rightText), std::string::npos) << rightText << " in: " << sentence;
}

TEST_F(HostRun, CsvHasAHeaderAndOneRowPerRefreshPeriod)
{
    // 160-frame blocks fill the 1600-frame period of 30 Hz at 48 kHz exactly: the first block is due
    // at once, then every tenth; a last row stands at the end of the audio.
    const std::string path = WriteWav("tone.wav", 2, kRate, [](int i, float& l, float& r) { l = Tone(i), r = 0.25f * l; });
    const CHostResult run = RunWith({"--csv", "--block", "160", path});
    ASSERT_EQ(run.exitCode, kExitSuccess) << run.err;
    const Csv csv = ParseCsv(run.out);
    const std::vector<std::string> header = {"Time",       "Position",       "Min Position",   "Max Position",
                                             "Trans. Pos", "Trans. Min Pos", "Trans. Max Pos", "Correlation"};
    EXPECT_EQ(csv.header, header);
    ASSERT_EQ(csv.rows.size(), 31u);
    EXPECT_NEAR(csv.rows[0][kTime], 160.0 / kRate, 1e-6);
    EXPECT_EQ(csv.rows.back()[kTime], 1.0);
    for (size_t i = 1; i + 1 < csv.rows.size(); ++i)
    {
        ASSERT_EQ(csv.rows[i].size(), header.size()) << "row " << i;
        EXPECT_NEAR(csv.rows[i][kTime] - csv.rows[i - 1][kTime], 1.0 / 30.0, 1e-6) << "row " << i;
    }

    // A slower refresh rate gives fewer rows; the readable table shows as many as the CSV.
    const CHostResult slow = RunWith({"--csv", "--block", "160", "--refresh", "10", path});
    EXPECT_EQ(ParseCsv(slow.out).rows.size(), 11u);
    const CHostResult table = RunWith({"--block", "160", path});
    ASSERT_EQ(table.exitCode, kExitSuccess) << table.err;
    std::stringstream lines(table.out);
    std::string line;
    int rows = 0;
    bool headerSeen = false;
    while (std::getline(lines, line))
    {
        if (line.rfind("Time (s)", 0) == 0)
            headerSeen = true;
        else if (headerSeen)
            ++rows;
    }
    EXPECT_TRUE(headerSeen) << table.out;
    EXPECT_EQ(rows, 31);
}

TEST_F(HostRun, DefaultSignalMovesAcrossTheImage)
{
    const CHostResult run = RunWith({"--csv"});
    ASSERT_EQ(run.exitCode, kExitSuccess) << run.err;
    const Csv csv = ParseCsv(run.out);
    ASSERT_FALSE(csv.rows.empty());
    EXPECT_NEAR(csv.rows.back()[kTime], 6.0, 0.05);

    double lowest = 0.0;
    double highest = 0.0;
    for (const std::vector<double>& row : csv.rows)
    {
        const double time = row[kTime];
        // The first second is centred and fully correlated; the statistics trail by one transfer.
        if (time > 0.1 && time < 1.0)
        {
            EXPECT_EQ(row[kPosition], 0.0) << time;
            EXPECT_NEAR(row[kCorrelation], 1.0, 1e-6) << time;
        }
        if (time < 5.0)
        {
            lowest = std::min(lowest, row[kMinPosition]);
            highest = std::max(highest, row[kMaxPosition]);
        }
    }
    // The sweep reaches both edges; the out-of-phase end fills the zones beyond them.
    EXPECT_LT(lowest, -0.9);
    EXPECT_GT(highest, 0.9);
    EXPECT_EQ(csv.rows.back()[kMinPosition], -1.5);
    EXPECT_EQ(csv.rows.back()[kMaxPosition], 1.5);
    EXPECT_LT(csv.rows.back()[kCorrelation], -0.5);
    EXPECT_EQ(RunWith({"--csv"}).out, run.out) << "the same output every run";
}

// The file is read in chunks whatever the block size: every block size gives the file's frames in
// order, whole, across the chunks' edges, then the end without an error.
TEST_F(HostRun, SoundFileGivesTheSameFramesInBlocksOfAnySize)
{
    constexpr int kFrames = 2 * 65536 + 3;
    auto sample = [](int i, int channel) { return static_cast<float>((i * 7 + channel * 3) % 1001) / 1001.0f - 0.5f; };
    for (const int channels : {1, 2})
    {
        const std::string path = WriteWav("frames" + std::to_string(channels) + ".wav", channels, kFrames,
                                          [&](int i, float& l, float& r) { l = sample(i, 0), r = sample(i, 1); });
        for (const int block : {1, 3, 4096, 65535, 65536, 65537, 300000})
        {
            SCOPED_TRACE(std::to_string(channels) + " channels, blocks of " + std::to_string(block));
            std::string error;
            const std::unique_ptr<CSoundFileSource> source = CSoundFileSource::Open(path, error);
            ASSERT_NE(source, nullptr) << error;
            std::vector<float> buffer(static_cast<size_t>(block) * static_cast<size_t>(channels));
            int position = 0;
            for (int read = source->Read(buffer.data(), block); read > 0; read = source->Read(buffer.data(), block))
            {
                ASSERT_LE(position + read, kFrames);
                for (int i = 0; i < read * channels; ++i)
                    ASSERT_EQ(buffer[static_cast<size_t>(i)], sample(position + i / channels, i % channels))
                        << "frame " << position + i / channels;
                position += read;
                if (position < kFrames)
                {
                    ASSERT_EQ(read, block) << "a short block before the end";
                }
            }
            EXPECT_EQ(position, kFrames);
            EXPECT_EQ(source->Read(buffer.data(), block), 0);
            EXPECT_STREQ(source->GetError(), "");
        }
    }
}

TEST_F(HostRun, RefusesWhatItCannotReadAndBadCommandLines)
{
    const std::string missing = (m_folder / "missing.wav").string();
    CHostResult run = RunWith({missing});
    EXPECT_EQ(run.exitCode, kExitFailure);
    EXPECT_NE(run.err.find("cannot read audio file '" + missing + "'"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");

    const std::string text = (m_folder / "notes.txt").string();
    std::ofstream(text) << "not audio\n";
    run = RunWith({text});
    EXPECT_EQ(run.exitCode, kExitFailure);
    EXPECT_NE(run.err.find(text), std::string::npos) << run.err;

    run = RunWith({m_folder.string()});
    EXPECT_EQ(run.exitCode, kExitFailure);
    EXPECT_NE(run.err.find("it is a folder"), std::string::npos) << run.err;

    const std::string wide = WriteWav("wide.wav", 3, 100, [](int i, float& l, float& r) { l = r = Tone(i); });
    run = RunWith({wide});
    EXPECT_EQ(run.exitCode, kExitFailure);
    EXPECT_NE(run.err.find("it has 3 channels"), std::string::npos) << run.err;

    // What only the bundle does is refused in this process.
    run = RunWith({"--cc", "1,7,127"});
    EXPECT_EQ(run.exitCode, kExitUsage);
    EXPECT_NE(run.err.find("--cc needs the bundle"), std::string::npos) << run.err;
    run = RunWith({"--validate"});
    EXPECT_EQ(run.exitCode, kExitUsage);
    EXPECT_NE(run.err.find("--validate checks a bundle"), std::string::npos) << run.err;

    run = RunWith({"--param", "Pan Law=9"});
    EXPECT_EQ(run.exitCode, kExitUsage);
    EXPECT_NE(run.err.find("P-Cosine (0), Cosine (1) or Linear (2)"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST_F(HostRun, HelpListsTheParametersWithRangesAndDefaults)
{
    const CHostResult run = RunWith({"--help"});
    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.err, "");
    for (const char* expected :
         {"--block N", "--refresh HZ", "--param NAME=VALUE", "--state-in FILE", "--state-out FILE", "--csv",
          "--bundle DIR", "--direct", "--cc CH,CTL,VALUE[@SECONDS]", "--validate", "--seed N",
          "Bypass               Off (0) or On (1)", "Precision", "0 to 200 %", "100 %", "Position Amount #3",
          "P-Cosine (0), Cosine (1) or Linear (2)", "Correlation", "Exit status",
          // What the outputs mean: the position scale and beyond it, the held extremes, the
          // transforms, the correlation scale, and the lag of the statistics.
          "from -1.5 to 1.5, 1 being 100%", "beyond 100%, up to 150%, lies sound whose channels are out of",
          "the extremes of the image, held", "after their transform", "-1 to 1, no unit",
          "describe the audio up to the previous refresh", "A last row always stands at the end of the audio"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected;
}

namespace
{
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Every row reads centred, Correlation 1: what the analyser reads before any sound.
void ExpectStartingOutputsInEveryRow(const Csv& csv)
{
    for (const std::vector<double>& row : csv.rows)
    {
        for (int column = kPosition; column < kCorrelation; ++column)
            ASSERT_EQ(row[static_cast<size_t>(column)], 0.0) << "column " << column << " at " << row[kTime];
        ASSERT_EQ(row[kCorrelation], 1.0) << row[kTime];
    }
}
} // namespace

// The master bypass comes first among the parameters: with it on the analyser hears only silence, so
// every position stays centred and the (silent) channels read as fully correlated.
TEST_F(HostRun, BypassedAnalyserHearsSilence)
{
    const CHostResult run = RunWith({"--csv", "--param", "bypass=On"});
    ASSERT_EQ(run.exitCode, kExitSuccess) << run.err;
    const Csv csv = ParseCsv(run.out);
    ASSERT_GT(csv.rows.size(), 100u);
    ExpectStartingOutputsInEveryRow(csv);
    EXPECT_EQ(RunWith({"--csv", "--param", "Bypass=0"}).out, RunWith({"--csv"}).out);
}

// A state written after a run holds every setting of that run: read into the next run it gives the
// same outputs and the same state again, and options given beside it still win.
TEST_F(HostRun, StateWrittenAfterARunIsReadBackWhole)
{
    const std::string first = (m_folder / "first.preset").string();
    const std::string second = (m_folder / "second.preset").string();
    const CHostResult original = RunWith({"--csv", "--param", "Precision=150", "--param", "Pan Law=Linear",
                                          "--param", "Gain=-6", "--state-out", first});
    ASSERT_EQ(original.exitCode, kExitSuccess) << original.err;
    const std::string written = ReadFile(first);
    for (const char* item : {"<Preset>", "<version>2</version>", "<bypass>0</bypass>", "<param0>150</param0>",
                             "<param6>-6</param6>", "<param18>2</param18>", "<MIDIInputDefault>1</MIDIInputDefault>"})
        EXPECT_NE(written.find(item), std::string::npos) << item << " in\n" << written;

    const CHostResult restored = RunWith({"--csv", "--state-in", first, "--state-out", second});
    ASSERT_EQ(restored.exitCode, kExitSuccess) << restored.err;
    EXPECT_EQ(restored.out, original.out);
    EXPECT_EQ(ReadFile(second), written);

    const CHostResult overridden = RunWith({"--csv", "--state-in", first, "--param", "Precision=100"});
    ASSERT_EQ(overridden.exitCode, kExitSuccess) << overridden.err;
    EXPECT_EQ(overridden.out, RunWith({"--csv", "--param", "Pan Law=Linear", "--param", "Gain=-6"}).out);
}

// A state that cannot be read, or is not a sound state of this plug-in, ends the run before it starts
// with status 1 and a message naming the file; no state is written then.
TEST_F(HostRun, RefusedStateEndsTheRunWithAMessage)
{
    struct SStateCase
    {
        const char* name;
        // Null: no file at all.
        const char* text;
        const char* message;
    };
    const SStateCase cases[] = {
        {"missing.preset", nullptr, "cannot read the state"},
        {"notes.preset", "not a document\n", "is damaged: it holds no whole XML document"},
        {"global.pref", "<GlobalSettings><version>3</version></GlobalSettings>",
         "is damaged: its root element is not <Preset>"},
        {"empty.preset", "<Preset/>", "is damaged: it holds none of the items of a plug-in state"},
        {"damaged.preset", "<Preset><version>2</version><bypass>on</bypass></Preset>",
         "is damaged: the item 'bypass' is not a number"},
    };
    const std::string out = (m_folder / "out.preset").string();
    for (const SStateCase& c : cases)
    {
        const std::string path = (m_folder / c.name).string();
        if (c.text != nullptr)
            std::ofstream(path) << c.text;
        const CHostResult run = RunWith({"--csv", "--state-in", path, "--state-out", out});
        EXPECT_EQ(run.exitCode, kExitFailure) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find("'" + path + "'"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
    }

    const std::string unwritable = (m_folder / "no-such-folder" / "state.preset").string();
    const CHostResult run = RunWith({"--csv", "--state-out", unwritable});
    EXPECT_EQ(run.exitCode, kExitFailure);
    EXPECT_NE(run.err.find("cannot write the state to '" + unwritable + "'"), std::string::npos) << run.err;
}

// The heading tells the rate the rows actually come at: rows come at block ends only, so a block
// longer than the period, or one that does not divide it, slows them. The CSV's rows keep that pace.
TEST_F(HostRun, HeadingGivesTheRowRateReachedAtTheBlockSize)
{
    const struct
    {
        const char* block;
        const char* refresh;
        int blocksPerRow;
        const char* heading;
    } cases[] = {
        {"160", "30", 10, "outputs read at 30 Hz: every 10 blocks, 30 rows/s reached"},
        {"500", "30", 4, "every 4 blocks, 24 rows/s reached"},
        {"4096", "30", 1, "every 1 block, 11.72 rows/s reached"},
        {"1", "100", 480, "every 480 blocks, 100 rows/s reached"},
    };
    const std::string path = WriteWav("tone.wav", 2, kRate / 2, [](int i, float& l, float& r) { l = r = Tone(i); });
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.block);
        const CHostResult table = RunWith({"--block", c.block, "--refresh", c.refresh, path});
        ASSERT_EQ(table.exitCode, kExitSuccess) << table.err;
        EXPECT_NE(table.out.find(c.heading), std::string::npos) << table.out.substr(0, 300);
        const Csv csv = ParseCsv(RunWith({"--csv", "--block", c.block, "--refresh", c.refresh, path}).out);
        ASSERT_GE(csv.rows.size(), 2u);
        const double spacing = c.blocksPerRow * std::stod(c.block) / kRate;
        for (size_t i = 1; i + 1 < csv.rows.size(); ++i)
            ASSERT_NEAR(csv.rows[i][kTime] - csv.rows[i - 1][kTime], spacing, 1e-6) << "row " << i;
        EXPECT_EQ(csv.rows.back()[kTime], 0.5) << "the last row at the end of the audio";
    }
}

// A file cut short after its header was written is analysed as far as it goes, and the run says how
// far that was and that the file is short; a whole file draws no such warning.
TEST_F(HostRun, FileCutShortIsReportedWithWhatWasRead)
{
    const std::string path = WriteWav("cut.wav", 2, kRate, [](int i, float& l, float& r) { l = r = Tone(i); });
    // The header and 1000 whole float frames, plus a stray byte.
    const uintmax_t size = std::filesystem::file_size(path);
    std::filesystem::resize_file(path, size - 8u * (kRate - 1000) + 3);
    const CHostResult run = RunWith({"--csv", path});
    EXPECT_EQ(run.exitCode, kExitSuccess) << run.err;
    EXPECT_NE(run.err.find("warning: '" + path + "' is cut short: its header announces 384000 bytes of audio"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("analysed the "), std::string::npos) << run.err;
    const Csv csv = ParseCsv(run.out);
    ASSERT_FALSE(csv.rows.empty());
    const double end = csv.rows.back()[kTime];
    EXPECT_NE(run.err.find(std::to_string(static_cast<int>(std::lround(end * kRate))) + " frames"),
              std::string::npos)
        << run.err;
    EXPECT_LT(end, 0.03);

    const std::string whole = WriteWav("whole.wav", 2, 4800, [](int i, float& l, float& r) { l = r = Tone(i); });
    EXPECT_EQ(RunWith({"--csv", whole}).err, "");
}

namespace
{
// Audio that fails after some frames, as a damaged file read part way does.
class CFailingSource final : public IAudioSource
{
public:
    explicit CFailingSource(int goodFrames) : m_left(goodFrames) {}
    [[nodiscard]] double GetSampleRate() const override { return kRate; }
    [[nodiscard]] int GetChannelCount() const override { return 2; }
    [[nodiscard]] int64_t GetFrameCount() const override { return kRate; }
    int Read(float* interleaved, int frames) override
    {
        const int take = std::min(frames, m_left);
        std::fill(interleaved, interleaved + 2 * take, 0.25f);
        m_left -= take;
        if (take < frames)
            m_error = "cannot read audio file 'damaged.wav': Unspecified internal error.";
        return take;
    }
    [[nodiscard]] const char* GetError() const override { return m_error.c_str(); }

private:
    int m_left;
    std::string m_error;
};
} // namespace

// Audio that cannot be read to its end ends the run with status 1 and says how much was analysed;
// the rows up to there stand, the last at the point the reading stopped.
TEST_F(HostRun, ReadErrorSaysHowMuchWasAnalysed)
{
    CHostOptions options;
    options.direct = true;
    options.csv = true;
    CDirectAnalyser analyser(50.0);
    CFailingSource source(1000);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunAnalysis(analyser, source, options, out, err), kExitFailure);
    EXPECT_NE(err.str().find("cannot read audio file 'damaged.wav': Unspecified internal error.; the rows above "
                             "cover the 1000 frames (0.021 s) read before"),
              std::string::npos)
        << err.str();
    const Csv csv = ParseCsv(out.str());
    ASSERT_FALSE(csv.rows.empty());
    EXPECT_NEAR(csv.rows.back()[kTime], 1000.0 / kRate, 1e-6);
}

namespace
{
// The whole program as a user starts it, through the bundle unless told otherwise.
CHostResult RunProgram(std::vector<std::string> args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunHostProgram(std::move(args), out, err);
    return {exitCode, out.str(), err.str()};
}

struct STruthCase
{
    std::vector<std::string> args;
    int exitCode;
    // What stderr says; empty: nothing.
    std::string message;
    // Empty: no output at all; else what stdout holds.
    std::string output;
};
} // namespace

// What a user is told: a usage error where the command line contradicts itself, a warning where the
// run goes on but does not do all it was asked, the cause in the host's own words. Paths "@/name"
// stand in the test's folder.
TEST_F(HostRun, EveryCommandLineGetsTheMessageItDeserves)
{
    const std::string folder = m_folder.string();
    WriteWav("short.wav", 2, kRate / 10, [](int i, float& l, float& r) { l = Tone(i), r = 0.5f * l; });
    WriteWav("empty.wav", 2, 0, [](int, float&, float&) {});
    WriteWav("nan.wav", 2, 4800, [](int, float& l, float& r) { l = r = std::nanf(""); });
    WriteWav("second.wav", 2, kRate, [](int i, float& l, float& r) { l = r = Tone(i); });
    ASSERT_EQ(mkfifo((m_folder / "pipe").c_str(), 0600), 0);
    const STruthCase cases[] = {
        {{"--blok", "64"}, kExitUsage, "unknown option '--blok'; did you mean '--block'?", ""},
        {{"--state_out=x"}, kExitUsage, "did you mean '--state-out'?", ""},
        {{"--frobnicate"}, kExitUsage, "unknown option '--frobnicate'\nTry 'velmora-host --help'.\n", ""},
        {{"--validate", "@/short.wav"}, kExitUsage, "--validate checks the bundle with audio of its own; it reads no audio file, not '@/short.wav'", ""},
        {{"--seed", "7", "@/short.wav"}, kExitUsage, "--seed sets the validator's random seed; it needs --validate", ""},
        {{"--window", "--csv", "--no-window"}, kExitUsage, "--window and --no-window contradict each other", ""},
        {{"@/missing.wav"}, kExitFailure, "velmora-host: cannot read audio file '@/missing.wav': there is no such file\n", ""},
        // A missing state is said in the same words, on both roads.
        {{"--state-in", "@/missing.state", "@/short.wav"}, kExitFailure,
         "velmora-host: cannot read the state '@/missing.state': there is no such file\n", ""},
        {{"--direct", "--state-in", "@/missing.state", "@/short.wav"}, kExitFailure,
         "velmora-host: cannot read the state '@/missing.state': there is no such file\n", ""},
        {{"@/"}, kExitFailure, "it is a folder", ""},
        // Before any sound the outputs read as the analyser starts them, centred with Correlation 1, as
        // --help says: a file without frames too, on both roads.
        {{"--csv", "@/empty.wav"}, kExitSuccess,
         "velmora-host: warning: '@/empty.wav' holds no audio frames; the one row shows the outputs before any audio\n",
         "Time,Position,Min Position,Max Position,Trans. Pos,Trans. Min Pos,Trans. Max Pos,Correlation\n"
         "0.000000,0,0,0,0,0,0,1\n"},
        {{"--csv", "--direct", "@/empty.wav"}, kExitSuccess, "holds no audio frames", "0.000000,0,0,0,0,0,0,1\n"},
        {{"--help"}, kExitSuccess, "", "before any sound (and for a file without frames) the outputs read\n"
                                       "                  centred, Correlation 1"},
        // A misspelt parameter gets the nearest names, on both roads, and where to read them all.
        {{"--param", "Precison=100", "@/short.wav"}, kExitUsage,
         "velmora-host: the instance has no input control named 'Precison'; did you mean 'Precision'?\n"
         "Try 'velmora-host --help'.\n", ""},
        {{"--direct", "--param", "Precison=100", "@/short.wav"}, kExitUsage,
         "velmora-host: unknown parameter 'Precison'; did you mean 'Precision'?\nTry 'velmora-host --help'.\n", ""},
        // A name that three parameters share says which there are, and sets none, on both roads; so does
        // a number past them.
        {{"--csv", "--param", "Position Amount=50", "@/short.wav"}, kExitUsage,
         "velmora-host: 'Position Amount' names 3 parameters, 'Position Amount #1' to 'Position Amount #3': add the "
         "number of the one you mean\nTry 'velmora-host --help'.\n", ""},
        {{"--csv", "--direct", "--param", "Position Amount=50", "@/short.wav"}, kExitUsage,
         "velmora-host: 'Position Amount' names 3 parameters, 'Position Amount #1' to 'Position Amount #3': add the "
         "number of the one you mean\nTry 'velmora-host --help'.\n", ""},
        {{"--csv", "--param", "Position Amount #4=50", "@/short.wav"}, kExitUsage,
         "there is no 'Position Amount #4': 'Position Amount #1' to 'Position Amount #3' have that name", ""},
        // The words the editor, the manual and the help show are taken: a switch's states, a value with its
        // unit; a value name cut short gets the one it may be.
        {{"--csv", "--param", "Position Reverse #1=On", "--param", "Gain=+6.0 dB", "--param", "Precision=150%",
          "@/short.wav"}, kExitSuccess, "", "0.100000,"},
        {{"--csv", "--direct", "--param", "Position Reverse #1=On", "--param", "Gain=+6.0 dB", "@/short.wav"},
         kExitSuccess, "", "0.100000,"},
        {{"--csv", "--param", "Pan Law=Lin", "@/short.wav"}, kExitUsage,
         "velmora-host: 'Lin' is not a value of Pan Law: it takes P-Cosine, Cosine, Linear; did you mean "
         "'Linear'?\nTry 'velmora-host --help'.\n", ""},
        {{"--csv", "--direct", "--param", "Pan Law=Lin", "@/short.wav"}, kExitUsage, "did you mean 'Linear'?", ""},
        // A missing bundle folder is said in the words of every other missing file; a name ending as a
        // preset or an XML file is a file, missing or not.
        {{"--bundle", "@/no-such-bundle"}, kExitFailure,
         "velmora-host: cannot open the plug-in bundle '@/no-such-bundle': there is no such file\n", ""},
        {{"--bundle", "@/short.wav"}, kExitFailure, "'@/short.wav': it is not a folder", ""},
        {{"--csv", "--preset", "@/nosuch.xml", "@/short.wav"}, kExitFailure,
         "velmora-host: the preset '@/nosuch.xml' was refused: Could not load preset file. Invalid preset file. "
         "@/nosuch.xml: there is no such file.\n", ""},
        // The editor's options need what they change.
        {{"--hold", "@/short.wav"}, kExitUsage,
         "--hold keeps the editor's window open after the audio; it needs --window", ""},
        {{"--direct", "--preset", "Default"}, kExitUsage,
         "--preset is applied through the bundle's editor; it cannot run with --direct", ""},
        {{"--validate", "--skin", "@/skin.xml"}, kExitUsage,
         "--skin sets up an analysis; it cannot run with --validate", ""},
        {{"--skin-param", "page"}, kExitUsage, "--skin-param takes ID=VALUE: the id of a parameter of the skin and a "
                                                "number; not 'page'", ""},
        {{"--skin-param=page=next"}, kExitUsage, "not 'page=next'", ""},
        {{"--csv", "@/nan.wav"}, kExitSuccess,
         "warning: '@/nan.wav' holds 9600 samples that are no number (NaN or infinite); the analyser cannot place "
         "them", "0.100000,"},
        {{"--csv", "--cc", "1,7,100@0.05", "--cc", "2,1,0@99", "--cc", "1,7,0@0.1", "@/short.wav"}, kExitSuccess,
         "velmora-host: warning: not sent, timed at or after the end of the audio (0.100 s): --cc 1,7,0@0.1, "
         "--cc 2,1,0@99\n", "0.100000,"},
        {{"--csv", "--state-out", "@/no-such-folder/state", "@/short.wav"}, kExitFailure,
         "cannot write the state to '@/no-such-folder/state': there is no folder '@/no-such-folder'", ""},
        {{"--csv", "--direct", "--state-out", "@/", "@/short.wav"}, kExitFailure, "it is a folder", ""},
        // A folder that makes no files whatever its modes let root do: found out before the audio, with
        // the reason, on both roads.
        {{"--csv", "--state-out", "/proc/x.state", "@/short.wav"}, kExitFailure,
         "velmora-host: cannot write the state to '/proc/x.state': ", ""},
        {{"--csv", "--direct", "--state-out", "/proc/x.state", "@/short.wav"}, kExitFailure,
         "velmora-host: cannot write the state to '/proc/x.state': ", ""},
        // A state saved into a pipe would wait for a reader after the whole run: refused before it, on both roads.
        {{"--csv", "--state-out", "@/pipe", "@/short.wav"}, kExitFailure,
         "cannot write the state to '@/pipe': it is not a regular file", ""},
        {{"--csv", "--direct", "--state-out", "@/pipe", "@/short.wav"}, kExitFailure,
         "cannot write the state to '@/pipe': it is not a regular file", ""},
        {{"--direct", "--block", "48000", "--refresh", "1", "@/second.wav"}, kExitSuccess, "",
         "every 1 block, 1 row/s reached"},
        {{"--help"}, kExitSuccess, "", "Set with --param it holds from the first block"},
    };
    auto place = [&folder](std::string text) {
        for (size_t at = text.find("@/"); at != std::string::npos; at = text.find("@/", at))
            text.replace(at, 1, folder);
        return text;
    };
    for (const STruthCase& c : cases)
    {
        std::vector<std::string> args;
        for (const std::string& arg : c.args)
            args.push_back(place(arg));
        SCOPED_TRACE(::testing::PrintToString(args));
        const CHostResult run = RunProgram(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.message.empty())
            EXPECT_EQ(run.err, "");
        else
            EXPECT_NE(run.err.find(place(c.message)), std::string::npos) << run.err;
        if (c.output.empty())
            EXPECT_EQ(run.out, "");
        else
            EXPECT_NE(run.out.find(c.output), std::string::npos) << run.out.substr(0, 400);
        // The user meets the program's words, never the platform's or the library's.
        for (const char* inner : {"AppKit", "Headless", "System error", "Gtk"})
        {
            EXPECT_EQ(run.err.find(inner), std::string::npos) << run.err;
            EXPECT_EQ(run.out.find(inner), std::string::npos) << inner;
        }
    }
}

// Set before the audio starts, the master bypass holds from the first block, through the bundle as in
// this process: the rows never show the audio.
TEST_F(HostRun, BypassHoldsTheStartingOutputsFromTheFirstBlock)
{
    const std::string path = WriteWav("left.wav", 2, kRate / 2, [](int i, float& l, float& r) { l = Tone(i), r = 0.0f; });
    for (const bool direct : {false, true})
    {
        SCOPED_TRACE(direct ? "in this process" : "through the bundle");
        std::vector<std::string> args = {"--csv", "--param", "Bypass=On", path};
        if (direct)
            args.insert(args.begin(), "--direct");
        const CHostResult run = RunProgram(args);
        ASSERT_EQ(run.exitCode, kExitSuccess) << run.err;
        const Csv csv = ParseCsv(run.out);
        ASSERT_EQ(csv.rows.size(), 13u);
        ExpectStartingOutputsInEveryRow(csv);
    }
}

// A pan law set before the audio starts, by --param, a factory preset or a state saved at it, is the
// one the first block is analysed with, through the bundle as in this process: every row with sound
// places the tone, 0.3 times as loud on the right, where that law places it, its extremes included
// (a first block analysed under the default law would hold an extreme there for the whole file).
TEST_F(HostRun, APanLawSetBeforeTheAudioHoldsFromTheFirstBlock)
{
    const std::string path =
        WriteWav("tone.wav", 2, kRate / 2, [](int i, float& l, float& r) { l = Tone(i), r = 0.3f * l; });
    const std::string bundleState = (m_folder / "bundle.state").string();
    const std::string directState = (m_folder / "direct.state").string();
    ASSERT_EQ(RunProgram({"--param", "Pan Law=Linear", "--state-out", bundleState, path}).exitCode, kExitSuccess);
    ASSERT_EQ(RunProgram({"--direct", "--param", "Pan Law=Linear", "--state-out", directState, path}).exitCode,
              kExitSuccess);
    struct SLawCase
    {
        std::vector<std::string> args;
        double position;
    };
    const SLawCase cases[] = {
        {{"--param", "Pan Law=Linear"}, -0.534},
        {{"--direct", "--param", "Pan Law=Linear"}, -0.534},
        {{"--param", "Pan Law=Cosine"}, -0.636},
        {{"--direct", "--param", "Pan Law=Cosine"}, -0.636},
        {{"--preset", "Linear Pan Law"}, -0.534},
        {{"--state-in", bundleState}, -0.534},
        {{"--direct", "--state-in", directState}, -0.534},
    };
    for (const SLawCase& c : cases)
    {
        std::vector<std::string> args = c.args;
        SCOPED_TRACE(::testing::PrintToString(args));
        args.insert(args.end(), {"--csv", path});
        const CHostResult run = RunProgram(args);
        ASSERT_EQ(run.exitCode, kExitSuccess) << run.err;
        const Csv csv = ParseCsv(run.out);
        int withSound = 0;
        for (const std::vector<double>& row : csv.rows)
        {
            if (row[kPosition] == 0.0)
                continue;
            ++withSound;
            for (const int column : {kPosition, kMinPosition, kMaxPosition})
                ASSERT_NEAR(row[static_cast<size_t>(column)], c.position, 1e-3)
                    << "column " << column << " at " << row[kTime];
        }
        EXPECT_EQ(withSound, static_cast<int>(csv.rows.size()) - 1) << "only the first row reads before the sound";
    }
}

// A reading that rounds to zero from below shows no sign in the table; the CSV keeps the number.
TEST(OutputPrinter, TableShowsNoNegativeZero)
{
    std::ostringstream out;
    COutputPrinter printer(out, COutputPrinter::EFormat::kTable, {"A", "B", "C", "D", "E"});
    printer.WriteRow(1.0, {{-0.001f, "-0.00"}, {-0.0f, "-0"}, {-0.5f, "-0.50"}, {-0.001f, "-0.00 dB"}, {-1.0f, "100% L"}});
    EXPECT_EQ(out.str(), "   1.000     0.00        0    -0.50  0.00 dB   100% L\n");
}

namespace
{
// The loaded libraries of a window system or of EGL, by file name.
std::string WindowLibrariesLoaded()
{
    std::string names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            for (const char* library : {"/libgtk-", "/libgdk-", "/libEGL"})
                if (name.find(library) != std::string::npos)
                    *static_cast<std::string*>(data) += name + " ";
            return 0;
        },
        &names);
    return names;
}
} // namespace

// A run without a window loads no GTK, GDK or EGL: the window back end and the OpenGL layer are
// modules the platform loads on first use. In a fresh process (a death test's child), so that
// nothing another test did counts; loading the window module then shows the check sees them.
TEST_F(HostRun, PlainRunLoadsNoWindowSystem)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = WriteWav("short.wav", 2, kRate / 10, [](int i, float& l, float& r) { l = Tone(i), r = l; });
    EXPECT_EXIT(
        {
            const CHostResult run = RunProgram({"--csv", path});
            const std::string loaded = WindowLibrariesLoaded();
            std::string reason;
            const bool found =
                Platform::Runtime::FindPlatformModuleEntry("gtk", "OrvakCreateGtkBackend", reason) != nullptr;
            const bool seen = WindowLibrariesLoaded().find("/libgtk-3") != std::string::npos;
            std::fprintf(stderr, "run %d, loaded [%s], module %d %s, seen %d\n", run.exitCode, loaded.c_str(), found,
                         reason.c_str(), seen);
            std::exit(run.exitCode == 0 && loaded.empty() && found && seen ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "run 0, loaded \\[\\], module 1 , seen 1");
}

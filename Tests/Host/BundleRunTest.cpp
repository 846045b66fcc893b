// The host's run through the product's bundle, as a host drives it, against its run through the
// plug-in's internals in the host's own process.

#include "Audio/DSP/AllocationCounter.h"
#include "Host/CBundleAnalyser.h"
#include "Host/CDirectAnalyser.h"
#include "Host/CPlugInBundle.h"
#include "Host/HostProcess.h"
#include "Host/HostRun.h"
#include "Host/HostStateFile.h"
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"
#include "Orvak/Audio/Plugin/IAudioPluginDataPath.h"
#include "Orvak/System/GetPreferencesFolder.h"
#include "PlugInLibrary/ControlValues.h"
#include "PluginsFilters/LumetraProDescription.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

using namespace Host;

namespace
{
// The header of a chunk's record, ahead of its text.
constexpr size_t kChunkHeaderBytes = 56;

struct CRun
{
    int exitCode;
    std::string out;
    std::string err;
};

CRun RunHostWith(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunHost(args, out, err);
    return {exitCode, out.str(), err.str()};
}

std::vector<std::vector<std::string>> Rows(const std::string& csv)
{
    std::vector<std::vector<std::string>> rows;
    std::stringstream lines(csv);
    std::string line;
    while (std::getline(lines, line))
    {
        std::vector<std::string> fields;
        std::stringstream items(line);
        std::string field;
        while (std::getline(items, field, ','))
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

// The rows of one command line run in this process (--direct) and through the product's bundle, both
// ending well, as many rows each.
struct SRoadRows
{
    std::vector<std::vector<std::string>> direct;
    std::vector<std::vector<std::string>> bundle;
};

void RunOnBothRoads(const std::vector<std::string>& args, SRoadRows& rows)
{
    std::vector<std::string> directArgs = args;
    directArgs.insert(directArgs.begin(), "--direct");
    std::vector<std::string> bundleArgs = args;
    bundleArgs.insert(bundleArgs.begin(), {"--bundle", ORVAK_TEST_PRODUCT_BUNDLE});
    const CRun direct = RunHostWith(directArgs);
    const CRun bundle = RunHostWith(bundleArgs);
    ASSERT_EQ(direct.exitCode, kExitSuccess) << direct.err;
    ASSERT_EQ(bundle.exitCode, kExitSuccess) << bundle.err;
    rows.direct = Rows(direct.out);
    rows.bundle = Rows(bundle.out);
    ASSERT_EQ(rows.bundle.size(), rows.direct.size());
}

class BundleRun : public ::testing::Test
{
protected:
    // A short stereo file: a tone that moves from the left, through the centre, to out of phase.
    std::string WriteSmallFile()
    {
        const std::string path = (m_folder / "small.wav").string();
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
        const int frames = 44100 * 3 / 4;
        std::vector<float> samples(static_cast<size_t>(frames) * 2);
        for (int i = 0; i < frames; ++i)
        {
            const float tone = 0.4f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 330.0 * i / 44100.0));
            const float along = static_cast<float>(i) / static_cast<float>(frames);
            samples[static_cast<size_t>(2 * i)] = tone;
            samples[static_cast<size_t>(2 * i + 1)] = tone * (2.0f * along - 1.0f);
        }
        if (file != nullptr)
        {
            sf_writef_float(file, samples.data(), frames);
            sf_close(file);
        }
        return path;
    }

    OrvakTest::CTemporaryFolder m_temporary{"velmora-run"};
    const std::filesystem::path m_folder{m_temporary.Path()};
};
} // namespace

// Per row, each output control carries the very value the analyser computed in this process, as its
// control value; the CSV is the same text wherever a control value can carry the float (values very
// close to 0 fall between two control values' floats: there the text may differ in its last digits).
TEST_F(BundleRun, OutputControlsCarryTheAnalysersValues)
{
    const auto& outputs = PluginsFilters::GetLumetraProOutputParamsInfo();
    for (const std::string& file : {std::string(), WriteSmallFile()})
    {
        for (const char* block : {"512", "333"})
        {
            SCOPED_TRACE((file.empty() ? "the generated signal" : file) + ", blocks of " + block);
            std::vector<std::string> args = {"--csv", "--block", block, "--param", "Precision=200", "--param",
                                             "Pan Law=Linear"};
            if (!file.empty())
                args.push_back(file);
            SRoadRows rows;
            ASSERT_NO_FATAL_FAILURE(RunOnBothRoads(args, rows));
            const auto& directRows = rows.direct;
            const auto& bundleRows = rows.bundle;
            ASSERT_GT(directRows.size(), 10u);
            EXPECT_EQ(bundleRows[0], directRows[0]) << "the header";
            int differing = 0;
            for (size_t row = 1; row < directRows.size(); ++row)
            {
                ASSERT_EQ(bundleRows[row].size(), directRows[row].size());
                ASSERT_EQ(bundleRows[row][0], directRows[row][0]) << "the time of row " << row;
                for (size_t column = 1; column < directRows[row].size(); ++column)
                {
                    const auto& info = outputs.GetItem(static_cast<int>(column - 1));
                    const float computed = std::strtof(directRows[row][column].c_str(), nullptr);
                    const float carried = std::strtof(bundleRows[row][column].c_str(), nullptr);
                    const int32_t expected = RealToControlValue(computed, info.GetMin(), info.GetMax());
                    ASSERT_EQ(RealToControlValue(carried, info.GetMin(), info.GetMax()), expected)
                        << "row " << row << ", column " << column;
                    if (ControlValueToFloat(expected, info.GetMin(), info.GetMax()) == computed)
                        ASSERT_EQ(bundleRows[row][column], directRows[row][column]) << "row " << row;
                    else
                        ++differing;
                }
            }
            EXPECT_LT(differing, 20);
        }
    }
}

// A transform may carry a position past the outputs' range (-1.5 to 1.5); a host reads the outputs
// through controls that span that range, so both roads read the range's end there, the same text.
TEST_F(BundleRun, TransformsPastTheRangeReadItsEndOnBothRoads)
{
    const std::string path = (m_folder / "left.wav").string();
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<float> samples(24000 * 2, 0.0f);
    for (size_t i = 0; i < samples.size(); i += 2)
        samples[i] = 0.5f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
    sf_writef_float(file, samples.data(), 24000);
    sf_close(file);

    SRoadRows rows;
    ASSERT_NO_FATAL_FAILURE(RunOnBothRoads(
        {"--csv", "--param", "Position Offset #1=100", "--param", "Position Offset #2=-100", path}, rows));
    const auto& directRows = rows.direct;
    const auto& bundleRows = rows.bundle;
    ASSERT_GT(directRows.size(), 3u);
    for (size_t row = 1; row < directRows.size(); ++row)
    {
        for (const auto& [column, end] : {std::pair<size_t, const char*>{4, "1.5"}, {5, "-1.5"}})
        {
            ASSERT_EQ(directRows[row].at(column), end) << "row " << row << " in this process";
            ASSERT_EQ(bundleRows[row].at(column), end) << "row " << row << " through the bundle";
        }
    }
}

// The state the host writes after a run holds every chunk of the instance: read into the next run
// it gives the same outputs and the same file again. A file cut short, or one whose chunk the
// instance refuses, ends the run before it starts, names the file, and leaves the instance as it was.
TEST_F(BundleRun, StateRoundTripsThroughTheChunks)
{
    const std::string first = (m_folder / "first.state").string();
    const std::string second = (m_folder / "second.state").string();
    const std::string bundle = ORVAK_TEST_PRODUCT_BUNDLE;
    const CRun original = RunHostWith({"--bundle", bundle, "--csv", "--param", "Precision=150", "--param",
                                       "Pan Law=Cosine", "--param", "Gain=-6", "--state-out", first});
    ASSERT_EQ(original.exitCode, kExitSuccess) << original.err;
    const CRun restored = RunHostWith({"--bundle", bundle, "--csv", "--state-in", first, "--state-out", second});
    ASSERT_EQ(restored.exitCode, kExitSuccess) << restored.err;
    EXPECT_EQ(restored.out, original.out);
    std::ifstream a(first, std::ios::binary), b(second, std::ios::binary);
    const std::string firstBytes((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
    const std::string secondBytes((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
    EXPECT_EQ(firstBytes, secondBytes);
    EXPECT_NE(firstBytes.find("<param0>150</param0>"), std::string::npos) << "the state document inside";

    // Cut short, and a chunk of another maker: the first 56-byte chunk header's maker word changed.
    const std::string cut = (m_folder / "cut.state").string();
    std::ofstream(cut, std::ios::binary) << firstBytes.substr(0, firstBytes.size() - 10);
    std::string foreignBytes = firstBytes;
    // Magic 8, count 4, then the first chunk's id 4 and size 4: its record starts at 20; the maker
    // word at 8 within it.
    foreignBytes[20 + 8] ^= 0x55;
    const std::string foreign = (m_folder / "foreign.state").string();
    std::ofstream(foreign, std::ios::binary) << foreignBytes;
    const std::string notTaken = "is damaged: the instance does not take what its chunk 'elck' holds";
    for (const auto& [path, message] :
         {std::pair<std::string, std::string>{cut, "is cut short or damaged"}, {foreign, notTaken}})
    {
        const CRun refused = RunHostWith({"--bundle", bundle, "--csv", "--state-in", path});
        EXPECT_EQ(refused.exitCode, kExitFailure);
        EXPECT_NE(refused.err.find("'" + path + "'"), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find(message), std::string::npos) << refused.err;
        EXPECT_EQ(refused.out, "");
    }

    std::string error;
    const std::unique_ptr<CBundleAnalyser> analyser = CBundleAnalyser::Open(bundle, 48000.0, error);
    ASSERT_NE(analyser, nullptr) << error;
    std::vector<CBundleInstance::SChunk> before, after;
    ASSERT_TRUE(analyser->GetInstance().GetChunks(before, error)) << error;
    EXPECT_FALSE(analyser->ReadState(foreign, error));
    ASSERT_TRUE(analyser->GetInstance().GetChunks(after, error)) << error;
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i].bytes, before[i].bytes) << "chunk " << i;
}

// Parameters resolve through the instance's controls: names in any case, "#k" for shared names,
// value texts of discrete controls, numbers within a continuous control's range.
TEST_F(BundleRun, ParametersResolveThroughTheControls)
{
    std::string error;
    const std::unique_ptr<CBundleAnalyser> analyser =
        CBundleAnalyser::Open(ORVAK_TEST_PRODUCT_BUNDLE, 48000.0, error);
    ASSERT_NE(analyser, nullptr) << error;
    const struct
    {
        const char* text;
        const char* control; // empty: refused
        int32_t value;
        const char* message;
    } cases[] = {
        {"Precision=200", "Precision", INT32_MAX, ""},
        {"precision = 0", "Precision", INT32_MIN, ""},
        {"Precision=100", "Precision", RealToControlValue(100, 0, 200), ""},
        {"Gain=-6", "Gain", RealToControlValue(-6, -12, 12), ""},
        {"Pan Law=Linear", "Pan Law", INT32_MAX, ""},
        {"pan law=cosine", "Pan Law", RealToControlValue(1, 0, 2), ""},
        {"Pan Law=0", "Pan Law", INT32_MIN, ""},
        {"Bypass=On", "Bypass", INT32_MAX, ""},
        {"Position Amount #3=400", "Position Amount ", INT32_MAX, ""},
        // A switch or a button whose texts are its numbers takes the words the editor and the manual give.
        {"Position Reverse #1=On", "Position Reverse", INT32_MAX, ""},
        {"position reverse #3=off", "Position Reverse", INT32_MIN, ""},
        {"Reset Peak=on", "Reset Peak", INT32_MAX, ""},
        {"Position Reverse #2=1", "Position Reverse", INT32_MAX, ""},
        // A value with the unit the help and the editor print after it.
        {"Gain=+6.0 dB", "Gain", RealToControlValue(6, -12, 12), ""},
        {"Precision=200%", "Precision", INT32_MAX, ""},
        {"Precision = 0 %", "Precision", INT32_MIN, ""},
        {"Gain=6 Hz", "", 0, "Gain takes a number from -12 to 12 dB, not '6 Hz'"},
        {"Position Reverse #1=Yes", "", 0, "'Yes' is not a value of Position Reverse #1: it takes Off, On"},
        {"Pan Law=Lin", "", 0, "it takes P-Cosine, Cosine, Linear; did you mean 'Linear'?"},
        {"Precision=201", "", 0, "Precision takes a number from 0 to 200 %, not '201'"},
        {"Pan Law=Stereo", "", 0, "'Stereo' is not a value of Pan Law: it takes P-Cosine, Cosine, Linear"},
        {"Loudness=1", "", 0, "no input control named 'Loudness'"},
        {"Precison=100", "", 0, "no input control named 'Precison'; did you mean 'Precision'?"},
        {"Positon Offset #3=1", "", 0, "no input control named 'Positon Offset'; did you mean 'Position Offset #3'?"},
        {"Position=0", "", 0, "no input control named 'Position'"},
        {"Position Amount #4=1", "", 0,
         "there is no 'Position Amount #4': 'Position Amount #1' to 'Position Amount #3' have that name"},
        {"Position Amount=50", "", 0,
         "'Position Amount' names 3 parameters, 'Position Amount #1' to 'Position Amount #3': add the number of "
         "the one you mean"},
        {"Precision", "", 0, "--param takes NAME=VALUE"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        int control = 0;
        int32_t value = 0;
        error.clear();
        const bool resolved = analyser->ResolveAssignment(c.text, control, value, error);
        if (*c.control == '\0')
        {
            EXPECT_FALSE(resolved);
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(resolved) << error;
        EXPECT_EQ(analyser->GetInstance().GetControl(control).name, c.control);
        EXPECT_EQ(value, c.value);
    }
}

// The analyser in this process reads what the plug-in it stands in for reads: the shared files of the
// bundle's data folder (its factory presets among them), and global settings of its own, in the maker's
// folder named after the host. Without a data folder there are no shared files and no factory bank.
TEST(DirectAnalyser, ReadsTheBundlesDataFolderAndSettingsOfItsOwn)
{
    const std::string data = CPlugInBundle::FindDataFolder(ORVAK_TEST_PRODUCT_BUNDLE);
    ASSERT_EQ(std::filesystem::path(data).filename(), "LumetraPro data");
    char* preferences = nullptr;
    Orvak::System::GetPreferencesFolder(preferences);
    const std::unique_ptr<char[]> owned(preferences);
    ASSERT_NE(preferences, nullptr);

    CDirectAnalyser analyser(50.0, data);
    const Orvak::Audio::Plugin::IAudioPluginDataPath* paths = analyser.GetInternals().GetConnections().GetFilePaths();
    ASSERT_NE(paths, nullptr);
    EXPECT_EQ(std::string(paths->GetFactoryPresetsFilePath()), data + "/Presets/factory.presets");
    EXPECT_EQ(std::string(paths->GetModelFilePath()), data + "/Model/model.model");
    EXPECT_EQ(std::string(paths->GetGlobalSettingsFilePath()),
              std::string(preferences) + "/Velmora Audio/velmora-host/global.pref");
    EXPECT_EQ(analyser.GetInternals().GetPresets().GetCount(), 5) << "the factory bank";

    CDirectAnalyser alone(50.0);
    EXPECT_EQ(alone.GetInternals().GetPresets().GetCount(), 0);
    EXPECT_EQ(CPlugInBundle::FindDataFolder(std::filesystem::path(data).parent_path().parent_path().string()), "")
        << "a folder without a module";
}

namespace
{
// Markup without the blanks between tags, which a file's printing adds and a chunk's does not.
std::string WithoutIndentation(const std::string& text)
{
    std::string compact;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '>')
        {
            const size_t next = text.find_first_not_of(" \t\n", i + 1);
            compact += '>';
            if (next != std::string::npos && text[next] == '<')
                i = next - 1;
            continue;
        }
        compact += text[i];
    }
    return compact;
}

// The plug-in model's part of a state document: its element, whole, without indentation.
std::string ModelPart(const std::string& unindented)
{
    const std::string document = WithoutIndentation(unindented);
    const size_t start = document.find("<model");
    if (start == std::string::npos)
        return {};
    const size_t empty = document.find("/>", start);
    const size_t open = document.find('>', start);
    if (empty != std::string::npos && empty + 1 == open)
        return document.substr(start, open + 1 - start);
    const size_t end = document.find("</model>", start);
    return end == std::string::npos ? std::string() : document.substr(start, end + 8 - start);
}
} // namespace

// Both roads read the plug-in's model from the bundle's data folder with the one reader: run as a
// user runs the program, --direct on an intact install says nothing and saves the model part the
// bundle's instance saves. Where the model file is damaged, --direct says so.
TEST(DirectAnalyser, ReadsTheModelTheBundleReads)
{
    OrvakTest::CTemporaryFolder folder("velmora-direct-model");
    const std::filesystem::path home = folder.Path();
    const std::string tone = HostTest::WriteShortTone(home);
    ASSERT_FALSE(tone.empty());
    const std::string directState = (home / "direct.preset").string();
    const std::string bundleState = (home / "bundle.state").string();
    const HostTest::SHostRun direct =
        HostTest::RunHostProcess(home, {"--direct", "--csv", "--state-out", directState, tone});
    EXPECT_EQ(direct.status, kExitSuccess) << direct.err;
    EXPECT_EQ(direct.err, "");
    const HostTest::SHostRun bundle = HostTest::RunHostProcess(home, {"--csv", "--state-out", bundleState, tone});
    ASSERT_EQ(bundle.status, kExitSuccess) << bundle.err;
    std::vector<CBundleInstance::SChunk> chunks;
    std::string error;
    ASSERT_TRUE(ReadHostStateFile(bundleState, chunks, error)) << error;
    std::string bundleDocument;
    for (const CBundleInstance::SChunk& chunk : chunks)
        if (chunk.id == CBundleInstance::kStateChunkId && chunk.bytes.size() > kChunkHeaderBytes)
            bundleDocument.assign(chunk.bytes.begin() + kChunkHeaderBytes, chunk.bytes.end());
    bundleDocument.resize(std::strlen(bundleDocument.c_str()));
    const std::string bundleModel = ModelPart(bundleDocument);
    ASSERT_NE(bundleModel.find("history"), std::string::npos) << bundleDocument.substr(0, 600);
    EXPECT_EQ(ModelPart(HostTest::ReadWholeFile(directState)), bundleModel);

    // The bundle's files, but for a model file cut short.
    const std::filesystem::path built = ORVAK_TEST_PRODUCT_BUNDLE;
    const std::filesystem::path copy = home / "bundle";
    const std::filesystem::path data = copy / "LumetraPro data";
    std::filesystem::create_directories(data / "Model");
    std::filesystem::create_symlink(built / "LumetraPro.so", copy / "LumetraPro.so");
    for (const auto& entry : std::filesystem::directory_iterator(built / "LumetraPro data"))
        if (entry.path().filename() != "Model")
            std::filesystem::create_symlink(entry.path(), data / entry.path().filename());
    std::filesystem::create_symlink(built / "LumetraPro data" / "Model" / "shared.model", data / "Model" / "shared.model");
    const std::string model = HostTest::ReadWholeFile(built / "LumetraPro data" / "Model" / "model.model");
    std::ofstream(data / "Model" / "model.model", std::ios::binary) << model.substr(0, model.size() / 2);
    const HostTest::SHostRun damaged =
        HostTest::RunHostProcess(home, {"--direct", "--bundle", copy.string(), "--csv", tone});
    EXPECT_EQ(damaged.status, kExitSuccess) << damaged.err;
    EXPECT_NE(damaged.err.find("the plug-in says: The installation is damaged: its model file '" +
                               (data / "Model" / "model.model").string() + "' could not be loaded ("),
              std::string::npos)
        << damaged.err;
}

// The validator runs the bundle through random settings, state round trips, odd blocks, rate
// changes, bypass and sixteen instances at once; it prints its seed and finds nothing.
TEST_F(BundleRun, ValidatorFindsNothing)
{
    const CRun run = RunHostWith({"--validate", "--seed", "20261212", "--bundle", ORVAK_TEST_PRODUCT_BUNDLE});
    EXPECT_EQ(run.exitCode, kExitSuccess) << run.out << run.err;
    EXPECT_NE(run.out.find("with seed 20261212"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("No finding"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("finding:"), std::string::npos) << run.out;
}

namespace
{
// One block on the audio thread, counting what it allocates there.
struct SCountedBlock
{
    CBundleInstance* instance = nullptr;
    long allocations = 0;

    static void Run(void* argument)
    {
        auto* block = static_cast<SCountedBlock*>(argument);
        OrvakTest::CountAllocations counting;
        block->instance->Render();
        block->allocations += counting.GetCount();
    }
};
} // namespace

// The plug-in allocates nothing on the audio thread, whatever the block length, through output
// transfers, parameter ramps and bypass changes.
TEST_F(BundleRun, AudioThreadAllocatesNothing)
{
    std::string error;
    const std::unique_ptr<CBundleAnalyser> analyser =
        CBundleAnalyser::Open(ORVAK_TEST_PRODUCT_BUNDLE, 48000.0, error);
    ASSERT_NE(analyser, nullptr) << error;
    CBundleInstance& instance = analyser->GetInstance();
    CAudioThread audio;
    SCountedBlock block{&instance, 0};
    std::vector<float> left(4096), right(4096);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = 0.5f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
        right[i] = -0.3f * left[i];
    }
    int control = 0;
    int32_t value = 0;
    ASSERT_TRUE(analyser->ResolveAssignment("Precision=150", control, value, error)) << error;
    int bypass = 0;
    int32_t on = 0;
    ASSERT_TRUE(analyser->ResolveAssignment("Bypass=On", bypass, on, error)) << error;
    int frames = 0;
    for (const int length : {512, 1, 4096, 333})
    {
        for (int i = 0; i < 60; ++i, frames += length)
        {
            if (i == 10)
                instance.SetControlValue(control, value);
            if (i == 20 || i == 40)
                instance.SetControlValue(bypass, i == 20 ? on : INT32_MIN);
            instance.PrepareBlock(left.data(), right.data(), length);
            audio.Run(&SCountedBlock::Run, &block);
        }
    }
    EXPECT_EQ(block.allocations, 0) << "over " << frames << " frames";
}

// Control changes go to the MIDI input the instance opened, with the block they fall in.
TEST_F(BundleRun, ControlChangesReachTheInstancesMIDIInput)
{
    {
        std::string error;
        const std::unique_ptr<CBundleAnalyser> analyser =
            CBundleAnalyser::Open(ORVAK_TEST_PRODUCT_BUNDLE, 48000.0, error);
        ASSERT_NE(analyser, nullptr) << error;
        EXPECT_TRUE(analyser->GetInstance().HasMIDIInput());
    }
    // One host holds the bundle at a time.
    const CRun run = RunHostWith({"--bundle", ORVAK_TEST_PRODUCT_BUNDLE, "--csv", "--cc", "1,7,127@0.5", "--cc",
                                  "16,1,0"});
    EXPECT_EQ(run.exitCode, kExitSuccess) << run.err;
    EXPECT_EQ(run.err, "");
}

namespace
{
struct SSteps
{
    // Plain data: only the job's hand-over orders the two threads' accesses.
    std::vector<int> seen;
    int next = 0;
    // How long each job takes, in microseconds.
    int pause = 0;
};
} // namespace

// The audio thread's jobs hand their results to the main thread only through the hand-over: each job
// sees what the main thread wrote before starting it, and the main thread what the job wrote once it
// waited. Run under ThreadSanitizer, a missing order is a report.
TEST(AudioThread, HandsEachJobOverWithWhatWasWrittenBeforeIt)
{
    // Jobs and pauses of no length and of a while: a side that waits finds the other still at work or
    // already done, asleep or not.
    struct SPace
    {
        int jobs;
        int jobMicroseconds;
        int pauseMicroseconds;
    };
    const int beyond = 500;
    for (const SPace pace : {SPace{2000, 0, 0}, SPace{60, beyond, 0}, SPace{60, 0, beyond}})
    {
        SCOPED_TRACE(::testing::Message() << pace.jobMicroseconds << " us jobs, " << pace.pauseMicroseconds
                                          << " us between");
        CAudioThread audio;
        SSteps steps;
        steps.pause = pace.jobMicroseconds;
        const CAudioThread::Job step = [](void* data) {
            auto& s = *static_cast<SSteps*>(data);
            if (s.pause > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(s.pause));
            s.seen.push_back(s.next);
        };
        for (int i = 0; i < pace.jobs; ++i)
        {
            steps.next = i;
            if (pace.pauseMicroseconds > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(pace.pauseMicroseconds));
            if (i % 3 == 0)
            {
                audio.Run(step, &steps);
                continue;
            }
            audio.Start(step, &steps);
            audio.Wait();
            audio.Wait();
        }
        ASSERT_EQ(steps.seen.size(), static_cast<size_t>(pace.jobs));
        for (int i = 0; i < pace.jobs; ++i)
            ASSERT_EQ(steps.seen[static_cast<size_t>(i)], i);
    }
}

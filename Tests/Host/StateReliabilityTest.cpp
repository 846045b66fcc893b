// Saved states are untrusted input on both roads: through the bundle (the host's file of chunks, the
// state document inside the 'velm' chunk) and with --direct (the document itself). Whatever is
// wrong with one, the run ends before any output with status 1 and a message naming the file, and
// the instance keeps the state it had.

#include "Host/AnalysisRun.h"
#include "Host/CBundleAnalyser.h"
#include "Host/CDirectAnalyser.h"
#include "Host/CSoundFileSource.h"
#include "Host/HostOptions.h"
#include "Host/HostProcess.h"
#include "Host/HostRun.h"
#include "Host/HostStateFile.h"
#include "Host/HostCommandLine.h"
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace Host;

namespace
{
constexpr uint32_t kVelmChunk = 0x76656C6D; // 'velm'
constexpr size_t kChunkHeaderSize = 56;
constexpr size_t kMaxDocument = Orvak::Audio::Plugin::CAudioPluginInternalsBase::kMaxStateDocumentSize;

struct SReliabilityRun
{
    int exitCode;
    std::string out;
    std::string err;
};

SReliabilityRun RunHostOn(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunHost(args, out, err);
    return {exitCode, out.str(), err.str()};
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// `text` with the first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The state's text in the host's file of chunks.
std::string VelmText(const std::vector<CBundleInstance::SChunk>& chunks)
{
    for (const CBundleInstance::SChunk& chunk : chunks)
        if (chunk.id == kVelmChunk && chunk.bytes.size() > kChunkHeaderSize)
            return reinterpret_cast<const char*>(chunk.bytes.data() + kChunkHeaderSize);
    return {};
}

struct SDamage
{
    std::string what;
    std::string document;
    // What of it both roads say is wrong, in the plug-in's words.
    std::string why;
    // Empty: the state is said damaged for `why`; else the whole reason the bundle's road gives.
    std::string bundleRefusal = {};
};

class StateReliability : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A state away from the defaults, saved by each road.
        const SReliabilityRun direct = RunHostOn({"--direct", "--csv", "--param", "Precision=150", "--param",
                                                  "Gain=-6", "--state-out", m_directState});
        ASSERT_EQ(direct.exitCode, kExitSuccess) << direct.err;
        const SReliabilityRun bundle = RunHostOn({"--bundle", ORVAK_TEST_PRODUCT_BUNDLE, "--csv", "--param",
                                                  "Precision=150", "--param", "Gain=-6", "--state-out",
                                                  m_bundleState});
        ASSERT_EQ(bundle.exitCode, kExitSuccess) << bundle.err;
        std::string error;
        ASSERT_TRUE(ReadHostStateFile(m_bundleState, m_bundleChunks, error)) << error;
    }

    // The document in every damaged form of the table.
    [[nodiscard]] std::vector<SDamage> Damages() const
    {
        const std::string good = ReadBytes(m_directState);
        std::string deep = "<Preset>";
        for (int i = 0; i < 400; ++i)
            deep += "<inputParams>";
        std::string flipped = good;
        flipped[flipped.find("<Preset>")] = '{';
        const std::string longer = Replaced(good, "<progName>", "<progName>" + std::string(kMaxDocument, 'p'));
        const std::string renamed = Replaced(good, "<bypass>", "<bypas>");
        // Where the end tag stands in the edited document, lines and columns counted from 1.
        const size_t tag = renamed.find("</bypass>");
        const auto line = std::count(renamed.begin(), renamed.begin() + static_cast<std::ptrdiff_t>(tag), '\n') + 1;
        const size_t column = tag - renamed.rfind('\n', tag);
        const std::string noWhole = "it holds no whole XML document";
        const std::string root = "its root element is not <Preset>";
        return {
            {"empty", "", "it is empty"},
            {"not XML", "this is not a state\n", noWhole},
            {"cut in half", good.substr(0, good.size() / 2), noWhole},
            {"cut before its end", good.substr(0, good.size() - 4), noWhole},
            {"cut after its root's start", good.substr(0, good.find("<Preset>") + 8), noWhole},
            {"a byte flipped", flipped, "its XML is broken"},
            {"a tag renamed", renamed,
             "its XML is broken at line " + std::to_string(line) + ", column " + std::to_string(column) +
                 ": the end tag there, </bypass>, is not the one of the element it closes"},
            {"a later version", Replaced(good, "<version>2</version>", "<version>99</version>"),
             "its version 99 is none this plug-in reads (0 to 2)"},
            {"a value that is not a number", Replaced(good, "<param0>150</param0>", "<param0>nan</param0>"),
             "the item 'inputParams/param0' is not a number"},
            {"an infinite value", Replaced(good, "<param0>150</param0>", "<param0>inf</param0>"),
             "the item 'inputParams/param0' is not a number"},
            {"a value that is no number", Replaced(good, "<param0>150</param0>", "<param0>wide</param0>"),
             "the item 'inputParams/param0' is not a number"},
            {"a flag that is neither", Replaced(good, "<MIDIInputDefault>1", "<MIDIInputDefault>yes"),
             "the item 'MIDIInputDefault' is neither 0 nor 1"},
            {"nested past any state", deep, noWhole},
            {"another document", "<GlobalSettings><version>3</version></GlobalSettings>", root},
            {"a state under another root", Replaced(Replaced(good, "<Preset>", "<Other>"), "</Preset>", "</Other>"),
             root},
            {"longer than a state can be", longer, "",
             "is damaged: its document of " + std::to_string(longer.size()) +
                 " bytes is larger than the 524288 bytes an instance's state can hold"},
        };
    }

    // The bundle road's file: the saved chunks with the state document replaced.
    std::string BundleFileWith(const std::string& document, const std::string& name) const
    {
        std::vector<CBundleInstance::SChunk> chunks = m_bundleChunks;
        for (CBundleInstance::SChunk& chunk : chunks)
        {
            if (chunk.id != kVelmChunk)
                continue;
            chunk.bytes.resize(kChunkHeaderSize);
            chunk.bytes.insert(chunk.bytes.end(), document.begin(), document.end());
            chunk.bytes.push_back(0);
            const auto total = static_cast<int32_t>(chunk.bytes.size());
            std::memcpy(chunk.bytes.data(), &total, sizeof total);
        }
        const std::string path = (m_folder / name).string();
        std::string error;
        EXPECT_TRUE(WriteHostStateFile(path, chunks, error)) << error;
        return path;
    }

    // Both roads refuse the file at once: status 1, the file named, no output.
    static void ExpectRunRefused(const std::vector<std::string>& road, const std::string& path,
                                 const std::string& why, const std::string& what)
    {
        std::vector<std::string> args = road;
        args.insert(args.end(), {"--csv", "--state-in", path});
        const SReliabilityRun run = RunHostOn(args);
        EXPECT_EQ(run.exitCode, kExitFailure) << what;
        EXPECT_NE(run.err.find("'" + path + "'"), std::string::npos) << what << ": " << run.err;
        EXPECT_NE(run.err.find(why), std::string::npos) << what << ": " << run.err;
        EXPECT_EQ(run.out, "") << what;
    }

    OrvakTest::CTemporaryFolder m_temporary{"velmora-reliability"};
    const std::filesystem::path m_folder{m_temporary.Path()};
    const std::string m_directState = (m_folder / "direct.preset").string();
    const std::string m_bundleState = (m_folder / "bundle.state").string();
    std::vector<CBundleInstance::SChunk> m_bundleChunks;
    const std::vector<std::string> m_bundleRoad{"--bundle", ORVAK_TEST_PRODUCT_BUNDLE};
    const std::vector<std::string> m_directRoad{"--direct"};
};
} // namespace

TEST_F(StateReliability, DamagedStatesAreRefusedOnBothRoadsAndChangeNothing)
{
    std::vector<std::string> directFiles;
    std::vector<std::string> bundleFiles;
    const std::vector<SDamage> damages = Damages();
    for (size_t i = 0; i < damages.size(); ++i)
    {
        directFiles.push_back((m_folder / ("damaged-" + std::to_string(i) + ".preset")).string());
        WriteBytes(directFiles.back(), damages[i].document);
        bundleFiles.push_back(BundleFileWith(damages[i].document, "damaged-" + std::to_string(i) + ".state"));
    }

    // Each road's instance, away from its defaults, keeps its state through every refusal.
    {
        CDirectAnalyser direct(30.0);
        std::string error;
        ASSERT_TRUE(direct.ReadState(m_directState, error)) << error;
        std::string directBefore;
        ASSERT_TRUE(direct.SaveState(directBefore, error)) << error;
        const std::unique_ptr<CBundleAnalyser> bundle =
            CBundleAnalyser::Open(ORVAK_TEST_PRODUCT_BUNDLE, 48000.0, error);
        ASSERT_NE(bundle, nullptr) << error;
        ASSERT_TRUE(bundle->ReadState(m_bundleState, error)) << error;
        std::vector<CBundleInstance::SChunk> bundleBefore;
        ASSERT_TRUE(bundle->GetInstance().GetChunks(bundleBefore, error)) << error;
        ASSERT_NE(VelmText(bundleBefore).find("<param0>150</param0>"), std::string::npos);

        for (size_t i = 0; i < damages.size(); ++i)
        {
            SCOPED_TRACE(damages[i].what);
            // The words every damaged state gets: what is wrong, and that nothing of it was applied; never
            // a host's chunk or error code, which the user cannot act on.
            const auto said = [&](const std::string& file) {
                return "the state '" + file + "' is damaged: " + damages[i].why + "; nothing of it was applied";
            };
            error.clear();
            EXPECT_FALSE(direct.ReadState(directFiles[i], error));
            if (!damages[i].why.empty())
            {
                EXPECT_EQ(error, said(directFiles[i]));
            }
            EXPECT_NE(error.find("'" + directFiles[i] + "'"), std::string::npos) << error;
            std::string directAfter;
            ASSERT_TRUE(direct.SaveState(directAfter, error)) << error;
            EXPECT_EQ(directAfter, directBefore);

            error.clear();
            EXPECT_FALSE(bundle->ReadState(bundleFiles[i], error));
            if (damages[i].bundleRefusal.empty())
            {
                EXPECT_EQ(error, said(bundleFiles[i]));
            }
            EXPECT_NE(error.find("'" + bundleFiles[i] + "'"), std::string::npos) << error;
            for (const char* inner : {"chunk", "host error"})
                EXPECT_EQ(error.find(inner), std::string::npos) << error;
            std::vector<CBundleInstance::SChunk> bundleAfter;
            ASSERT_TRUE(bundle->GetInstance().GetChunks(bundleAfter, error)) << error;
            ASSERT_EQ(bundleAfter.size(), bundleBefore.size());
            for (size_t k = 0; k < bundleBefore.size(); ++k)
                EXPECT_EQ(bundleAfter[k].bytes, bundleBefore[k].bytes) << "chunk " << k;
        }
    }

    // The host's runs end before any output (the bundle opens once per process: the one above is closed).
    for (size_t i = 0; i < damages.size(); ++i)
    {
        ExpectRunRefused(m_directRoad, directFiles[i], "the state '", damages[i].what);
        ExpectRunRefused(m_bundleRoad, bundleFiles[i],
                         damages[i].bundleRefusal.empty() ? "is damaged: " + damages[i].why : damages[i].bundleRefusal,
                         damages[i].what);
    }
}

// The host's own file around the chunks: a chunk the instance does not keep (renamed), and each
// road's file given to the other, are refused with a reason.
TEST_F(StateReliability, FilesOfAnotherKindAreRefusedWithTheReason)
{
    std::vector<CBundleInstance::SChunk> renamed = m_bundleChunks;
    for (CBundleInstance::SChunk& chunk : renamed)
        if (chunk.id == kVelmChunk)
            chunk.id = 0x76656C78; // 'velx'
    const std::string renamedFile = (m_folder / "renamed.state").string();
    std::string error;
    ASSERT_TRUE(WriteHostStateFile(renamedFile, renamed, error)) << error;
    ExpectRunRefused(m_bundleRoad, renamedFile, "its chunk 'velx' is not one the instance keeps", "renamed");
    ExpectRunRefused(m_bundleRoad, m_directState,
                     "is a state of --direct (its XML document), which a run through the bundle does not read: give "
                     "it with --direct",
                     "the direct road's");
    ExpectRunRefused(m_directRoad, m_bundleState,
                     "is a state of a run through the bundle (its chunks), which --direct does not read: give it "
                     "without --direct",
                     "the bundle road's");
    const std::string notes = (m_folder / "notes.state").string();
    WriteBytes(notes, "<notes/>");
    ExpectRunRefused(m_bundleRoad, notes, "is not a state file of this host", "another document");
}

// A state that cannot be written at the end of the run (its folder gone since the check before the
// audio) is said with the system's reason on both roads.
TEST_F(StateReliability, AStateThatCannotBeWrittenAtTheEndSaysWhy)
{
    const std::string audio = HostTest::WriteShortTone(m_folder, 4800);
    ASSERT_FALSE(audio.empty());
    for (const bool direct : {true, false})
    {
        SCOPED_TRACE(direct ? "--direct" : "the bundle");
        const std::filesystem::path gone = m_folder / "gone";
        std::filesystem::create_directory(gone);
        CHostOptions options;
        options.csv = true;
        options.stateOut = (gone / "velmora.state").string();
        std::string error;
        std::unique_ptr<CSoundFileSource> source = CSoundFileSource::Open(audio, error);
        ASSERT_NE(source, nullptr) << error;
        std::unique_ptr<IHostedAnalyser> analyser;
        if (direct)
            analyser = std::make_unique<CDirectAnalyser>(50.0);
        else
            analyser = CBundleAnalyser::Open(ORVAK_TEST_PRODUCT_BUNDLE, source->GetSampleRate(), error);
        ASSERT_NE(analyser, nullptr) << error;
        CRunPauses pauses;
        pauses.times = {0.0};
        pauses.pause = [&gone](size_t) { std::filesystem::remove_all(gone); };
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunAnalysis(*analyser, *source, options, out, err, &pauses), kExitFailure);
        EXPECT_NE(err.str().find("cannot write the state to '" + options.stateOut + "': No such file or directory"),
                  std::string::npos)
            << err.str();
    }
}

// The host's file holds each chunk the instance keeps, once: a file that lacks one (the state's own
// above all), holds one twice, or holds one under a damaged id is refused before any chunk is
// applied, the id shown readably.
TEST_F(StateReliability, AFileHoldsEachChunkOfTheInstanceOnce)
{
    const auto chunk = [this](uint32_t id) {
        for (const CBundleInstance::SChunk& saved : m_bundleChunks)
            if (saved.id == id)
                return saved;
        ADD_FAILURE() << "no saved chunk " << std::hex << id;
        return CBundleInstance::SChunk{};
    };
    constexpr uint32_t kElck = 0x656C636B; // 'elck'
    constexpr uint32_t kMidi = 0x6D696469; // 'midi'
    const auto renamed = [&chunk](uint32_t id) {
        CBundleInstance::SChunk damaged = chunk(kVelmChunk);
        damaged.id = id;
        return damaged;
    };
    const struct
    {
        const char* what;
        std::vector<CBundleInstance::SChunk> chunks;
        std::string why;
    } cases[] = {
        {"no chunk", {}, "it lacks the instance's chunk '"},
        {"only the controls' chunk", {chunk(kElck)}, "it lacks the instance's chunk '"},
        {"no state chunk", {chunk(kElck), chunk(kMidi)}, "it lacks the instance's chunk 'velm'"},
        {"the state chunk twice", {chunk(kElck), chunk(kMidi), chunk(kVelmChunk), chunk(kVelmChunk)},
         "it holds its chunk 'velm' more than once"},
        {"an id with a NUL byte", {chunk(kElck), chunk(kMidi), renamed(0x76656C00)},
         "its chunk 0x76656C00 is not one the instance keeps"},
        {"an id with a byte past ASCII", {chunk(kElck), chunk(kMidi), renamed(0xE9656C6D)},
         "its chunk 0xE9656C6D is not one the instance keeps"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const std::string path = (m_folder / ("chunks-" + std::to_string(i) + ".state")).string();
        std::string error;
        ASSERT_TRUE(WriteHostStateFile(path, cases[i].chunks, error)) << error;
        ExpectRunRefused(m_bundleRoad, path, "was refused: " + cases[i].why, cases[i].what);
    }
}

// Only a regular file of a state's size is read: a folder, a device that never ends, a pipe without
// a writer and a file far too large are refused at once, without reading them.
TEST_F(StateReliability, StateInReadsOnlyARegularFileOfAStatesSize)
{
    const std::string folder = (m_folder / "a folder").string();
    std::filesystem::create_directory(folder);
    const std::string fifo = (m_folder / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Sparse: no disk space is used, and nothing of it may be read.
    const std::string huge = (m_folder / "huge.state").string();
    WriteBytes(huge, "");
    std::filesystem::resize_file(huge, 300u << 20);
    const std::string overState = (m_folder / "over.preset").string();
    WriteBytes(overState, "");
    std::filesystem::resize_file(overState, kMaxDocument + 1);

    for (const auto& road : {m_bundleRoad, m_directRoad})
    {
        ExpectRunRefused(road, folder, "it is a folder", "folder");
        ExpectRunRefused(road, "/dev/zero", "it is a device", "/dev/zero");
        ExpectRunRefused(road, fifo, "it is a pipe", "FIFO");
        ExpectRunRefused(road, huge, "it is larger than the", "300 MB");
        // In the words a missing audio file gets.
        ExpectRunRefused(road, (m_folder / "missing").string(), "': there is no such file\n", "missing");
    }
    ExpectRunRefused(m_directRoad, overState, "it is larger than the", "one byte past a state");
}

// A state of --direct has one bound, the longest document an instance takes in its chunk: 512 KB,
// 524,288 bytes, as the README gives it. The program's first look at the command line and the road's
// reading refuse past it alike, in the same words, whether the file is a megabyte or 300 MB; a file of
// exactly that size is read (and refused here only for what it holds). Through the bundle the host's
// own file of chunks has its own bound.
TEST_F(StateReliability, ADirectStateHasOneBoundTheChunksOwn)
{
    const auto sized = [&](const char* name, size_t size) {
        const std::string path = (m_folder / name).string();
        WriteBytes(path, "");
        std::filesystem::resize_file(path, size);
        return path;
    };
    const std::string past = "it is larger than the 524288 bytes it can hold";
    for (const auto& [name, size] : {std::pair{"megabyte.preset", size_t{1} << 20},
                                     std::pair{"huge.preset", size_t{300} << 20},
                                     std::pair{"one-past.preset", kMaxDocument + 1}})
    {
        SCOPED_TRACE(name);
        const std::string path = sized(name, size);
        const std::string said = "cannot read the state '" + path + "': " + past;
        std::string error;
        EXPECT_EQ(ReadCommandLine({"--direct", "--csv", "--state-in", path}, error), ECommandLine::Failure);
        EXPECT_EQ(error, said) << "the program's first look";
        const SReliabilityRun run = RunHostOn({"--direct", "--csv", "--state-in", path});
        EXPECT_EQ(run.exitCode, kExitFailure);
        EXPECT_NE(run.err.find(said), std::string::npos) << "the road: " << run.err;
    }
    const std::string atTheBound = sized("at-the-bound.preset", kMaxDocument);
    std::string error;
    EXPECT_EQ(ReadCommandLine({"--direct", "--csv", "--state-in", atTheBound}, error), ECommandLine::Run) << error;
    const SReliabilityRun run = RunHostOn({"--direct", "--csv", "--state-in", atTheBound});
    EXPECT_EQ(run.exitCode, kExitFailure);
    EXPECT_NE(run.err.find("is damaged: it holds no whole XML document; nothing of it was applied"), std::string::npos)
        << run.err;

    EXPECT_EQ(ReadCommandLine({"--csv", "--state-in", (m_folder / "huge.preset").string()}, error),
              ECommandLine::Failure);
    EXPECT_NE(error.find("it is larger than the 16777216 bytes it can hold"), std::string::npos) << error;
}

// A value past its parameter's range is kept at the nearest bound on both roads: what is processed
// is what is saved again.
TEST_F(StateReliability, ValuesPastTheirRangeAreSavedAsProcessed)
{
    const std::string document = Replaced(ReadBytes(m_directState), "<param1>0</param1>", "<param1>1e30</param1>");
    const std::string directIn = (m_folder / "far.preset").string();
    WriteBytes(directIn, document);
    const std::string directOut = (m_folder / "far-out.preset").string();
    const SReliabilityRun direct =
        RunHostOn({"--direct", "--csv", "--state-in", directIn, "--state-out", directOut});
    ASSERT_EQ(direct.exitCode, kExitSuccess) << direct.err;
    EXPECT_NE(ReadBytes(directOut).find("<param1>500</param1>"), std::string::npos) << ReadBytes(directOut);

    const std::string bundleIn = BundleFileWith(document, "far.state");
    const std::string bundleOut = (m_folder / "far-out.state").string();
    const SReliabilityRun bundle = RunHostOn(
        {"--bundle", ORVAK_TEST_PRODUCT_BUNDLE, "--csv", "--state-in", bundleIn, "--state-out", bundleOut});
    ASSERT_EQ(bundle.exitCode, kExitSuccess) << bundle.err;
    std::vector<CBundleInstance::SChunk> saved;
    std::string error;
    ASSERT_TRUE(ReadHostStateFile(bundleOut, saved, error)) << error;
    EXPECT_NE(VelmText(saved).find("<param1>500</param1>"), std::string::npos) << VelmText(saved);
}

// A state is never written longer than it can be read back: one read from a document without
// indentation, just within the bound, prints longer and is refused with the file named, and no file
// is left that the next run would refuse.
TEST_F(StateReliability, AStateIsNeverWrittenLongerThanItCanBeReadBack)
{
    std::string compact;
    std::istringstream lines(ReadBytes(m_directState));
    for (std::string line; std::getline(lines, line);)
        compact += line.substr(std::min(line.find_first_not_of(' '), line.size()));
    const size_t name = compact.find("<progName>") + std::strlen("<progName>");
    compact.insert(name, kMaxDocument - 1 - compact.size(), 'p');
    const std::string in = (m_folder / "compact.preset").string();
    WriteBytes(in, compact);
    const std::string out = (m_folder / "longer.preset").string();
    const SReliabilityRun run = RunHostOn({"--direct", "--csv", "--state-in", in, "--state-out", out});
    EXPECT_EQ(run.exitCode, kExitFailure);
    EXPECT_NE(run.err.find("cannot write the state to '" + out + "'"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out));
}

// A module cut short is refused before the loader maps it (which would end the host with SIGBUS),
// with a message naming it.
TEST_F(StateReliability, ACutModuleIsRefusedBeforeItIsLoaded)
{
    const std::filesystem::path whole = std::filesystem::path(ORVAK_TEST_PRODUCT_BUNDLE) / "LumetraPro.so";
    const auto size = std::filesystem::file_size(whole);
    const std::filesystem::path folder = m_folder / "cut bundle";
    std::filesystem::create_directory(folder);
    const std::filesystem::path module = folder / "LumetraPro.so";
    std::filesystem::copy_file(whole, module);
    for (const uintmax_t length : {size - 1, size / 2, uintmax_t{4096}, uintmax_t{200}, uintmax_t{64}})
    {
        SCOPED_TRACE(length);
        std::filesystem::resize_file(module, length);
        const SReliabilityRun run = RunHostOn({"--bundle", folder.string(), "--csv"});
        EXPECT_EQ(run.exitCode, kExitFailure);
        EXPECT_NE(run.err.find("cannot load the plug-in module '" + module.string() + "': it is cut short"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "");
    }
}

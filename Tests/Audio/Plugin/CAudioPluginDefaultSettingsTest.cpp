/*
 * Tests how the plug-in's global settings get their factory values from parameter ranges, are
 * copied in and out, saved, loaded and announced through events. Most tests build a settings
 * object over one file in the test's home, change it through the setters or write the file by
 * hand, and then judge by the file's text, by a second object that loads it, or by the messages in
 * the system log. Settings are turned into short texts so that whole lists compare in one
 * assertion. The fixture removes the settings file before each test, and tests that run through
 * several cases replace it themselves.
 */
#include "Audio/Plugin/PluginTestSupport.h"

#include "Orvak/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Orvak/Audio/Plugin/CAudioPluginFilePaths.h"
#include "Orvak/Audio/Plugin/PluginDataFolders.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Support/CountingCommand.h"
#include "Support/EventCounter.h"
#include "Support/SystemLogRecorder.h"
#include "Support/Waiting.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Orvak::Audio::Plugin;
using Orvak::Containers::TDynamicCollection;
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::DataModel::Objects::IConstParamInfo;
using Orvak::Serialization::CXmlBaseDataObject;
using Orvak::Serialization::CXmlDataObject;
using OrvakTest::CEventCounter;

namespace
{
using CInfos = TDynamicCollection<CParamInfo, IConstParamInfo>;

// Parameter i ranges over [i, i + 10].
CInfos MakeInfos(int count)
{
    CInfos infos(count);
    // No two parameters have the same range, so an element set from the wrong parameter shows in
    // its described text.
    for (int i = 0; i < count; ++i)
        infos.GetElements()[i] = CParamInfo(2, float(i), float(i + 10), float(i), "p", "", "", nullptr, 1);
    return infos;
}

std::string SharedDataFolder()
{
    return PluginTests::TakeText(GetSharedDataFolder());
}

// Paths whose global settings file lies in the test's private home.
class CTestFilePaths final : public CAudioPluginFilePathsBase
{
public:
    // An empty settingsFile gives paths without a settings file, for the test in which Load and
    // Save have nothing to work on.
    explicit CTestFilePaths(const std::string& settingsFile)
    {
        m_globalSettingsFile = settingsFile.c_str();
        m_defaultSkinFile = (SharedDataFolder() + "/Skins/default.xml").c_str();
    }
};

std::string SettingsFilePath()
{
    const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "settings";
    // An output stream makes no folders, so the folder must be there before a test writes the file
    // by hand.
    std::filesystem::create_directories(folder);
    return (folder / "global.pref").string();
}

void WriteFile(const std::string& path, const std::string& text)
{
    // Binary mode keeps the damaged texts byte for byte, and the temporary stream closes at the
    // end of the statement, so a following Load sees the whole file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty text, just like an empty file; tests that
    // care about the difference ask whether the file exists.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Describe(const IMIDICCSetting& s)
{
    char text[96];
    // %g drops trailing zeros, so a range from 1.0 to 11.0 reads "[1,11]" and a maximum of 0.25
    // stays "0.25". snprintf cuts a longer text to fit the buffer and still ends it with a null.
    std::snprintf(text, sizeof text, "ch%d cc%d %s curve%d [%g,%g]", s.GetChannel(), s.GetNumber(),
                  s.IsEnabled() ? "on" : "off", int(s.GetCurve()), double(s.GetMin()), double(s.GetMax()));
    return text;
}

std::string DescribeAll(const Orvak::Containers::IConstVector<IMIDICCSetting>& settings)
{
    std::string all;
    // Each element ends in a semicolon, so a missing or additional element changes the text as
    // well as a wrong value does.
    for (int i = 0; i < settings.GetCount(); ++i)
        all += Describe(settings.GetItem(i)) + ";";
    return all;
}

std::string DescribeAll(const Orvak::Containers::IConstVector<IAutomationSetting>& settings)
{
    std::string all;
    // One digit for each element: two elements with just the second enabled give "01".
    for (int i = 0; i < settings.GetCount(); ++i)
        all += settings.GetItem(i).IsEnabled() ? '1' : '0';
    return all;
}

class DefaultSettingsTest : public ::testing::Test
{
protected:
    // A file left by an earlier test would otherwise be loaded. The result is ignored, as removing
    // a file that is not there simply fails.
    void SetUp() override { std::remove(m_settingsFile.c_str()); }

    // Sized for `inputs` and `outputs` parameters.
    std::unique_ptr<CAudioPluginDefaultSettings> Make(int inputs, int outputs)
    {
        // Nothing is loaded here: the object has factory values until the test calls Load. It is
        // given the address of m_paths, which belongs to the fixture and so outlives the objects a
        // test makes.
        auto settings = std::make_unique<CAudioPluginDefaultSettings>(&m_paths);
        settings->SetParamsInfo(MakeInfos(inputs), MakeInfos(outputs));
        return settings;
    }

    CMIDICCSettings InputsOf(const CAudioPluginDefaultSettings& settings, int count)
    {
        // The count sizes the copy and not the settings. Elements past the end of the settings
        // keep the values of a new element, recognizable by the range [0,0].
        CMIDICCSettings copy(count);
        settings.GetMIDIInputSettings(copy);
        return copy;
    }

    CMIDICCSettings OutputsOf(const CAudioPluginDefaultSettings& settings, int count)
    {
        CMIDICCSettings copy(count);
        settings.GetMIDIOutputSettings(copy);
        return copy;
    }

    CAutomationSettings AutomationOf(const CAudioPluginDefaultSettings& settings, int count)
    {
        CAutomationSettings copy(count);
        settings.GetAutomationOutputSettings(copy);
        return copy;
    }

    std::string SkinOf(const CAudioPluginDefaultSettings& settings)
    {
        char* skin = nullptr;
        settings.GetSkinFile(skin);
        return PluginTests::TakeText(skin);
    }

    // Everything the settings hold, as one text.
    std::string Everything(const CAudioPluginDefaultSettings& settings, int inputs, int outputs)
    {
        // The parts are kept apart by bars, so a difference in one cannot be made up for by its
        // neighbour. std::to_string writes the rate with six decimals; 23.5 becomes "23.500000",
        // and smaller differences do not show.
        return SkinOf(settings) + "|" + DescribeAll(InputsOf(settings, inputs)) + "|" +
               DescribeAll(OutputsOf(settings, outputs)) + "|" + DescribeAll(AutomationOf(settings, outputs)) +
               "|" + std::to_string(settings.GetOutputRefreshRate());
    }

    // Must stay declared before m_paths, whose initializer reads it: members are initialized in
    // the order of their declaration.
    std::string m_settingsFile = SettingsFilePath();
    CTestFilePaths m_paths{m_settingsFile};
    // gtest builds a new fixture object for each test, so each test has a recorder of its own.
    OrvakTest::CSystemLogRecorder m_systemLog;
};

TEST_F(DefaultSettingsTest, FactoryInputMappingListensOnAnyChannelUpTo128Parameters)
{
    const auto settings = Make(3, 1);
    // Channel 0 stands for any channel, and the parameter's index serves as controller number. The
    // range is the parameter's own, so input 2 reads [2,12].
    EXPECT_EQ(DescribeAll(InputsOf(*settings, 3)),
              "ch0 cc0 off curve6 [0,10];ch0 cc1 off curve6 [1,11];ch0 cc2 off curve6 [2,12];");
    EXPECT_EQ(Describe(InputsOf(*settings, 128).GetItem(127)), "ch0 cc0 off curve6 [0,0]")
        << "an element past the settings' count is left as it was";
}

TEST_F(DefaultSettingsTest, FactoryMappingsCountThroughTheChannels)
{
    // Above 128 inputs the channels count from 1: input i gets channel i / 128 + 1 and number i %
    // 128, so input 129 is channel 2, number 1. Outputs start one number further on: output 127
    // counts as 128 and gets channel 2, number 0. Output 2047 counts as 2048, which is 16 * 128,
    // and so begins again at channel 1, number 0.
    const auto settings = Make(130, 2049);
    const CMIDICCSettings inputs = InputsOf(*settings, 130);
    const CMIDICCSettings outputs = OutputsOf(*settings, 2049);
    struct SCase
    {
        // The table refers to elements of the two copies above, which therefore have to be named
        // variables that live as long as it does.
        const IMIDICCSetting& setting;
        const char* expected;
    } cases[] = {
        {inputs.GetItem(0), "ch1 cc0 off curve6 [0,10]"},
        {inputs.GetItem(127), "ch1 cc127 off curve6 [127,137]"},
        {inputs.GetItem(128), "ch2 cc0 off curve6 [128,138]"},
        {inputs.GetItem(129), "ch2 cc1 off curve6 [129,139]"},
        {outputs.GetItem(0), "ch1 cc1 off curve6 [0,10]"},
        {outputs.GetItem(126), "ch1 cc127 off curve6 [126,136]"},
        {outputs.GetItem(127), "ch2 cc0 off curve6 [127,137]"},
        {outputs.GetItem(2046), "ch16 cc127 off curve6 [2046,2056]"},
        {outputs.GetItem(2047), "ch1 cc0 off curve6 [2047,2057]"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Describe(c.setting), c.expected);
    EXPECT_EQ(DescribeAll(AutomationOf(*settings, 3)), "000");
}

TEST_F(DefaultSettingsTest, ResetKeepsTheCurveAndCoversOnlyTheCommonCount)
{
    const auto settings = Make(2, 2);
    CMIDICCSettings target(3);
    for (int i = 0; i < 3; ++i)
    {
        // None of these are factory values, so what the reset touches can be told from what it
        // leaves alone.
        target.GetItem(i).SetCurve(9);
        target.GetItem(i).SetEnabled(true);
        target.GetItem(i).SetNumber(77);
    }
    // The target has three elements and the settings two. The first two get the factory channel,
    // number, switch and range but keep curve 9; the third keeps everything set above, including
    // number 77.
    settings->ResetMIDIOutputSettings(target);
    EXPECT_EQ(DescribeAll(target), "ch1 cc1 off curve9 [0,10];ch1 cc2 off curve9 [1,11];ch0 cc77 on curve9 [0,0];");
}

TEST_F(DefaultSettingsTest, SaveThenLoadRestoresEverySetting)
{
    const auto saved = Make(3, 2);
    // The changes are spread over different elements and different fields, so that a field left
    // out of the file, or written to the wrong element, shows in the comparison after loading.
    CMIDICCSettings inputs = InputsOf(*saved, 3);
    inputs.GetItem(1).SetChannel(5);
    inputs.GetItem(1).SetEnabled(true);
    inputs.GetItem(2).SetCurve(2);
    inputs.GetItem(2).SetMax(0.25f);
    saved->SetMIDIInputSettings(inputs);
    CMIDICCSettings outputs = OutputsOf(*saved, 2);
    outputs.GetItem(0).SetNumber(99);
    outputs.GetItem(1).SetMin(-3.5f);
    saved->SetMIDIOutputSettings(outputs);
    CAutomationSettings automation = AutomationOf(*saved, 2);
    automation.GetItem(1).SetEnabled(true);
    saved->SetAutomationOutputSettings(automation);
    saved->SetSkinFile((SharedDataFolder() + "/Skins/a.xml").c_str());
    saved->SetOutputRefreshRate(23.5);
    saved->Save();

    // The text is checked as well as the round trip, because a save and a load that were wrong in
    // the same way would still agree. The skin path was set as an absolute path and must appear
    // relative to the shared data folder. Items count from 0, so three inputs end with item2.
    const std::string file = ReadFile(m_settingsFile);
    EXPECT_NE(file.find("<GlobalSettings>"), std::string::npos) << file;
    EXPECT_NE(file.find("<version>3</version>"), std::string::npos) << file;
    EXPECT_NE(file.find("<skinFile>Skins/a.xml</skinFile>"), std::string::npos) << file;
    EXPECT_NE(file.find("<itemCount>3</itemCount>"), std::string::npos) << file;
    EXPECT_NE(file.find("<item2>"), std::string::npos) << file;

    const auto loaded = Make(3, 2);
    loaded->Load();
    EXPECT_EQ(Everything(*loaded, 3, 2), Everything(*saved, 3, 2));
    // Without this check the comparison above would also pass if the setters had done nothing and
    // both objects held factory values.
    EXPECT_NE(Everything(*loaded, 3, 2), Everything(*Make(3, 2), 3, 2)) << "the settings were changed";
}

TEST_F(DefaultSettingsTest, OlderVersionsLeaveOutWhatTheyDidNotHold)
{
    const auto original = Make(1, 1);
    CAutomationSettings on(1);
    on.GetItem(0).SetEnabled(true);
    original->SetAutomationOutputSettings(on);
    original->SetOutputRefreshRate(20.0);
    struct SCase
    {
        int version;
        const char* automation;
        double rate;
    } cases[] = {{1, "0", 50.0}, {2, "1", 50.0}, {3, "1", 20.0}};
    // One saved file serves for the three cases and just its version number is replaced, so the
    // newer values are present in the text even where they must be ignored. Automation is taken
    // from version 2 on and the refresh rate from version 3 on; below that the factory values "0"
    // and 50 apply.
    original->Save();
    const std::string saved = ReadFile(m_settingsFile);
    for (const SCase& c : cases)
    {
        std::string file = saved;
        const std::string version = "<version>3</version>";
        // If the version text were not in the file, find would return npos and replace would
        // throw, so a changed file format cannot pass unnoticed.
        file.replace(file.find(version), version.size(), "<version>" + std::to_string(c.version) + "</version>");
        WriteFile(m_settingsFile, file);
        const auto loaded = Make(1, 1);
        loaded->Load();
        EXPECT_EQ(DescribeAll(AutomationOf(*loaded, 1)), c.automation) << "version " << c.version;
        EXPECT_EQ(loaded->GetOutputRefreshRate(), c.rate) << "version " << c.version;
    }
}

TEST_F(DefaultSettingsTest, AnyRootIsReadAndMissingItemsKeepTheirFactoryValues)
{
    const auto settings = Make(2, 1);
    // Neither value is in the file below, so Load has to put both back to the factory values: the
    // rate from 10 to 50, and the skin to the default one.
    settings->SetOutputRefreshRate(10.0);
    settings->SetSkinFile("/elsewhere/skin.xml");
    // The root has another name, there is no item count, and item 0 is missing.
    WriteFile(m_settingsFile, "<Anything><version>3</version><inputCCSettings><item1><channel>9</channel>"
                              "<enabled>1</enabled></item1></inputCCSettings></Anything>");
    settings->Load();
    const CMIDICCSettings inputs = InputsOf(*settings, 2);
    EXPECT_EQ(Describe(inputs.GetItem(0)), "ch0 cc0 off curve6 [0,10]");
    // Channel and switch come from the file; number 1, the curve and the range [1,11] are not in
    // it and stay as the parameter gave them.
    EXPECT_EQ(Describe(inputs.GetItem(1)), "ch9 cc1 on curve6 [1,11]");
    EXPECT_EQ(settings->GetOutputRefreshRate(), 50.0);
    EXPECT_EQ(SkinOf(*settings), SharedDataFolder() + "/Skins/default.xml");
}

// The file is anyone's to edit: what cannot be read keeps its factory value and no list changes size.
TEST_F(DefaultSettingsTest, DamagedFilesLeaveTheFactoryValues)
{
    const auto reference = Make(2, 2);
    const std::string factory = Everything(*reference, 2, 2);
    const std::string good = "<GlobalSettings><version>3</version><skinFile>/x.xml</skinFile>"
                             "<inputCCSettings><itemCount>2</itemCount><item0><channel>4</channel></item0>"
                             "</inputCCSettings></GlobalSettings>";
    // The cases go from an empty text and bytes that are no XML, over a document cut in half, to
    // whole documents with unusable values: a version and a rate that are no numbers, a negative
    // rate, plain text where a list belongs, a count of 999999999 for a list of two, and a rate
    // beyond what a double can hold.
    const std::string cases[] = {
        "",
        "garbage \x01\xff<<",
        good.substr(0, good.size() / 2),
        "<GlobalSettings><version>x</version><outputRefreshRate>nan</outputRefreshRate></GlobalSettings>",
        "<GlobalSettings><version>3</version><outputRefreshRate>-4</outputRefreshRate>"
        "<inputCCSettings>text</inputCCSettings><outputCCSettings><itemCount>999999999</itemCount>"
        "</outputCCSettings><outputAutomationSettings><item0>1</item0></outputAutomationSettings>"
        "</GlobalSettings>",
        "<GlobalSettings><version>3</version><outputRefreshRate>1e999</outputRefreshRate></GlobalSettings>",
    };
    for (const std::string& text : cases)
    {
        WriteFile(m_settingsFile, text);
        const auto settings = Make(2, 2);
        // A rate other than the factory one shows that Load resets the settings even when it can
        // use nothing from the file.
        settings->SetOutputRefreshRate(7.0);
        settings->Load();
        EXPECT_EQ(Everything(*settings, 2, 2), factory) << text;
        // Three elements are asked of settings that hold two. The third keeps the values of a new
        // element, so the file did not make the list longer.
        EXPECT_EQ(Describe(InputsOf(*settings, 3).GetItem(2)), "ch0 cc0 off curve6 [0,0]") << text;
    }
}

// The file is the user's: it is written back only when a setting changed, so that a damaged file read as
// factory values, or one in another layout, is not rewritten behind the user's back; and a file of a later
// version is never written over with this version's.
TEST_F(DefaultSettingsTest, SaveWritesOnlyAChangeAndNeverOverALaterVersion)
{
    // It holds an element that a save from here would not write, so writing over this file would
    // lose it.
    const std::string later = "<GlobalSettings><version>99</version><outputRefreshRate>20</outputRefreshRate>"
                              "<futureSetting>1</futureSetting></GlobalSettings>";
    const struct
    {
        const char* title;
        const char* text; // null: no file
        bool changeWritten;
    } cases[] = {
        {"no file", nullptr, true},
        {"damaged", "garbage \x01\xff<<", true},
        {"another layout", "<Anything><version>3</version><outputRefreshRate>20</outputRefreshRate></Anything>", true},
        {"a later version", later.c_str(), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        std::filesystem::remove(m_settingsFile);
        if (c.text != nullptr)
            WriteFile(m_settingsFile, c.text);
        const auto settings = Make(2, 2);
        settings->Load();
        // Setting the rate it already has is no change, so the Save that follows must not touch
        // the file.
        settings->SetOutputRefreshRate(settings->GetOutputRefreshRate());
        settings->Save();
        if (c.text == nullptr)
            EXPECT_FALSE(std::filesystem::exists(m_settingsFile)) << "nothing changed, nothing written";
        else
            EXPECT_EQ(ReadFile(m_settingsFile), c.text) << "nothing changed, nothing written";

        // 12 differs from the factory rate of 50 and from the 20 in the files, so this is a change
        // in each case.
        settings->SetOutputRefreshRate(12.0);
        settings->Save();
        if (c.changeWritten)
        {
            // The change is read back by a second object, since the first one holds 12 whether or
            // not it was written.
            const auto reloaded = Make(2, 2);
            reloaded->Load();
            EXPECT_EQ(reloaded->GetOutputRefreshRate(), 12.0);
            EXPECT_NE(ReadFile(m_settingsFile).find("<version>3</version>"), std::string::npos);
        }
        else
            EXPECT_EQ(ReadFile(m_settingsFile), c.text) << "a later version is never written over";
    }
}

// A pipe in the settings file's place would hold a writer until some reader came: it is not written to.
TEST_F(DefaultSettingsTest, SaveNeverWritesIntoAPipe)
{
    std::filesystem::remove(m_settingsFile);
    ASSERT_EQ(mkfifo(m_settingsFile.c_str(), 0600), 0);
    const auto settings = Make(1, 1);
    // Load runs on the test's own thread, so it too has to return from a pipe that nobody writes
    // to.
    settings->Load();
    settings->SetOutputRefreshRate(12.0);
    std::atomic<bool> saved{false};
    // Save gets a thread of its own, so that a Save stuck on the pipe can be noticed and released
    // by the test.
    std::thread saver([&] {
        settings->Save();
        saved = true;
    });
    // Not a fatal assertion: returning here would destroy a thread that was not joined, which ends
    // the whole process.
    EXPECT_TRUE(OrvakTest::PollUntil([&] { return saved.load(); }));
    if (!saved)
    {
        // Lets a writer that waits on the pipe go.
        const int reader = open(m_settingsFile.c_str(), O_RDONLY | O_NONBLOCK);
        // The reader stays open until the thread has ended, because writing to a pipe that has
        // lost its last reader raises SIGPIPE. Its open does not wait for a writer, as it is
        // non-blocking.
        saver.join();
        close(reader);
    }
    else
        saver.join();
    // Save must not put a regular file in the pipe's place either.
    EXPECT_TRUE(std::filesystem::is_fifo(m_settingsFile));
    std::filesystem::remove(m_settingsFile);
}

// A rate of a few per hour would freeze every output, one far above the sample rate would transfer at
// every block: a file's rate is held to what the settings dialog offers, and one that is no positive
// number keeps the factory rate.
TEST_F(DefaultSettingsTest, RefreshRatesAreHeldToTheDialogsRange)
{
    // A tiny rate such as 4.9e-324 is still positive, so it is raised to the minimum and not
    // refused. 500 is read as it stands and 500.5 is lowered to the maximum. Infinity is not
    // treated as a very large rate: like nan, zero and negative values it gives the factory rate.
    const struct
    {
        const char* text;
        double rate;
    } cases[] = {
        {"4.9e-324", CAudioPluginDefaultSettings::kMinOutputRefreshRate},
        {"1e-300", CAudioPluginDefaultSettings::kMinOutputRefreshRate},
        {"1e-3", CAudioPluginDefaultSettings::kMinOutputRefreshRate},
        {"1", 1.0},
        {"33.5", 33.5},
        {"500", 500.0},
        {"500.5", CAudioPluginDefaultSettings::kMaxOutputRefreshRate},
        {"1e300", CAudioPluginDefaultSettings::kMaxOutputRefreshRate},
        {"nan", CAudioPluginDefaultSettings::kFactoryOutputRefreshRate},
        {"inf", CAudioPluginDefaultSettings::kFactoryOutputRefreshRate},
        {"-inf", CAudioPluginDefaultSettings::kFactoryOutputRefreshRate},
        {"0", CAudioPluginDefaultSettings::kFactoryOutputRefreshRate},
        {"-20", CAudioPluginDefaultSettings::kFactoryOutputRefreshRate},
    };
    for (const auto& c : cases)
    {
        WriteFile(m_settingsFile, "<GlobalSettings><version>3</version><outputRefreshRate>" + std::string(c.text) +
                                      "</outputRefreshRate></GlobalSettings>");
        const auto settings = Make(1, 1);
        settings->Load();
        EXPECT_EQ(settings->GetOutputRefreshRate(), c.rate) << c.text;
    }
}

TEST_F(DefaultSettingsTest, AnOversizedFileIsNotRead)
{
    WriteFile(m_settingsFile, "<GlobalSettings><version>3</version><outputRefreshRate>5</outputRefreshRate>"
                              "</GlobalSettings>");
    // Growing the file appends zero bytes, so it still begins with a whole document whose rate is
    // 5. A rate of 5 at the end would show that it was read in spite of its size.
    std::filesystem::resize_file(m_settingsFile, CAudioPluginDefaultSettings::kMaxFileSize + 1);
    const auto settings = Make(1, 1);
    settings->Load();
    EXPECT_EQ(settings->GetOutputRefreshRate(), 50.0);
}

// A settings file is bounded as a state is: one past the bound (a 1 MB file here, that once cost every
// instance seconds to read) is not read, the instance has its factory settings, the system's log says
// so once, naming the file and the bound, and the file is never written over, however the settings
// change; one at the bound is read.
TEST_F(DefaultSettingsTest, AFileBeyondTheBoundIsRefusedSaidAndNeverWrittenOver)
{
    const std::string head = "<GlobalSettings><version>3</version><outputRefreshRate>5</outputRefreshRate><!--";
    const std::string tail = "--></GlobalSettings>";
    // The filler sits inside an XML comment, so the document is well formed at whatever size and
    // the size alone decides. The size must be at least that of head and tail together, or the
    // unsigned subtraction would wrap around to a huge count.
    const auto fileOf = [&](size_t size) { return head + std::string(size - head.size() - tail.size(), 'x') + tail; };
    // This is 1048576 bytes, twice the 524288 named in the message.
    const std::string oversized = fileOf(size_t{1} << 20);
    WriteFile(m_settingsFile, oversized);
    const auto settings = Make(1, 1);
    settings->Load();
    EXPECT_EQ(settings->GetOutputRefreshRate(), CAudioPluginDefaultSettings::kFactoryOutputRefreshRate);
    const std::string refused = "The global settings file '" + m_settingsFile + "' is larger than the 524288 bytes it "
                                "can hold";
    // Fatal, since the code below takes the first message and needs one to be there.
    ASSERT_EQ(m_systemLog.Messages(), (std::vector<std::string>{refused + ": it was not read, and the factory "
                                                                          "settings are used. The file is left as it is."}));
    settings->Load();
    EXPECT_EQ(m_systemLog.Messages().size(), 1u) << "said once";

    // Two changes are saved in turn, yet the log may gain just one message for both of them.
    for (const double rate : {12.0, 13.0})
    {
        settings->SetOutputRefreshRate(rate);
        settings->Save();
        // EXPECT_EQ would print both texts when they differ, a megabyte each.
        EXPECT_TRUE(ReadFile(m_settingsFile) == oversized) << "never written over";
    }
    EXPECT_EQ(m_systemLog.Messages(),
              (std::vector<std::string>{m_systemLog.Messages().front(),
                                        refused + ": the global settings changed are not saved over it."}));

    // The same object loads again, so an earlier refusal must not stick to it. This file has
    // exactly the largest size allowed, and reading it adds no message to the two already there.
    WriteFile(m_settingsFile, fileOf(CAudioPluginDefaultSettings::kMaxFileSize));
    settings->Load();
    EXPECT_EQ(settings->GetOutputRefreshRate(), 5.0) << "a file at the bound is read";
    EXPECT_EQ(m_systemLog.Messages().size(), 2u);
}

// "Not saved" is news each time the file comes to be refused: a file that shrank within the bound
// takes the next save, and once it grows past the bound again the next change not saved is said again.
TEST_F(DefaultSettingsTest, NotSavedIsSaidAgainOnceTheFileWasWritableBetween)
{
    const std::string head = "<GlobalSettings><version>3</version><!--";
    const std::string tail = "--></GlobalSettings>";
    const std::string oversized = head + std::string(size_t{1} << 20, 'x') + tail;
    const std::string unsaved = "The global settings file '" + m_settingsFile + "' is larger than the 524288 bytes "
                                "it can hold: the global settings changed are not saved over it.";
    // Counts just the message about changes not saved; the one about the file not being read also
    // lands in the log and must not disturb the count.
    const auto countUnsaved = [&] {
        const std::vector<std::string> said = m_systemLog.Messages();
        return std::count(said.begin(), said.end(), unsaved);
    };
    WriteFile(m_settingsFile, oversized);
    const auto settings = Make(1, 1);
    settings->Load();
    settings->SetOutputRefreshRate(12.0);
    settings->Save();
    settings->SetOutputRefreshRate(13.0);
    settings->Save();
    EXPECT_EQ(countUnsaved(), 1) << "said once while the file stays refused";

    // The file shrinks without a Load in between, so Save cannot go by what the last Load found
    // and has to look at the file again.
    WriteFile(m_settingsFile, head + tail);
    settings->SetOutputRefreshRate(14.0);
    settings->Save();
    // The closing tag is left out of the search, so it does not matter how many decimals are
    // written after 14.
    EXPECT_NE(ReadFile(m_settingsFile).find("<outputRefreshRate>14"), std::string::npos) << "saved once it shrank";
    EXPECT_EQ(countUnsaved(), 1);

    // Again no Load follows; the second message comes from Save meeting the grown file.
    WriteFile(m_settingsFile, oversized);
    settings->SetOutputRefreshRate(15.0);
    settings->Save();
    EXPECT_TRUE(ReadFile(m_settingsFile) == oversized);
    EXPECT_EQ(countUnsaved(), 2) << "refused again after it grew";
}

// What stands in the settings file's place and is no file (a folder, a pipe, a device, a link that
// leads round in a loop) is not read, as an oversized file is not: said once, naming it and why, the
// factory settings used, nothing written over it. A file that is not there yet is no news.
TEST_F(DefaultSettingsTest, WhatIsNoSettingsFileIsSaidOnce)
{
    // Each case puts something in the file's place; "why" is the reason expected in brackets in
    // the message, and an empty one means that no message is expected. Reading /dev/zero never
    // comes to an end, and the link points to itself, so opening it fails with the system's own
    // error text.
    const struct
    {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string why;
    } cases[] = {
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }, "it is a folder"},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "it is a pipe (FIFO)"},
        {"a device", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "it is a device"},
        {"a link in a loop", [](const std::string& path) { std::filesystem::create_symlink(path, path); },
         "Too many levels of symbolic links"},
        {"nothing", [](const std::string&) {}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // remove_all deletes a link itself and not what it points to, so the device stays
        // untouched and the looping link can be removed.
        std::filesystem::remove_all(m_settingsFile);
        c.make(m_settingsFile);
        // The recorder keeps the messages of the earlier cases, so each case looks just at those
        // that come after this point.
        const size_t before = m_systemLog.Messages().size();
        const auto settings = Make(1, 1);
        // Loaded twice, while a single message is expected.
        settings->Load();
        settings->Load();
        EXPECT_EQ(settings->GetOutputRefreshRate(), CAudioPluginDefaultSettings::kFactoryOutputRefreshRate);
        std::vector<std::string> said = m_systemLog.Messages();
        said.erase(said.begin(), said.begin() + static_cast<std::ptrdiff_t>(before));
        if (c.why.empty())
        {
            // The text after << is evaluated just when the check fails, and then there is a first
            // message to show.
            EXPECT_TRUE(said.empty()) << said.front();
            continue;
        }
        const std::string refused = "The global settings file '" + m_settingsFile + "' cannot be used (" + c.why + ")";
        EXPECT_EQ(said, (std::vector<std::string>{refused + ": it was not read, and the factory settings are used. "
                                                            "The file is left as it is."}));
        // Two changed rates are saved here and again one message is expected for both.
        settings->SetOutputRefreshRate(12.0);
        settings->Save();
        settings->SetOutputRefreshRate(13.0);
        settings->Save();
        said = m_systemLog.Messages();
        // One message for the file not read and one for the changes not saved. Fatal, as the next
        // line takes the last message.
        ASSERT_EQ(said.size(), before + 2);
        EXPECT_EQ(said.back(), refused + ": the global settings changed are not saved over it.");
    }
    std::filesystem::remove_all(m_settingsFile);
}

TEST_F(DefaultSettingsTest, WithoutASettingsPathLoadAndSaveDoNothing)
{
    // Declared before the settings, which are given its address, so that it is destroyed after
    // them.
    CTestFilePaths noFile("");
    CAudioPluginDefaultSettings settings(&noFile);
    settings.SetParamsInfo(MakeInfos(1), MakeInfos(1));
    settings.SetOutputRefreshRate(12.0);
    settings.Save();
    settings.Load();
    EXPECT_EQ(settings.GetOutputRefreshRate(), 12.0) << "Load did not reset";
    EXPECT_FALSE(std::filesystem::exists(m_settingsFile));
}

// Skin files inside the shared data folder are stored relative to it, in any letter case of the
// folder part; others stay absolute.
TEST_F(DefaultSettingsTest, SkinPathsInsideTheDataFolderAreStoredRelative)
{
    std::string upper = SharedDataFolder();
    // The cast is needed because toupper is undefined for negative values, which a plain char of a
    // non-ASCII path can have.
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // Each case gives the path set, the text expected in the document and the path after reading
    // it back. A path in upper case comes back with the folder's own spelling. In the fourth case
    // the folder's name is followed by "x", so it merely begins alike, lies outside the folder and
    // stays absolute. An empty path is written empty and, read as a relative one, becomes the
    // folder with a slash.
    struct SCase
    {
        std::string skin;
        std::string written;
        std::string readBack;
    } cases[] = {
        {SharedDataFolder() + "/Skins/a.xml", "Skins/a.xml", SharedDataFolder() + "/Skins/a.xml"},
        {upper + "/Skins/a.xml", "Skins/a.xml", SharedDataFolder() + "/Skins/a.xml"},
        {"/other/Skins/a.xml", "/other/Skins/a.xml", "/other/Skins/a.xml"},
        {SharedDataFolder() + "x/a.xml", SharedDataFolder() + "x/a.xml", SharedDataFolder() + "x/a.xml"},
        {"", "", SharedDataFolder() + "/"},
    };
    for (const SCase& c : cases)
    {
        const auto settings = Make(1, 1);
        settings->SetSkinFile(c.skin.c_str());
        // A document in memory is enough here, so the settings file plays no part in this test.
        CXmlDataObject document("GlobalSettings", CXmlBaseDataObject::kNamedElements);
        ASSERT_TRUE(settings->Serialize(document));
        char* written = nullptr;
        ASSERT_TRUE(document.ReadString("skinFile", written));
        EXPECT_EQ(PluginTests::TakeText(written), c.written) << c.skin;
        // Another skin is set in between, so the path found after reading cannot be left over from
        // the first call.
        settings->SetSkinFile("/changed.xml");
        ASSERT_TRUE(settings->DeSerialize(document));
        EXPECT_EQ(SkinOf(*settings), c.readBack) << c.skin;
    }
}

TEST_F(DefaultSettingsTest, OnlyTheSettersFireTheirEvents)
{
    CAudioPluginDefaultSettings settings(&m_paths);
    CEventCounter input(settings.GetMIDIInputSettingsChangedEventProvider());
    CEventCounter output(settings.GetMIDIOutputSettingsChangedEventProvider());
    CEventCounter automation(settings.GetAutomationOutputSettingsChangedEventProvider());
    CEventCounter skin(settings.GetSkinFileChangedEventProvider());
    CEventCounter rate(settings.GetOutputRefreshRateChangedEventProvider());
    // The digits stand for input, output, automation, skin and rate, in that order. Taking a count
    // also starts it again, so each text tells what fired since the last one: the rate's 1 in
    // "00001" is gone in "11100".
    const auto all = [&] {
        return std::to_string(input.Take()) + std::to_string(output.Take()) + std::to_string(automation.Take()) +
               std::to_string(skin.Take()) + std::to_string(rate.Take());
    };

    // SetSkinFile and SetDefaultOutputRefreshRate are among these silent calls, although the skin
    // and the rate have events of their own.
    settings.SetParamsInfo(MakeInfos(2), MakeInfos(2));
    settings.Save();
    settings.Load();
    settings.SetSkinFile("/a.xml");
    settings.SetDefaultOutputRefreshRate(30.0);
    EXPECT_EQ(all(), "00000");

    // The default rate of 30 set above did not touch the current rate, which is still 50, so this
    // sets the same value again.
    settings.SetOutputRefreshRate(50.0);
    EXPECT_EQ(all(), "00000") << "the rate did not change";
    settings.SetOutputRefreshRate(25.0);
    EXPECT_EQ(all(), "00001");

    // Each list is handed back exactly as it was read. Unlike the rate, the lists are not compared
    // with what is there before their events fire.
    settings.SetMIDIInputSettings(InputsOf(settings, 2));
    settings.SetMIDIOutputSettings(OutputsOf(settings, 2));
    settings.SetAutomationOutputSettings(AutomationOf(settings, 2));
    EXPECT_EQ(all(), "11100") << "the setters fire even when nothing changed";
}

TEST_F(DefaultSettingsTest, ShorterSourceChangesItsElementsOnly)
{
    // Seven elements meet a source of five, so elements 5 and 6 must keep their factory values.
    const auto settings = Make(7, 1);
    CMIDICCSettings source(5);
    for (int i = 0; i < 5; ++i)
    {
        source.GetItem(i).SetChannel(3);
        source.GetItem(i).SetNumber(40 + i);
    }
    CEventCounter changed(settings->GetMIDIInputSettingsChangedEventProvider());
    settings->SetMIDIInputSettings(source);
    // One event for the whole list, not one for each element.
    EXPECT_EQ(changed.GetCount(), 1);
    const CMIDICCSettings inputs = InputsOf(*settings, 7);
    // Whole elements are copied, range included: the source's [0,0] replaces the [4,14] that came
    // from the parameter.
    EXPECT_EQ(Describe(inputs.GetItem(4)), "ch3 cc44 off curve6 [0,0]");
    EXPECT_EQ(Describe(inputs.GetItem(5)), "ch0 cc5 off curve6 [5,15]");
    EXPECT_EQ(Describe(inputs.GetItem(6)), "ch0 cc6 off curve6 [6,16]");
}

// The event fires with the MIDI input lock held: the listener itself may read the settings again,
// while another thread's read waits until the listener returns.
TEST_F(DefaultSettingsTest, InputEventFiresWithTheLockHeld)
{
    const auto settings = Make(2, 1);
    std::atomic<bool> otherRead{false};
    // Starts as true, so the test also fails if the listener never runs.
    bool otherReadDuringEvent = true;
    std::string listenerRead;
    OrvakTest::CBlockingProbe probe;
    std::thread other;
    OrvakTest::CCountingCommand listener([&] {
        // This reads on the thread that is still inside the setter and already holds the lock, so
        // a lock that the same thread could not take twice would hang here.
        listenerRead = DescribeAll(InputsOf(*settings, 1));
        other = std::thread([&] {
            probe.Arrive();
            (void)InputsOf(*settings, 2);
            otherRead = true;
        });
        // Without this wait the other thread might simply not have reached its read yet, and
        // otherRead would be false without proving that the lock is held.
        EXPECT_TRUE(probe.WaitUntilBlocked());
        otherReadDuringEvent = otherRead;
    });
    settings->GetMIDIInputSettingsChangedEventProvider().AddListener(listener);
    settings->SetMIDIInputSettings(CMIDICCSettings(1));
    // Joined after the setter has returned: the thread cannot finish while the lock is held, so
    // joining it inside the listener would wait for ever.
    other.join();
    // The listener is destroyed before the settings, as it was declared later, so it has to be
    // taken off the provider first.
    settings->GetMIDIInputSettingsChangedEventProvider().RemoveListener(listener);
    // The range [0,0] is that of the new element, not the factory [0,10], so the change is already
    // stored when the event fires.
    EXPECT_EQ(listenerRead, "ch0 cc0 off curve6 [0,0];");
    EXPECT_FALSE(otherReadDuringEvent);
    EXPECT_TRUE(otherRead);
}
} // namespace

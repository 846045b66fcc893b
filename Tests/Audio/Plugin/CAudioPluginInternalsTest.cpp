/*
 * Drives the plug-in internals the way a host adapter does: a filter and an editor are handed
 * over, parameter objects are connected, state goes in and out as XML text, and changed outputs
 * are transferred on request. One configuration is shared by the instances of a test, so its
 * global settings, file paths and initialization count show how instances react to common changes.
 * State is checked mostly by comparing saved texts, while announcements are counted by listeners
 * on the output objects. The last test runs the real analyser through the internals beside a bare
 * one and expects the same outputs.
 */
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"

#include "Orvak/Audio/DSP/CAudioStream.h"
#include "Orvak/Audio/DSP/CDynamicParamsVariations.h"
#include "Orvak/Audio/DSP/CParamsValues.h"
#include "Orvak/Audio/DSP/CProcessBlock.h"
#include "Orvak/Audio/DSP/CRenderRoad.h"
#include "Orvak/Audio/DSP/IOutputDataSync.h"

#include "Audio/Plugin/PluginTestFilter.h"
#include "Audio/Plugin/PluginTestSupport.h"
#include "Orvak/Audio/Plugin/CAudioPluginLegacyPresets.h"
#include "Orvak/Audio/Plugin/CAudioPluginXMLPresets.h"
#include "Orvak/Audio/Plugin/IPluginGUI.h"
#include "Orvak/Audio/Plugin/IPreset.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Model/ISkinDynamicObjectsDictionary.h"
#include "Orvak/SkinEngine/Model/ISkinModel.h"
#include "Orvak/Serialization/DataStreamItems.h"
#include "PluginsFilters/CLumetraPro.h"
#include "Support/CountingCommand.h"
#include "Support/EventCounter.h"
#include "Support/SystemLogRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Orvak::Audio::Plugin::CAudioPluginInternalsBase;
using Orvak::Audio::Plugin::IParamObjects;
using Orvak::Audio::Plugin::IPluginGUIConnections;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::IConstParamInfo;
using Orvak::Serialization::CXmlBaseDataObject;
using Orvak::Serialization::CXmlDataObject;
using Orvak::SkinEngine::ISkinModel;
using OrvakTest::CEventCounter;
using PluginTests::CPluginTestFilter;
using PluginTests::CTestConfiguration;
using PluginTests::TakeText;

namespace
{
// The host adapter's parameter objects over the internals' descriptions, at their defaults.
class CHostParams final : public IParamObjects
{
public:
    // The infos have to come from living internals, since the constructor walks them to build one
    // object per description. Objects and descriptions share their index, so with the internals'
    // inputs object 0 is the bypass and the filter's first input is object 1.
    explicit CHostParams(const Orvak::Containers::IConstVector<IConstParamInfo>& infos)
    {
        for (int i = 0; i < infos.GetCount(); ++i)
        {
            CCaptureParam& param = params.emplace_back();
            param.GetInfo().SetInfo(infos.GetItem(i));
            param.SetValue(infos.GetItem(i).GetDefault());
        }
    }
    [[nodiscard]] int GetCount() const override { return static_cast<int>(params.size()); }
    [[nodiscard]] const Orvak::DataModel::TICaptureObject<float, IConstParamInfo>& GetItem(int index) const override
    {
        return params[index];
    }
    Orvak::DataModel::TICaptureObject<float, IConstParamInfo>& GetItem(int index) override { return params[index]; }
    // A deque, because growing it at the end leaves existing elements where they are; GetItem
    // hands out references into it.
    std::deque<CCaptureParam> params;
};

// An editor with one number of state ("zoom", 1 by default) that notes its connections.
class CTestGUI final : public Orvak::Audio::Plugin::IPluginGUI
{
public:
    // The trace is kept by reference and written even from the destructor, so the string must
    // outlive the editor.
    explicit CTestGUI(std::string& trace) : m_trace(trace) {}
    ~CTestGUI() override { m_trace += "~gui "; }
    void OnIdle() override {}
    // A record adds "gui+ " to the trace and null adds "gui- ". The tests compare the whole trace,
    // so an extra or missing call shows as well as a wrong order.
    void SetConnections(const IPluginGUIConnections* connections) override
    {
        m_trace += connections != nullptr ? "gui+ " : "gui- ";
        record = connections;
    }
    bool Open(void*) override { return true; }
    void Close() override {}
    void SetVisible(bool) override {}
    void SetRect(int, int, int, int) override {}
    void Redraw() override {}
    Orvak::Core::C2DSize GetSize() override { return {}; }
    const char* GetTitle() override { return ""; }
    void* GetNativeView() override { return nullptr; }
    // Size, notification and opacity share one provider, so a listener on any of the three is
    // attached to the same event.
    Orvak::Core::IEventProvider& GetSizeChangedEventProvider() override { return m_event; }
    Orvak::Core::IEventProvider& GetNotificationEventProvider() override { return m_event; }
    float GetOpacity() override { return 1.0f; }
    Orvak::Core::IEventProvider& GetOpacityChangedEventProvider() override { return m_event; }
    bool Serialize(Orvak::Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteInt("zoom", zoom);
    }
    // Going back to 1 before reading makes a document without "zoom" give the default instead of
    // the previous value. The read result is dropped for the same reason: a missing item is no
    // failure here, and an editor at 4 that reads an empty state ends at 1.
    bool DeSerialize(const Orvak::Serialization::IReadDataStream& stream) override
    {
        zoom = 1;
        (void)stream.ReadInt("zoom", zoom);
        return true;
    }

    int zoom = 1;
    const IPluginGUIConnections* record = nullptr;

private:
    std::string& m_trace;
    Orvak::Core::CEventProvider m_event;
};

// An instance as the host adapter builds it: the internals over a test filter of four inputs and two
// outputs, with its editor, connected to parameter objects of its own.
struct SInstance
{
    // Members are built in the order they are declared, and this constructor leans on it: the
    // editor needs the trace, the internals need filter and editor, and both parameter sets are
    // made from the internals' descriptions. Connecting comes last, when everything the record
    // points to exists.
    SInstance(CTestConfiguration& configuration, CPluginTestFilter* filter)
        : filter(filter), gui(new CTestGUI(trace)),
          internals(std::make_unique<CAudioPluginInternalsBase>(filter, 50.0, gui, nullptr, &configuration)),
          inputs(internals->GetInputParamsInfo()), outputs(internals->GetOutputParamsInfo())
    {
        internals->Connect(&inputs, &outputs);
    }
    // The parameter objects are declared after the internals and so are destroyed before them.
    // Disconnecting here lets the internals drop their pointers while the objects still live. A
    // test may have reset the internals itself, hence the check; such a test has to call
    // Disconnect on its own first.
    ~SInstance()
    {
        if (internals != nullptr)
            internals->Disconnect();
    }

    // Gives the state as text, so that two states can be compared with a plain string comparison.
    // The checks are EXPECT because the ASSERT macros need a function that returns void.
    std::string Save() const
    {
        CXmlDataObject document("Preset", CXmlBaseDataObject::kNamedElements);
        EXPECT_TRUE(internals->Serialize(document));
        char* text = nullptr;
        EXPECT_TRUE(document.SaveToText(text));
        return TakeText(text);
    }
    // The result is the verdict of DeSerialize alone. Text that does not parse is reported as a
    // test failure of its own, so false from a well-formed document means that the state was
    // refused.
    bool Load(const std::string& text)
    {
        CXmlDataObject document("Preset", CXmlBaseDataObject::kNamedElements);
        EXPECT_TRUE(document.LoadFromText(text.c_str(), 0)) << text;
        return internals->DeSerialize(document);
    }

    // Declared first and therefore destroyed last: the editor still writes "~gui " when the
    // internals destroy it.
    std::string trace;
    // This pointer and the next are plain views for the tests to reach into. The editor dies with
    // the internals, so gui must not be followed once internals has been reset.
    CPluginTestFilter* filter;
    CTestGUI* gui;
    std::unique_ptr<CAudioPluginInternalsBase> internals;
    CHostParams inputs;
    CHostParams outputs;
};

// GoogleTest builds a new fixture for each test, so changed settings, paths and recorded messages
// do not carry over. Within one test the configuration outlives the instances, which are locals of
// the test body and keep using it.
class AudioPluginInternalsTest : public ::testing::Test
{
protected:
    // Four inputs and two outputs are fixed here, and the tests' numbers follow from that: five
    // input descriptions with the bypass, two output descriptions. The arguments set how many
    // curves, surfaces and strings the filter offers.
    std::unique_ptr<SInstance> MakeInstance(int curves = 0, int surfaces = 0, int strings = 0)
    {
        return std::make_unique<SInstance>(configuration, new CPluginTestFilter(4, 2, curves, surfaces, strings));
    }

    CTestConfiguration configuration;
    OrvakTest::CSystemLogRecorder systemLog;
};

// Every field of every setting away from its global default.
void ChangeEverySetting(Orvak::Containers::IVector<Orvak::Audio::Plugin::IMIDICCSetting>& settings)
{
    // The values depend on the index, so settings that were swapped or shifted on the way would
    // show. Item 1 gets channel 2, number 71, curve 1 and minimum 0.25; item 4 gets channel 5,
    // number 74, curve 4 and minimum 1. The remainders keep the channel in 1 to 16 and the curve
    // in 0 to 11 however many items there are.
    for (int i = 0; i < settings.GetCount(); ++i)
    {
        auto& setting = settings.GetItem(i);
        setting.SetChannel(1 + i % 16);
        setting.SetNumber(70 + i);
        setting.SetEnabled(true);
        setting.SetCurve(i % 12);
        setting.SetMin(0.25f * static_cast<float>(i));
        setting.SetMax(7.25f);
    }
}

// The found pointer is followed at once, so the model must hold a "gain". CModelFile provides it,
// and has to be set up before the instance is made.
Orvak::SkinEngine::CParamObject& FindModelGain(ISkinModel& model)
{
    return *Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CParamObject>(model.GetObjects(), "gain",
                                                                                    false);
}

void SetGain(ISkinModel& model, float value)
{
    Orvak::SkinEngine::CParamObject& gain = FindModelGain(model);
    // The value is set on the message loop thread rather than on the test's. The command captures
    // locals by reference, which holds because the call waits for the command to finish before
    // this function returns.
    Orvak::Core::TSingletonInstance<Orvak::System::CMessageLoopThread, Orvak::System::CCriticalSection> loop;
    OrvakTest::CCountingCommand change([&] { gain.SetValue(value); });
    loop.Acquire()->InvokeAndWait(&change, false);
}

float GetGain(ISkinModel& model)
{
    return FindModelGain(model).GetValue();
}

// A private model file whose reader gives each instance a persistent "gain".
class CModelFile
{
public:
    // Puts a small file in the home directory, points the configuration at it and installs a
    // reader. The reader ignores path and content and fills the model itself, so the file only has
    // to exist. HOME must be set in the environment.
    explicit CModelFile(CTestConfiguration& configuration) : m_configuration(configuration)
    {
        m_configuration.paths.model = std::string(std::getenv("HOME")) + "/model.model";
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement.
        std::ofstream(m_configuration.paths.model) << "<MODEL/>";
        // The loaders are set by a free function that takes no configuration or instance, so they
        // stay in force until replaced; the destructor does that.
        Orvak::Audio::Plugin::SetPluginModelLoaders(
            [](const char*, ISkinModel& model, const IPluginGUIConnections&, Orvak::CoreUtilities::CMemMessageLog&,
               Orvak::Core::ICommand*, Orvak::Core::ICommand*, ISkinModel*) {
                auto* gain = new CCaptureParam();
                // With a maximum of 1 the 0.625 of the round-trip test lies within the range.
                gain->GetInfo().SetMax(1.0f);
                model.AddParam("gain", gain, 1, true);
                // Being persistent is what brings "gain" into the saved state; without it the
                // round-trip case for the model would compare a value that was not written.
                model.MakePersistent("gain", false);
                return true;
            },
            nullptr);
    }
    // Undoes the constructor's three steps. The configuration is held by reference, so it has to
    // outlive this object.
    ~CModelFile()
    {
        Orvak::Audio::Plugin::SetPluginModelLoaders(nullptr, nullptr);
        std::filesystem::remove(m_configuration.paths.model);
        m_configuration.paths.model.clear();
    }
    // A copy's destructor would take away the loader, the file and the path while the other object
    // still counts on them.
    CModelFile(const CModelFile&) = delete;
    CModelFile& operator=(const CModelFile&) = delete;

private:
    CTestConfiguration& m_configuration;
};

// The items go in as they are, without escaping, so the caller must pass well-formed XML. The root
// has the name that the documents in Load are made with.
std::string Wrap(const std::string& items)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Preset>" + items + "</Preset>";
}

// Index 0 is the bypass, so an instance over the four-input filter gives five numbers, such as 0,
// 1, 2, 3, 4 at the defaults.
std::vector<float> Values(const CHostParams& params)
{
    std::vector<float> values;
    for (const CCaptureParam& param : params.params)
        values.push_back(param.GetValue());
    return values;
}
} // namespace

TEST_F(AudioPluginInternalsTest, BypassComesFirstAndSettingsStartFromTheGlobalDefaults)
{
    // Set before the instance exists, and different from the 50 that SInstance passes to the
    // constructor: the 25 expected further down shows that the global rate wins.
    configuration.settings.SetOutputRefreshRate(25.0);
    auto instance = MakeInstance();
    auto& inputs = instance->internals->GetInputParamsInfo();
    // The bypass is put in front of the filter's four inputs, which moves "in0" to index 1. The
    // outputs get no such addition and stay two.
    ASSERT_EQ(inputs.GetCount(), 5);
    const IConstParamInfo& bypass = inputs.GetItem(0);
    EXPECT_STREQ(bypass.GetName(), "Bypass");
    EXPECT_EQ(bypass.GetType(), 0);
    EXPECT_EQ(bypass.GetMin(), 0.0f);
    EXPECT_EQ(bypass.GetMax(), 1.0f);
    EXPECT_EQ(bypass.GetDefault(), 0.0f);
    char* off = nullptr;
    char* on = nullptr;
    bypass.GetValueToText().GetText(0.0f, &off);
    bypass.GetValueToText().GetText(1.0f, &on);
    EXPECT_EQ(TakeText(off), "Off");
    EXPECT_EQ(TakeText(on), "On");
    EXPECT_STREQ(inputs.GetItem(1).GetName(), "in0");
    EXPECT_EQ(instance->internals->GetOutputParamsInfo().GetCount(), 2);

    auto& midi = instance->internals->GetMIDIController();
    // Input settings follow the internals' list, bypass included, and not the filter's own: five
    // instead of four. The two kinds of output settings follow the outputs.
    ASSERT_EQ(midi.GetMIDIInputSettings().GetCount(), 5);
    EXPECT_EQ(midi.GetMIDIOutputSettings().GetCount(), 2);
    EXPECT_EQ(midi.GetAutomationOutputSettings().GetCount(), 2);
    EXPECT_EQ(midi.GetMIDIInputSettings().GetItem(3).GetNumber(), 3) << "the global factory mapping";
    EXPECT_EQ(midi.GetMIDIInputSettings().GetItem(3).GetMax(), 10.0f);
    EXPECT_EQ(configuration.initializations, 1);
    EXPECT_STREQ(instance->internals->GetProgramName(), "User");
    EXPECT_STREQ(instance->internals->GetProductInfo().GetName(), "Test Filter");
    EXPECT_EQ(instance->internals->GetOutputDataSync().GetRefreshRate(), 25.0);

    auto second = MakeInstance();
    EXPECT_EQ(configuration.initializations, 2) << "asked again; the configuration loads only once";
}

// The bank kind is chosen by the factory presets file: a file that loads gives the XML bank even
// without presets; no file gives the filter's own presets.
TEST_F(AudioPluginInternalsTest, FactoryPresetFileChoosesTheBank)
{
    // This instance is made before the test names any presets file, and so shows the bank used
    // without one.
    auto legacy = MakeInstance();
    auto& legacyBank = legacy->internals->GetPresets();
    EXPECT_NE(dynamic_cast<Orvak::Audio::Plugin::CAudioPluginLegacyPresets*>(&legacyBank), nullptr);

    const std::string file = std::string(std::getenv("HOME")) + "/factory.presets";
    std::ofstream(file) << "<Presets><PresetCount>0</PresetCount></Presets>";
    configuration.paths.presets = file;
    auto xml = MakeInstance();
    // The bank is told by its class, since its count proves nothing: the file holds no presets,
    // yet it still selects the XML bank.
    EXPECT_NE(dynamic_cast<Orvak::Audio::Plugin::CAudioPluginXMLPresets*>(&xml->internals->GetPresets()), nullptr);
    EXPECT_EQ(xml->internals->GetPresets().GetCount(), 0);
    std::filesystem::remove(file);
}

// A factory presets file that is there but does not load is a damaged install: the filter's own
// presets stand in, and the system's log says so once in the process, naming the file and why. A file
// that is not there is no news.
TEST_F(AudioPluginInternalsTest, ADamagedFactoryPresetFileIsSaidOnce)
{
    // The bank is made long enough to be cut. Entries 0 to 9 take 63 characters and 10 to 39 take
    // 66, which with the frame makes 2658. Keeping the first 2000 ends the file 12 characters into
    // entry 30, inside an opening tag.
    const std::filesystem::path home = std::getenv("HOME");
    std::string bank = "<Presets><PresetCount>40</PresetCount>";
    for (int i = 0; i < 40; ++i)
        bank += "<Preset" + std::to_string(i) + "><progName>Preset number " + std::to_string(i) +
                "</progName><x>1</x></Preset" + std::to_string(i) + ">";
    bank += "</Presets>";
    ASSERT_GT(bank.size(), 2000u);
    const std::string damage = "it is no whole preset bank: cut short, or damaged";
    // Each case makes something at its path and names the reason the log should give; an empty
    // reason means that nothing may be logged.
    const struct
    {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        std::string reason;
    } cases[] = {
        {"cut.presets", [&](const std::filesystem::path& path) { std::ofstream(path) << bank.substr(0, 2000); },
         damage},
        {"name.presets",
         [](const std::filesystem::path& path) {
             // All tags are closed here, but the name holds a broken character reference. The file
             // is therefore complete in length and still no readable bank, and it is expected to
             // give the same reason as the cut one.
             std::ofstream(path) << "<Presets><PresetCount>1</PresetCount><Preset0><progName>&#<x/>;</progName>"
                                    "</Preset0></Presets>";
         },
         damage},
        {"folder.presets", [](const std::filesystem::path& path) { std::filesystem::create_directory(path); },
         "it is a folder"},
        {"missing.presets", [](const std::filesystem::path&) {}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = home / c.name;
        c.make(path);
        configuration.paths.presets = path.string();
        // The recorder keeps the messages of earlier cases too, so the count is noted first and
        // that many are removed from the front later. What remains was said during this case.
        const size_t before = systemLog.Messages().size();
        // Two instances meet the same path, yet one message is expected. The three damaged paths
        // each get a message of their own, so the limit counts per file and not for the whole run.
        auto first = MakeInstance();
        auto second = MakeInstance();
        EXPECT_NE(dynamic_cast<Orvak::Audio::Plugin::CAudioPluginLegacyPresets*>(&first->internals->GetPresets()),
                  nullptr);
        std::vector<std::string> said = systemLog.Messages();
        said.erase(said.begin(), said.begin() + static_cast<std::ptrdiff_t>(before));
        if (c.reason.empty())
            EXPECT_TRUE(said.empty()) << said.front();
        else
            EXPECT_EQ(said, (std::vector<std::string>{"The installation is damaged: its factory presets file '" +
                                                      path.string() + "' could not be loaded (" + c.reason +
                                                      "); the plug-in goes on without its factory presets. Please "
                                                      "reinstall the software."}));
        // Works for all the cases: it deletes a file or a folder, and a path that does not exist
        // is no error.
        std::filesystem::remove_all(path);
    }
    configuration.paths.presets.clear();
}

TEST_F(AudioPluginInternalsTest, ConnectHandsTheRecordToTheEditorAndDisconnectTakesItBack)
{
    auto instance = MakeInstance(1, 1, 1);
    CAudioPluginInternalsBase& internals = *instance->internals;
    // SInstance has already connected, so the editor holds the record by now. Comparing addresses
    // shows that it got the internals' own record and not a copy.
    ASSERT_EQ(instance->gui->record, &internals.GetConnections());
    const IPluginGUIConnections& record = internals.GetConnections();
    EXPECT_EQ(record.GetInputParams(), &instance->inputs);
    EXPECT_EQ(record.GetOutputParams(), &instance->outputs);
    EXPECT_EQ(record.GetOutputCurves(), &internals.GetOutputCurves());
    EXPECT_EQ(record.GetOutputStrings(), &internals.GetOutputStrings());
    EXPECT_EQ(record.GetOutputSurfaces(), &internals.GetOutputSurfaces());
    EXPECT_EQ(record.GetModel(), &internals.GetModel());
    // The internals themselves serve as the state object of the record.
    EXPECT_EQ(record.GetState(), &internals);
    EXPECT_EQ(record.GetPresets(), &internals.GetPresets());
    EXPECT_EQ(record.GetFilePaths(), &configuration.paths);
    EXPECT_EQ(record.GetDefaultSettings(), &configuration.settings);
    EXPECT_EQ(record.GetMIDIInputUseDefaults(), &internals.GetMIDIInputUseDefaults());
    EXPECT_STREQ(record.GetProductInfo()->GetName(), "Test Filter");

    // The record stays in place and its pointers become null, so the reference taken above may
    // still be read here. It must not be used after the reset below.
    internals.Disconnect();
    EXPECT_EQ(instance->trace, "gui+ gui- ");
    EXPECT_EQ(record.GetInputParams(), nullptr);
    EXPECT_EQ(record.GetModel(), nullptr);
    instance->internals.reset();
    // Destroying the internals takes the record from the editor once more before deleting it,
    // which gives the second "gui- " after the one from Disconnect.
    EXPECT_EQ(instance->trace, "gui+ gui- gui- ~gui ");
}

// A transfer copies what changed, and announces it only once everything is stored: a reader woken by
// the first curve already finds the new text.
TEST_F(AudioPluginInternalsTest, TransferCopiesChangedOutputsThenAnnouncesThem)
{
    auto instance = MakeInstance(2, 1, 2);
    CPluginTestFilter& filter = *instance->filter;
    CAudioPluginInternalsBase& internals = *instance->internals;
    // The counters are attached before the first transfer, so that an announcement without a
    // change would be seen. Take returns the count and starts again from zero, as the later checks
    // of the second string rely on.
    CEventCounter curve0(internals.GetOutputCurves().GetItem(0).GetValueChangedEventProvider());
    CEventCounter curve1(internals.GetOutputCurves().GetItem(1).GetValueChangedEventProvider());
    CEventCounter surface(internals.GetOutputSurfaces().GetItem(0).GetValueChangedEventProvider());
    CEventCounter string0(internals.GetOutputStrings().GetItem(0).GetValueChangedEventProvider());
    CEventCounter string1(internals.GetOutputStrings().GetItem(1).GetValueChangedEventProvider());

    internals.UpdateOutputData();
    EXPECT_EQ(curve0.GetCount() + curve1.GetCount() + surface.GetCount() + string0.GetCount() + string1.GetCount(), 0)
        << "nothing changed since construction";

    std::string seenByReader;
    // Runs while curve 0 is being announced and reads string 1 at that moment. If the transfer
    // announced each object right after copying it, the reader would still find the old text.
    OrvakTest::CCountingCommand reader(
        [&] { seenByReader = TakeText(internals.GetOutputStrings().GetItem(1).CreateValue()); });
    internals.GetOutputCurves().GetItem(0).GetValueChangedEventProvider().AddListener(reader);

    // Sets the curve and marks it as changed. The next line changes curve 1 without the mark, and
    // its copy has to stay at 0: the transfer goes by the flags and does not compare curves.
    filter.ChangeCurve(0, 3.0f);
    filter.curves.functions[1].SetValue(9.0f); // changed without its flag: not copied
    filter.strings.SetValue(1, "L 30");
    internals.UpdateOutputData();
    EXPECT_EQ(curve0.Take(), 1);
    EXPECT_EQ(curve1.Take(), 0);
    EXPECT_EQ(string0.Take(), 0);
    EXPECT_EQ(string1.Take(), 1);
    EXPECT_EQ(seenByReader, "L 30");
    EXPECT_FALSE(filter.curvesDirty.items[0].IsDirty()) << "the flag is cleared once copied";
    std::unique_ptr<Orvak::Math::IFunction> copy0(internals.GetOutputCurves().GetItem(0).CreateValue());
    std::unique_ptr<Orvak::Math::IFunction> copy1(internals.GetOutputCurves().GetItem(1).CreateValue());
    EXPECT_EQ(copy0->Evaluate(0.0f), 3.0f);
    EXPECT_EQ(copy1->Evaluate(0.0f), 0.0f);

    filter.strings.SetValue(1, nullptr);
    // Only the flag is set, the surface itself stays as it was, and one announcement is still
    // expected.
    filter.surfacesDirty.items[0].SetDirty();
    internals.UpdateOutputData();
    EXPECT_EQ(string1.Take(), 1) << "a text that becomes null changed";
    EXPECT_EQ(surface.Take(), 1);
    EXPECT_EQ(TakeText(internals.GetOutputStrings().GetItem(1).CreateValue()), "(null)");
    // The reader is declared after the instance and so is destroyed first; it has to leave the
    // provider before that.
    internals.GetOutputCurves().GetItem(0).GetValueChangedEventProvider().RemoveListener(reader);
}

TEST_F(AudioPluginInternalsTest, GlobalChangesReachTheInstanceWhileItFollowsThem)
{
    auto instance = MakeInstance();
    CAudioPluginInternalsBase& internals = *instance->internals;
    auto& global = configuration.settings;
    // A scratch controller sized like the instance, with five inputs and two outputs. It is filled
    // from the global settings, so that after one edit the list written back differs in a single
    // channel.
    Orvak::Audio::Plugin::CMIDIController changed(5, 2);
    global.GetMIDIInputSettings(changed.GetMIDIInputSettings());
    changed.GetMIDIInputSettings().GetItem(2).SetChannel(9);
    global.SetMIDIInputSettings(changed.GetMIDIInputSettings());
    // The new value is checked straight after the global setter returns, so the change must have
    // been passed on within that call.
    EXPECT_EQ(internals.GetMIDIController().GetMIDIInputSettings().GetItem(2).GetChannel(), 9);

    // The document turns following off but brings no settings of its own. The instance keeps the
    // channel 9 it had taken over, and the later global 4 does not reach it.
    ASSERT_TRUE(instance->Load(Wrap("<version>2</version><MIDIInputDefault>0</MIDIInputDefault>")));
    EXPECT_FALSE(internals.GetMIDIInputUseDefaults().GetValue());
    changed.GetMIDIInputSettings().GetItem(2).SetChannel(4);
    global.SetMIDIInputSettings(changed.GetMIDIInputSettings());
    EXPECT_EQ(internals.GetMIDIController().GetMIDIInputSettings().GetItem(2).GetChannel(), 9)
        << "an instance with its own settings keeps them";

    // The refresh rate is not tied to the MIDI switch: the instance that has stopped following the
    // MIDI input settings still takes the new rate.
    global.SetOutputRefreshRate(10.0);
    EXPECT_EQ(internals.GetOutputDataSync().GetRefreshRate(), 10.0);

    // A filter that paces itself gets the rate, and counts its frames itself.
    auto* pacedFilter = new CPluginTestFilter(1, 1, 0, 0, 0);
    // The filter gets its pacing object before the internals are built over it, and the internals
    // must then hand out that very object instead of one of their own.
    pacedFilter->ownSync = std::make_unique<Orvak::Audio::DSP::COutputDataSync>();
    SInstance paced(configuration, pacedFilter);
    EXPECT_EQ(&paced.internals->GetOutputDataSync(), pacedFilter->ownSync.get());
    global.SetOutputRefreshRate(20.0);
    EXPECT_EQ(pacedFilter->ownSync->GetRefreshRate(), 20.0);

    // Gone instances are no longer told.
    instance.reset();
    // Resetting the internals makes the destructor of SInstance skip its Disconnect, so it is
    // called here while the parameter objects still exist.
    paced.internals->Disconnect();
    paced.internals.reset();
    // Nothing is asserted about these four calls. They change the global settings after all
    // instances are gone, when a listener left behind would be called on a destroyed object.
    global.SetOutputRefreshRate(30.0);
    global.SetMIDIInputSettings(changed.GetMIDIInputSettings());
    global.SetMIDIOutputSettings(changed.GetMIDIOutputSettings());
    global.SetAutomationOutputSettings(changed.GetAutomationOutputSettings());
}

TEST_F(AudioPluginInternalsTest, SampleRateReachesPacingBypassAndFilter)
{
    auto instance = MakeInstance();
    bool reset = true;
    instance->internals->SetSampleRate(48000.0, reset);
    EXPECT_EQ(instance->filter->sampleRate, 48000.0);
    // The interface is cast to the concrete class to read its period. That holds because this
    // filter brings no pacing object of its own, unlike the paced filter in the test before.
    auto& sync = static_cast<Orvak::Audio::DSP::COutputDataSync&>(instance->internals->GetOutputDataSync());
    EXPECT_EQ(sync.GetPeriod(), 960) << "50 transfers a second at 48 kHz";
    EXPECT_TRUE(sync.IsDue()) << "a new rate makes the next check due";
    // Clears the due state that the new rate has set, so that counting starts at zero. With a
    // period of 960 frames, 959 must not be enough and one more must be, which checks the exact
    // edge.
    sync.Reset();
    instance->internals->AdvanceOutputDataSync(959);
    EXPECT_FALSE(sync.IsDue());
    instance->internals->AdvanceOutputDataSync(1);
    EXPECT_TRUE(sync.IsDue());
}

// Every kind of state survives a write and a read into a fresh instance: the second write equals the
// first, item for item.
TEST_F(AudioPluginInternalsTest, StateRoundTripsThroughAFreshInstance)
{
    using Change = std::function<void(SInstance&)>;
    struct SCase
    {
        const char* name;
        Change change;
    };
    const SCase cases[] = {
        {"defaults", [](SInstance&) {}},
        {"parameters and name",
         [](SInstance& s) {
             // The name holds characters with a meaning in XML, so it survives only if writing
             // escapes them and reading restores them.
             s.internals->SetProgramName("Wide <mix> & more");
             // The bypass goes to 1 and the others to 1.5, 2.5, 3.5 and 4.5, half a step off their
             // defaults 1 to 4. A value that was not restored or landed in the wrong place would
             // show.
             for (size_t i = 0; i < s.inputs.params.size(); ++i)
                 s.inputs.params[i].SetValue(i == 0 ? 1.0f : 0.5f + static_cast<float>(i));
         }},
        {"own MIDI input",
         [](SInstance& s) {
             // While this switch is on the instance follows the global settings, so it is turned
             // off before the settings become its own.
             s.internals->GetMIDIInputUseDefaults().SetValue(false);
             ChangeEverySetting(s.internals->GetMIDIController().GetMIDIInputSettings());
         }},
        {"own MIDI output",
         [](SInstance& s) {
             s.internals->GetMIDIOutputUseDefaults().SetValue(false);
             ChangeEverySetting(s.internals->GetMIDIController().GetMIDIOutputSettings());
         }},
        {"own automation",
         [](SInstance& s) {
             s.internals->GetAutomationOutputUseDefaults().SetValue(false);
             auto& settings = s.internals->GetMIDIController().GetAutomationOutputSettings();
             // The two outputs get different values, enabled for item 0 and disabled for item 1,
             // so that an exchange of the two would be noticed.
             for (int i = 0; i < settings.GetCount(); ++i)
                 settings.GetItem(i).SetEnabled(i % 2 == 0);
         }},
        {"editor and model state",
         [](SInstance& s) {
             s.gui->zoom = 3;
             // A failed ASSERT leaves this lambda and not the test; it keeps SetGain from
             // following a null model.
             ASSERT_NE(s.internals->GetModel().GetSkinModel(), nullptr);
             SetGain(*s.internals->GetModel().GetSkinModel(), 0.625f);
         }},
    };
    // Set up ahead of the loop, so that source and target of each case get a model with "gain".
    // Being declared outside, it also outlives them.
    CModelFile model(configuration);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto source = MakeInstance();
        c.change(*source);
        const std::string written = source->Save();
        // Shows that saving leaves the state alone; otherwise the comparison with the target's
        // text would mean little.
        EXPECT_EQ(source->Save(), written) << "writing twice gives the same document";
        auto target = MakeInstance();
        ASSERT_TRUE(target->Load(written));
        EXPECT_EQ(target->Save(), written);
        // Equal texts alone would miss a value that neither instance writes, so parameters and
        // gain are also compared directly.
        EXPECT_EQ(Values(target->inputs), Values(source->inputs));
        EXPECT_EQ(GetGain(*target->internals->GetModel().GetSkinModel()),
                  GetGain(*source->internals->GetModel().GetSkinModel()));
    }
}

TEST_F(AudioPluginInternalsTest, MissingItemsTakeTheirDefaults)
{
    auto instance = MakeInstance();
    CAudioPluginInternalsBase& internals = *instance->internals;
    // Parameters, zoom and the automation switch are moved off their defaults first, so that
    // finding the defaults afterwards proves that loading put them there.
    instance->inputs.params[0].SetValue(1.0f);
    instance->inputs.params[2].SetValue(9.0f);
    instance->gui->zoom = 4;
    internals.GetAutomationOutputUseDefaults().SetValue(false);

    ASSERT_TRUE(instance->Load(Wrap("<version>1</version><AutomationOutputDefault>0</AutomationOutputDefault>")));
    // A document without a name gives "Default", which differs from the "User" of a new instance.
    EXPECT_STREQ(internals.GetProgramName(), "Default");
    EXPECT_EQ(Values(instance->inputs), (std::vector<float>{0, 1, 2, 3, 4}));
    EXPECT_EQ(instance->gui->zoom, 1) << "the editor read an empty state";
    EXPECT_TRUE(internals.GetMIDIInputUseDefaults().GetValue());
    EXPECT_TRUE(internals.GetAutomationOutputUseDefaults().GetValue()) << "a version 1 document has no automation";

    // "param3" missing: input object 4 takes its default, the others their values.
    ASSERT_TRUE(instance->Load(Wrap("<version>2</version><inputParams><paramCount>4</paramCount><param0>5</param0>"
                                    "<param1>6</param1><param2>7</param2></inputParams>")));
    // The document numbers the filter's inputs from 0 without the bypass, so "param0" with its 5
    // belongs to object 1. The bypass has an item of its own; it is missing here and falls back to
    // 0.
    EXPECT_EQ(Values(instance->inputs), (std::vector<float>{0, 5, 6, 7, 4}));

    // The switch goes off before saving so that the document carries the instance's own input
    // settings. Their count is 5 where the parameter count in the document above is 4.
    internals.GetMIDIInputUseDefaults().SetValue(false);
    const std::string written = instance->Save();
    EXPECT_NE(written.find("<settingCount>5</settingCount>"), std::string::npos)
        << "one setting per input, bypass included";
}

// A document that is not a sound plug-in state is refused whole: nothing of the instance changes, and
// the check says what of it is wrong, naming the item as it lies in the document.
TEST_F(AudioPluginInternalsTest, UnsoundDocumentIsRefusedAndChangesNothing)
{
    // Pairs the items of a document with the exact damage text. Nested items are named by their
    // path with slashes. The value 1e50 is refused as no number although it is written like one:
    // it is beyond the range of a float, which ends near 3.4e38.
    const struct
    {
        const char* items;
        const char* damage;
    } refused[] = {
        {"", "it holds none of the items of a plug-in state"},
        {"<skinFile>a.xml</skinFile>", "it holds none of the items of a plug-in state"},
        {"<version>3</version><progName>x</progName>", "its version 3 is none this plug-in reads (0 to 2)"},
        {"<version>-1</version>", "its version -1 is none this plug-in reads (0 to 2)"},
        {"<version>two</version>", "the item 'version' is not a whole number"},
        {"<version>2</version><bypass>on</bypass>", "the item 'bypass' is not a number"},
        {"<version>2</version><bypass>1e50</bypass>", "the item 'bypass' is not a number"},
        {"<version>2</version><inputParams><param1>loud</param1></inputParams>",
         "the item 'inputParams/param1' is not a number"},
        {"<version>2</version><inputParams><paramCount>x</paramCount></inputParams>",
         "the item 'inputParams/paramCount' is not a whole number"},
        {"<version>2</version><inputParams>3</inputParams>", "the item 'inputParams' holds text where it holds items"},
        {"<version>2</version><MIDIInputDefault>maybe</MIDIInputDefault>",
         "the item 'MIDIInputDefault' is neither 0 nor 1"},
        {"<version>2</version><MIDIInputDefault>0</MIDIInputDefault><MIDIInputSettings>x</MIDIInputSettings>",
         "the item 'MIDIInputSettings' holds text where it holds items"},
        {"<version>2</version><MIDIInputDefault>0</MIDIInputDefault>"
         "<MIDIInputSettings><setting1><min>low</min></setting1></MIDIInputSettings>",
         "the item 'MIDIInputSettings/setting1/min' is not a number"},
        {"<version>2</version><MIDIOutputDefault>0</MIDIOutputDefault>"
         "<MIDIOutputSettings><setting0>x</setting0></MIDIOutputSettings>",
         "the item 'MIDIOutputSettings/setting0' holds text where it holds items"},
        {"<version>2</version><AutomationOutputDefault>0</AutomationOutputDefault>"
         "<AutomationOutputSettings><setting0><enabled>yes</enabled></setting0></AutomationOutputSettings>",
         "the item 'AutomationOutputSettings/setting0/enabled' is neither 0 nor 1"},
        {"<version>2</version><GUI>big</GUI>", "the item 'GUI' holds text where it holds items"},
        {"<version>2</version><model>m</model>", "the item 'model' holds text where it holds items"},
    };
    auto instance = MakeInstance();
    CAudioPluginInternalsBase& internals = *instance->internals;
    // Name, parameter, zoom and MIDI channel are moved off their defaults, so that a load which
    // reset or changed something before refusing would alter the saved text.
    internals.SetProgramName("Mine");
    instance->inputs.params[1].SetValue(7.0f);
    instance->gui->zoom = 5;
    internals.GetMIDIInputUseDefaults().SetValue(false);
    internals.GetMIDIController().GetMIDIInputSettings().GetItem(1).SetChannel(12);
    const std::string before = instance->Save();
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.items);
        EXPECT_FALSE(instance->Load(Wrap(c.items)));
        EXPECT_EQ(instance->Save(), before);
        CXmlDataObject document("Preset", CXmlBaseDataObject::kNamedElements);
        // Load keeps its document to itself, so the text is parsed again for the check. The check
        // is static and learns the shape of the state from the two counts, five inputs with the
        // bypass and two outputs.
        ASSERT_TRUE(document.LoadFromText(Wrap(c.items).c_str(), 0));
        EXPECT_EQ(CAudioPluginInternalsBase::FindStateDamage(document, internals.GetInputParamsInfo().GetCount(),
                                                             internals.GetOutputParamsInfo().GetCount()),
                  c.damage);
    }

    // Sound documents with unknowns: an unknown curve is linear, an out-of-range value is clamped.
    ASSERT_TRUE(instance->Load(Wrap("<version>2</version><inputParams><param0>99</param0></inputParams>"
                                    "<MIDIInputDefault>0</MIDIInputDefault><MIDIInputSettings><setting1>"
                                    "<curve>wobbly</curve></setting1></MIDIInputSettings>")));
    // "param0" is object 1 because of the bypass, and its 99 is brought down to the maximum of 10.
    // The MIDI settings count the bypass, so "setting1" is item 1 without a shift.
    EXPECT_EQ(instance->inputs.params[1].GetValue(), 10.0f);
    EXPECT_EQ(internals.GetMIDIController().GetMIDIInputSettings().GetItem(1).GetCurve(), 6);
}

// The product's analyser behind the internals: its rows after the bypass, a MIDI input setting for each,
// and a setting of each kind per output.
TEST_F(AudioPluginInternalsTest, AnalyserInstanceHasTheBypassAndItsOwnRows)
{
    // There is no editor, and the test does not call Connect, so what follows has to work without
    // parameter objects from a host, writing and reading the state included.
    CAudioPluginInternalsBase internals(new PluginsFilters::CLumetraPro(), 50.0, nullptr, nullptr, &configuration);
    auto& inputs = internals.GetInputParamsInfo();
    // Nineteen rows of the analyser and the bypass in front of them.
    ASSERT_EQ(inputs.GetCount(), 20);
    EXPECT_STREQ(inputs.GetItem(0).GetName(), "Bypass");
    EXPECT_STREQ(inputs.GetItem(1).GetName(), "Precision");
    EXPECT_EQ(internals.GetOutputParamsInfo().GetCount(), 7);
    auto& midi = internals.GetMIDIController();
    EXPECT_EQ(midi.GetMIDIInputSettings().GetCount(), 20);
    EXPECT_EQ(midi.GetMIDIOutputSettings().GetCount(), 7);
    EXPECT_EQ(midi.GetAutomationOutputSettings().GetCount(), 7);
    // The upper end of a MIDI input setting starts at the maximum of the parameter with the same
    // index.
    EXPECT_EQ(midi.GetMIDIInputSettings().GetItem(1).GetMax(), inputs.GetItem(1).GetMax());
    EXPECT_NE(dynamic_cast<Orvak::Audio::Plugin::CAudioPluginLegacyPresets*>(&internals.GetPresets()), nullptr);
    EXPECT_EQ(internals.GetPresets().GetCount(), 0) << "the analyser has no built-in presets";
    EXPECT_EQ(internals.GetOutputCurves().GetCount(), 4);

    // Without an editor its state is an empty object, and reading skips it.
    CXmlDataObject document("Preset", CXmlBaseDataObject::kNamedElements);
    EXPECT_TRUE(internals.Serialize(document));
    EXPECT_TRUE(Orvak::Serialization::HasObjectItem(document, "GUI"));
    EXPECT_TRUE(internals.DeSerialize(document));
}

// The undo history keeps the same document in its own snapshots, which the state check must accept.
TEST_F(AudioPluginInternalsTest, UndoAndRedoRestoreTheState)
{
    auto instance = MakeInstance();
    CAudioPluginInternalsBase& internals = *instance->internals;
    auto& history = internals.GetHistory();
    // The starting state has to be recorded before anything changes, since Undo returns to the
    // record before the latest one. With the single record made after the changes there would be
    // nothing to go back to.
    history.Record();
    const std::string first = instance->Save();
    internals.SetProgramName("Changed");
    instance->inputs.params[3].SetValue(8.0f);
    internals.GetMIDIInputUseDefaults().SetValue(false);
    ChangeEverySetting(internals.GetMIDIController().GetMIDIInputSettings());
    // Name, parameter, switch and settings are changed between two records, so one Undo has to
    // take all of them back together.
    history.Record();
    const std::string second = instance->Save();
    ASSERT_TRUE(history.CanUndo());
    history.Undo();
    EXPECT_EQ(instance->Save(), first);
    history.Redo();
    EXPECT_EQ(instance->Save(), second);
}

namespace
{
// The host adapter's road through the internals, for a stereo filter whose parameters stay at their
// defaults: the block record, the bypass manager, the pacing and, when due, the output transfer.
class CInternalsRoad
{
public:
    // The filter reference is set before the members that need its parameter count. That count is
    // the filter's own, without the bypass, which goes through the bypass manager instead.
    CInternalsRoad(CAudioPluginInternalsBase& internals, double sampleRate)
        : m_internals(internals), m_filter(internals.GetFilter()),
          m_current(m_filter.GetInputParamsInfo().GetCount()), m_host(m_filter.GetInputParamsInfo().GetCount()),
          m_record(2, m_filter.GetInputParamsInfo().GetCount()), m_inputs(2, m_inputStreams),
          m_outputs(2, m_outputStreams)
    {
        for (int i = 0; i < m_host.GetCount(); ++i)
        {
            // Current and host values start out equal and nothing changes them later, so the
            // parameters stay still through the whole run.
            m_host.SetValue(i, m_filter.GetInputParamsInfo().GetItem(i).GetDefault());
            m_current.SetValue(i, m_host.GetValue(i));
        }
        bool reset = true;
        m_internals.SetSampleRate(sampleRate, reset);
    }

    // Handles one block and returns true if it ended in an output transfer, which the test
    // compares with the reference. The buffers must hold two channels of at least the given number
    // of frames.
    bool Render(float* const* inputs, float* const* outputs, int frames)
    {
        Orvak::Audio::DSP::FillParamsVariations(m_record, m_current, m_host, frames, m_rampFlag);
        m_internals.GetBypassManager().SetBypass(false);
        for (int c = 0; c < 2; ++c)
        {
            m_inputStreams[c].SetBuffer(inputs[c], 0, frames, 1);
            m_outputStreams[c].SetBuffer(outputs[c], 0, frames, 1);
        }
        Orvak::Audio::DSP::CProcessBlock block;
        block.inputs = &m_inputs;
        block.outputs = &m_outputs;
        block.frameCount = frames;
        block.variations = &m_record;
        m_internals.GetBypassManager().Process(m_filter, block);
        // Frames are counted after processing, so that a transfer which falls due in this block
        // already covers its audio.
        m_internals.AdvanceOutputDataSync(frames);
        Orvak::Audio::DSP::IOutputDataSync& sync = m_internals.GetOutputDataSync();
        if (!sync.IsDue())
            return false;
        // The pacing starts over first. Then the filter brings its outputs up to date, and only
        // after that do the internals copy and announce them; the other way round the copies would
        // be one transfer old.
        sync.Reset();
        m_filter.UpdateOutputs();
        m_internals.UpdateOutputData();
        return true;
    }

private:
    CAudioPluginInternalsBase& m_internals;
    Orvak::Audio::DSP::IFilter& m_filter;
    Orvak::Audio::DSP::CParamsValues m_current;
    Orvak::Audio::DSP::CParamsValues m_host;
    Orvak::Audio::DSP::CDynamicParamsVariations m_record;
    // Kept between blocks, because the same flag is passed to each filling of the parameter
    // record.
    bool m_rampFlag = true;
    // The stream arrays are declared ahead of the two stream sets built over them, so they are
    // constructed first and destroyed last.
    Orvak::Audio::DSP::CAudioStream m_inputStreams[2];
    Orvak::Audio::DSP::CAudioStream m_outputStreams[2];
    Orvak::Audio::DSP::CAudioStreams m_inputs;
    Orvak::Audio::DSP::CAudioStreams m_outputs;
};
} // namespace

// One second of left-only audio through the internals gives the outputs of the bare analyser on the
// tests' render road, and every transfer announces exactly the curves it copied, once each.
TEST_F(AudioPluginInternalsTest, AnalyserOutputsThroughTheInternalsMatchTheBareAnalyser)
{
    constexpr double kRate = 44100.0;
    constexpr int kBlock = 512;
    CAudioPluginInternalsBase internals(new PluginsFilters::CLumetraPro(), 50.0, nullptr, nullptr, &configuration);
    CInternalsRoad road(internals, kRate);
    // Declared before the reference road that renders through it, so that it is still there when
    // the road is destroyed.
    PluginsFilters::CLumetraPro bare;
    Orvak::Audio::DSP::CRenderRoad reference(bare, kRate, 50.0);

    // Counters are attached to the curves before the first block, so that the announcements of the
    // first transfer count too.
    std::vector<std::unique_ptr<CEventCounter>> curveEvents;
    for (int i = 0; i < internals.GetOutputCurves().GetCount(); ++i)
        curveEvents.push_back(
            std::make_unique<CEventCounter>(internals.GetOutputCurves().GetItem(i).GetValueChangedEventProvider()));

    std::vector<float> left(kBlock);
    std::vector<float> right(kBlock, 0.0f);
    std::vector<float> outLeft(kBlock);
    std::vector<float> outRight(kBlock);
    std::vector<float> refLeft(kBlock);
    std::vector<float> refRight(kBlock);
    int transfers = 0;
    int totalAnnounced = 0;
    // Starts run from 0 to 44032 in steps of 512, which makes 87 blocks; the last one goes past
    // the full second.
    for (int start = 0; start < static_cast<int>(kRate); start += kBlock)
    {
        // The phase comes from the running frame number and not from the index in the block, so
        // the sine continues across block borders. A step of 0.05 radians is about 351 Hz at this
        // rate. The right channel stays at zero.
        for (int i = 0; i < kBlock; ++i)
            left[i] = 0.5f * std::sin(0.05f * static_cast<float>(start + i));
        float* inputs[] = {left.data(), right.data()};
        float* outputs[] = {outLeft.data(), outRight.data()};
        float* refOutputs[] = {refLeft.data(), refRight.data()};
        const bool due = road.Render(inputs, outputs, kBlock);
        // The reference counts the curves it has taken since the start, so the number before this
        // block is kept and the difference gives this transfer's share.
        const int takenBefore = reference.GetTakenCurveCount();
        // Both roads must agree for each block on whether a transfer was due. Once they were out
        // of step the comparisons below would set different moments side by side, so the test
        // stops here.
        ASSERT_EQ(reference.Render(inputs, 2, refOutputs, 2, kBlock), due);
        if (!due)
            continue;
        ++transfers;
        int announced = 0;
        for (auto& events : curveEvents)
        {
            // Taking the count also clears it, so that the next transfer is judged on its own.
            const int count = events->Take();
            EXPECT_LE(count, 1) << "a curve is announced once per transfer";
            announced += count;
        }
        EXPECT_EQ(announced, reference.GetTakenCurveCount() - takenBefore) << "at frame " << start;
        totalAnnounced += announced;
        // Compared for exact equality: both analysers get the same samples in the same blocks, so
        // no tolerance is needed.
        auto& values = internals.GetFilter().GetOutputParams();
        for (int i = 0; i < values.GetCount(); ++i)
            ASSERT_EQ(values.GetValue(i), reference.GetOutputs().GetValue(i)) << "output " << i << " at " << start;
    }
    EXPECT_EQ(transfers, reference.GetTransferCount());
    // At 50 transfers a second one is due about every 882 frames, which is less than two blocks.
    // Even with two whole blocks for each transfer, the 87 blocks give at least 43.
    EXPECT_GT(transfers, 40);
    EXPECT_GT(totalAnnounced, transfers) << "the analyser's curves change as the signal plays";
}

/*
 * Checks how the parts of a plug-in instance (parameters, curves, surfaces, strings and MIDI
 * settings) appear as named objects in a skin model, and how values travel between the two. The
 * fixture tests build hand-made parts, expose them or load a small model file, then change a
 * value, tick a fake timer and count listener runs. The fakes make delivery happen at a known
 * moment, so exact counts can be expected. The end-to-end tests connect a whole instance instead,
 * where a real message loop thread carries the changes and results have to be polled for. Objects
 * that others point at are declared first, so they are destroyed last.
 */
#include "Orvak/Audio/Plugin/PluginModelObjects.h"

#include "Orvak/Audio/DSP/CProcessInfo.h"
#include "Orvak/Audio/DSP/CRenderRoad.h"
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"
#include "Orvak/Audio/Plugin/CAudioPluginRoadInstance.h"
#include "Orvak/Audio/Plugin/CGUIConnections.h"
#include "Orvak/Audio/Plugin/CMIDIController.h"
#include "Orvak/Audio/Plugin/PluginLoadTimeRows.h"
#include "Orvak/Audio/Plugin/TMTCaptureObjectFactory.h"
#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Containers/IConstValueIterator.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/DataModel/Objects/CProductInfo.h"
#include "Orvak/Runtime/ModuleStartup.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/CSkinModelExposure.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Model/ISkinDynamicObjectsDictionary.h"
#include "Orvak/SkinEngine/Parser/ReportParsingLog.h"

#include "Audio/Plugin/PluginTestFilter.h"
#include "Audio/Plugin/PluginTestSupport.h"
#include "PluginsFilters/CLumetraPro.h"
#include "Support/CountingCommand.h"
#include "Support/FakeThreadInvoker.h"
#include "Support/FakeTimerProvider.h"
#include "Support/FifoWithoutWriter.h"
#include "Support/SystemLogRecorder.h"
#include "Support/TextCounting.h"
#include "Support/Waiting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using Orvak::Audio::Plugin::CGUIConnections;
using Orvak::Audio::Plugin::IMIDICCSetting;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::DataModel::Objects::IConstParamInfo;
using Orvak::SkinEngine::CConstParamObject;
using Orvak::SkinEngine::CParamObject;
using Orvak::SkinEngine::CSkinModel;
using Orvak::SkinEngine::CSkinModelExposure;
using Orvak::SkinEngine::FindDictionaryObject;
using Orvak::SkinEngine::ISkinDynamicObjectsDictionary;
using OrvakTest::CCountingCommand;
using PluginTests::TakeText;

namespace
{
using CParamItems = PluginTests::TItems<CCaptureParam, Orvak::DataModel::TICaptureObject<float, IConstParamInfo>>;
using CCurveItems = PluginTests::TItems<Orvak::Audio::Plugin::CMTCurveFactory,
                                        Orvak::DataModel::TIConstCaptureObjectFactory<
                                            const Orvak::Math::IFunction&, Orvak::DataModel::Objects::IConstCurveInfo>>;
using CSurfaceItems = PluginTests::TItems<
    Orvak::Audio::Plugin::CMTSurfaceFactory,
    Orvak::DataModel::TIConstCaptureObjectFactory<const Orvak::Math::IBinaryFunction&,
                                                  Orvak::DataModel::Objects::IConstSurfaceInfo>>;
using CStringItems =
    PluginTests::TItems<Orvak::Audio::Plugin::CMTStringFactory,
                        Orvak::DataModel::TIConstCaptureObjectFactory<const char*, Orvak::DataModel::Objects::IConstStringInfo>>;

// Copies the ids into owned strings, so the result does not depend on the dictionary afterwards. A
// set makes comparisons independent of registration order; it would also fold two equal ids into
// one.
std::set<std::string> IdsOf(const ISkinDynamicObjectsDictionary& dictionary)
{
    std::set<std::string> ids;
    // The dictionary returns the iterator as a raw pointer; the unique_ptr deletes it when the
    // walk is done.
    std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> walk(dictionary.GetIdsIterator());
    for (walk->MoveToFirst(); !walk->IsAtEnd(); walk->MoveToNext())
        ids.insert(walk->GetValue());
    return ids;
}

// Formats through the parameter's own description, so the result shows which formatter that
// description carries: the same kind of number may come out as "3" or "3.00".
std::string TextOf(const IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText().GetText(value, &text);
    return TakeText(text);
}

// The parts of an instance that the record points at: `inputs` parameters "P<i>" over 0..10, the second a
// trigger, `outputs` parameters "O<i>" over -1..1, curves and strings, and a MIDI controller.
struct SPluginParts
{
    // Builds the parts in their final place, then points the record at them. The counts passed
    // here also size the MIDI controller, so dropping a parameter later leaves its setting behind.
    SPluginParts(int inputCount, int outputCount, int curveCount, int stringCount, int surfaceCount = 0)
    {
        for (int i = 0; i < inputCount; ++i)
        {
            // No minimum is set for inputs; the description table below expects 0 for it.
            CCaptureParam& param = inputs.items.emplace_back();
            param.GetInfo().SetName(("P" + std::to_string(i)).c_str());
            param.GetInfo().SetMax(10.0f);
            param.GetInfo().SetDefault(2.0f);
            param.GetInfo().SetUnit("dB");
            // Only index 1 gets type 3, so parts made with a single input have no trigger.
            param.GetInfo().SetType(i == 1 ? 3 : 2);
        }
        for (int i = 0; i < outputCount; ++i)
        {
            // Outputs set neither default nor type; the description table expects 0 and 2 for
            // them.
            CCaptureParam& param = outputs.items.emplace_back();
            param.GetInfo().SetName(("O" + std::to_string(i)).c_str());
            param.GetInfo().SetMin(-1.0f);
            param.GetInfo().SetMax(1.0f);
        }
        // Each item keeps the address of its description. The descriptions sit in deques because
        // emplace_back on a deque leaves references to earlier elements valid; a growing vector
        // would move them.
        for (int i = 0; i < curveCount; ++i)
            curves.items.emplace_back().SetInfo(&curveInfos.emplace_back("Curve", ""));
        for (int i = 0; i < stringCount; ++i)
            strings.items.emplace_back().SetInfo(&stringInfos.emplace_back());
        for (int i = 0; i < surfaceCount; ++i)
            surfaces.items.emplace_back().SetInfo(&surfaceInfos.emplace_back("Surface", ""));
        midi = std::make_unique<Orvak::Audio::Plugin::CMIDIController>(inputCount, outputCount);
        // The record holds plain addresses of this object's members, so the parts must stay where
        // they were built. Moving them would leave the record pointing at the old place.
        record.inputParams = &inputs;
        record.outputParams = &outputs;
        record.outputCurves = &curves;
        record.outputStrings = &strings;
        record.outputSurfaces = &surfaces;
        record.midiController = midi.get();
    }

    // Goes straight to the instance's own setting, past the model's objects, so a test can check
    // what a write arrived as or change the setting behind the model's back.
    IMIDICCSetting& InputSetting(int i) { return midi->GetMIDIInputSettings().GetItem(i); }

    CParamItems inputs;
    CParamItems outputs;
    // The descriptions are declared before the curves, surfaces and strings that point at them.
    // Members are destroyed in reverse order, so the descriptions go after their users.
    std::deque<Orvak::DataModel::Objects::CCurveInfo> curveInfos;
    std::deque<Orvak::DataModel::Objects::CStringInfo> stringInfos;
    std::deque<Orvak::DataModel::Objects::CSurfaceInfo> surfaceInfos;
    CCurveItems curves;
    CSurfaceItems surfaces;
    CStringItems strings;
    std::unique_ptr<Orvak::Audio::Plugin::CMIDIController> midi;
    // Tests set single pointers in it to null to play an instance that lacks that part.
    CGUIConnections record;
};

// A model on a hand-ticked timer, and the four commands.
class PluginModelObjectsTest : public ::testing::Test
{
protected:
    // Passes the four counting commands in the same order in which Runs reports them. A null
    // exposure asks for every object; otherwise the names in it choose what is registered.
    void Expose(SPluginParts& parts, const CSkinModelExposure* exposure)
    {
        Orvak::Audio::Plugin::ExposePluginObjects(parts.record, model, exposure, &changedA, &changedB, &inputSettings,
                                                  &outputSettings);
    }
    // Gives null when the model has no such object, which some tests rely on to show that
    // something was left out.
    CParamObject* Param(const char* id) { return FindDictionaryObject<CParamObject>(model.GetObjects(), id, false); }
    CConstParamObject* ConstParam(const char* id)
    {
        return FindDictionaryObject<CConstParamObject>(model.GetObjects(), id, false);
    }
    // The order is listener A, listener B, input settings, output settings; {2, 1, 0, 0} means
    // that A ran twice and B once. The counts add up over a whole test and are not reset between
    // steps.
    std::vector<int> Runs() const { return {changedA.runs, changedB.runs, inputSettings.runs, outputSettings.runs}; }
    // The parts outlive the fixture's model.
    SPluginParts& MakeParts(int inputs, int outputs, int curves, int strings, int surfaces = 0)
    {
        // A second call would delete the first parts, so a test calls this once, before exposing
        // anything.
        m_parts = std::make_unique<SPluginParts>(inputs, outputs, curves, strings, surfaces);
        return *m_parts;
    }

    // Declared first and therefore destroyed last. The timers, the thread and the log also come
    // before the model, which is built from their addresses.
    std::unique_ptr<SPluginParts> m_parts;
    OrvakTest::CFakeTimerProvider timers;
    OrvakTest::CFakeThreadInvoker thread;
    Orvak::CoreUtilities::CMemMessageLog log;
    CSkinModel model{&timers, &thread, &log};
    CCountingCommand changedA;
    CCountingCommand changedB;
    CCountingCommand inputSettings;
    CCountingCommand outputSettings;
};
} // namespace

// Builds the full list of ids for two inputs, four outputs and one each of curve, string and
// surface, and compares it as a whole, so a missing id fails as well as an extra one. The list
// comes to 150 ids, 90 of them from the settings: 6 settings with 5 objects of 3 ids each.
TEST_F(PluginModelObjectsTest, WithoutAnExposureSetEveryObjectIsRegisteredWithAllItsParts)
{
    SPluginParts& parts = MakeParts(2, 4, 1, 1, 1);
    Expose(parts, nullptr);

    std::set<std::string> expected{"midi.last_message"};
    // A parameter object stands for three ids: itself, its description and its default.
    // "dsp.input0" gives "dsp.input0", "dsp.input0.info" and "dsp.input0.default".
    const auto addParam = [&expected](const std::string& id) {
        for (const char* suffix : {"", ".info", ".default"})
            expected.insert(id + suffix);
    };
    for (int i = 0; i < 2; ++i)
        addParam("dsp.input" + std::to_string(i));
    for (int i = 0; i < 4; ++i)
        addParam("dsp.output" + std::to_string(i));
    // The paused companions are parameters themselves, so each of the nine brings its own ".info"
    // and ".default".
    for (const char* id : {"dsp.input0", "dsp.input1", "dsp.output0", "dsp.output1", "dsp.output2", "dsp.output3",
                           "dsp.output_curve0", "dsp.output_string0", "dsp.output_surface0"})
        addParam(std::string(id) + ".paused");
    // Curves and surfaces are not parameters: they have one description per axis, two for a curve
    // and three for a surface, and no default. A string, further down, has its id alone.
    for (const char* suffix : {"", ".x_info", ".y_info"})
        expected.insert(std::string("dsp.output_curve0") + suffix);
    for (const char* suffix : {"", ".x_info", ".y_info", ".z_info"})
        expected.insert(std::string("dsp.output_surface0") + suffix);
    expected.insert("dsp.output_string0");
    addParam("midi.last_message.channel");
    addParam("midi.last_message.cc");
    for (const char* kind : {"input", "output"})
        for (int i = 0; i < (kind[0] == 'i' ? 2 : 4); ++i)
            for (const char* object : {".channel", ".cc", ".min", ".max", ".enabled"})
                addParam("midi." + std::string(kind) + std::to_string(i) + object);
    EXPECT_EQ(IdsOf(model.GetObjects()), expected);
    EXPECT_EQ(log.GetMessagesCount(0), 0);
}

// Descriptions of the objects that get one of their own; P1's copy keeps its range, unit and type.
TEST_F(PluginModelObjectsTest, OwnDescriptionsFollowTheTable)
{
    SPluginParts& parts = MakeParts(2, 1, 0, 0);
    // The parts make P1 a trigger of type 3. It becomes type 2 before exposing, because the
    // "midi.input1.min" row expects the copied description to have the type of its parameter.
    parts.inputs.items[1].GetInfo().SetType(2);
    Expose(parts, nullptr);

    // One row per object: the expected description, then a sample value and the text that the
    // description must turn it into.
    struct SCase
    {
        const char* id;
        const char* name;
        float min;
        float max;
        float defaultValue;
        int type;
        float sample;
        const char* text;
    };
    // The rows pin down differences that are easy to lose. A setting's channel starts at 0 and
    // defaults to 0, while the last message's channel runs from 1 to 16. The CC setting shows 64.4
    // as "64", yet the last message's CC shows 7 as "7.00". The min and max objects take over the
    // range and default of their parameter: 0 to 10 with default 2 for P1, -1 to 1 with default 0
    // for O0.
    const SCase cases[] = {
        {"midi.input1.cc", "P1 CC", 0, 127, 65, 1, 64.4f, "64"},
        {"midi.input1.channel", "P1 Channel", 0, 16, 0, 1, 3.0f, "3"},
        {"midi.input1.enabled", "P1 Enabled", 0, 1, 0, 0, 1.0f, "On"},
        {"midi.input0.enabled", "P0 Enabled", 0, 1, 0, 0, 0.0f, "Off"},
        {"midi.input1.min", "P1 min", 0, 10, 2, 2, 2.5f, "2.50"},
        {"midi.output0.max", "O0 max", -1, 1, 0, 2, 0.5f, "0.50"},
        {"midi.last_message.channel", "Channel", 1, 16, 1, 1, 3.0f, "3.00"},
        {"midi.last_message.cc", "CC", 0, 127, 0, 1, 7.0f, "7.00"},
        {"dsp.input0.paused", "dsp.input0.paused", 0, 1, 0, 0, 1.0f, "1.00"},
        {"dsp.output0.paused", "dsp.output0.paused", 0, 1, 0, 0, 0.0f, "0.00"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.id);
        CConstParamObject* object = ConstParam(c.id);
        // Stops before the lookups below would go through a null pointer.
        ASSERT_NE(object, nullptr);
        const IConstParamInfo& info = object->GetInfo();
        EXPECT_STREQ(info.GetName(), c.name);
        EXPECT_EQ(info.GetMin(), c.min);
        EXPECT_EQ(info.GetMax(), c.max);
        EXPECT_EQ(info.GetDefault(), c.defaultValue);
        EXPECT_EQ(info.GetType(), c.type);
        EXPECT_EQ(TextOf(info, c.sample), c.text);
    }
    EXPECT_STREQ(ConstParam("midi.input0.max")->GetInfo().GetUnit(), "dB") << "the copy keeps the unit";
    // A CC number has a description of its own, so the parameter's "dB" must not leak into it.
    EXPECT_STREQ(ConstParam("midi.input0.cc")->GetInfo().GetUnit(), "");
    EXPECT_STREQ(ConstParam("dsp.input0")->GetInfo().GetName(), "P0") << "proxies show their source's";
}

TEST_F(PluginModelObjectsTest, InputListenersHearChangesAndTriggersOnlyReachA)
{
    SPluginParts& parts = MakeParts(2, 1, 0, 0);
    Expose(parts, nullptr);

    // A change made on the plug-in's side is counted after the next timer tick, so every such
    // write here is followed by a tick before the counts are read.
    parts.inputs.items[0].SetValue(5.0f);
    timers.Tick();
    EXPECT_EQ(Runs(), (std::vector<int>{1, 1, 0, 0}));
    // Index 1 is the type 3 input. Only the first count goes up, from 1 to 2; B stays at 1.
    parts.inputs.items[1].SetValue(5.0f);
    timers.Tick();
    EXPECT_EQ(Runs(), (std::vector<int>{2, 1, 0, 0})) << "a trigger input reaches listener A only";
    parts.outputs.items[0].SetValue(0.5f);
    timers.Tick();
    EXPECT_EQ(Runs(), (std::vector<int>{2, 1, 0, 0})) << "outputs have no listeners";

    // Writes through the setting objects reach the setting and every listener of their kind.
    Param("midi.input1.cc")->SetValue(12.0f);
    // No tick is needed in this direction: the write has reached the setting and run the listeners
    // by the time SetValue returns.
    EXPECT_EQ(parts.InputSetting(1).GetNumber(), 12);
    // A, B and the input settings listener each ran once more. B is included although P1 is a
    // trigger, since it was the setting that changed and not the parameter.
    EXPECT_EQ(Runs(), (std::vector<int>{3, 2, 1, 0}));
    Param("midi.output0.enabled")->SetValue(1.0f);
    EXPECT_TRUE(parts.midi->GetMIDIOutputSettings().GetItem(0).IsEnabled());
    // An output setting runs A and B too, and then the listener of its own side; the input
    // settings count stays at 1.
    EXPECT_EQ(Runs(), (std::vector<int>{4, 3, 1, 1}));
    // A change of the setting elsewhere shows on the next tick.
    parts.InputSetting(0).SetChannel(9);
    timers.Tick();
    EXPECT_EQ(Param("midi.input0.channel")->GetValue(), 9.0f);
    // Only a lower bound is checked, because one change of a setting is announced to several
    // objects and the number of runs depends on how many there are.
    EXPECT_GT(inputSettings.runs, 1) << "the setting tells every object of it that it changed";
}

// Asks for the paused object of output 3 but not for the output itself. Pausing needs a proxy to
// act on, so one must exist although the dictionary does not list it. An exact name also brings in
// no ".info" or ".default".
TEST_F(PluginModelObjectsTest, ACompanionAloneKeepsAnUnregisteredProxyThatItPauses)
{
    SPluginParts& parts = MakeParts(2, 4, 1, 1);
    CSkinModelExposure exposure;
    exposure.AddName("dsp.output3.paused");
    Expose(parts, &exposure);

    // The last message object is there without having been asked for.
    EXPECT_EQ(IdsOf(model.GetObjects()), (std::set<std::string>{"midi.last_message", "dsp.output3.paused"}));
    CParamObject* paused = Param("dsp.output3.paused");
    ASSERT_NE(paused, nullptr);
    EXPECT_EQ(paused->GetValue(), 0.0f) << "running";
    paused->SetValue(1.0f);
    EXPECT_EQ(paused->GetValue(), 1.0f);
    // The source changes while its proxy is paused and the proxy is then resumed, so both steps
    // run on an object that only the companion keeps alive.
    parts.outputs.items[3].SetValue(0.25f);
    timers.Tick();
    paused->SetValue(0.0f);
    timers.Tick();
    EXPECT_EQ(paused->GetValue(), 0.0f);
}

// Asking for a single object of a setting must be enough to get its description and its listeners,
// without registering the other four objects of that setting.
TEST_F(PluginModelObjectsTest, OneSettingObjectAskedMakesOneProxyWithItsListeners)
{
    SPluginParts& parts = MakeParts(3, 2, 0, 0);
    CSkinModelExposure exposure;
    exposure.AddName("midi.input2.cc");
    Expose(parts, &exposure);

    EXPECT_EQ(IdsOf(model.GetObjects()), (std::set<std::string>{"midi.last_message", "midi.input2.cc"}));
    CParamObject* cc = Param("midi.input2.cc");
    ASSERT_NE(cc, nullptr);
    EXPECT_STREQ(cc->GetInfo().GetName(), "P2 CC");
    // The default is 65 here as it is for input 1 in the description table, so it does not follow
    // the parameter's index.
    EXPECT_EQ(cc->GetInfo().GetDefault(), 65.0f);
    cc->SetValue(100.0f);
    EXPECT_EQ(parts.InputSetting(2).GetNumber(), 100);
    EXPECT_EQ(Runs(), (std::vector<int>{1, 1, 1, 0}));

    // An exposure without names differs from a null one: null registers everything, an empty one
    // just the last message object. The four null commands show that listeners are optional.
    CSkinModel other(&timers, &thread, nullptr);
    CSkinModelExposure nothing;
    Orvak::Audio::Plugin::ExposePluginObjects(parts.record, other, &nothing, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(IdsOf(other.GetObjects()), (std::set<std::string>{"midi.last_message"}));
}

// A missing part skips its step; without outputs or MIDI the later steps do not run. Settings without
// their parameter are left out rather than read past the parameters.
TEST_F(PluginModelObjectsTest, MissingPartsLeaveOutTheirObjects)
{
    // Each case breaks one part of a complete set and lists the ids that must remain out of the
    // nine asked for.
    struct SCase
    {
        const char* what;
        std::function<void(SPluginParts&)> change;
        std::set<std::string> expected;
    };
    // The expected sets show the order of the steps: inputs, outputs, curves, MIDI. Without
    // outputs, the curve and the MIDI objects are missing although their sources are there.
    // Without inputs, "midi.input0.cc" goes as well, because a setting object needs its
    // parameter's description. In the last case one of two inputs is removed while the controller
    // still has two input settings, so "midi.input0.cc" stays and "midi.input1.cc" is left out.
    const SCase cases[] = {
        {"no output parameters", [](SPluginParts& p) { p.record.outputParams = nullptr; },
         {"dsp.input0", "dsp.input0.paused"}},
        {"no MIDI controller", [](SPluginParts& p) { p.record.midiController = nullptr; },
         {"dsp.input0", "dsp.input0.paused", "dsp.output0", "dsp.output0.paused", "dsp.output_curve0",
          "dsp.output_curve0.paused"}},
        {"no input parameters", [](SPluginParts& p) { p.record.inputParams = nullptr; },
         {"dsp.output0", "dsp.output0.paused", "dsp.output_curve0", "dsp.output_curve0.paused", "midi.last_message",
          "midi.output0.cc"}},
        {"more settings than parameters", [](SPluginParts& p) { p.inputs.items.pop_back(); },
         {"dsp.input0", "dsp.input0.paused", "dsp.output0", "dsp.output0.paused", "dsp.output_curve0",
          "dsp.output_curve0.paused", "midi.last_message", "midi.input0.cc", "midi.output0.cc"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Fresh parts for each case, since the change damages them. They are declared before the
        // model so that they outlive its proxies.
        SPluginParts parts(2, 1, 1, 0);
        c.change(parts);
        CSkinModelExposure exposure;
        for (const char* id : {"dsp.input0", "dsp.input0.paused", "dsp.output0", "dsp.output0.paused",
                               "dsp.output_curve0", "dsp.output_curve0.paused", "midi.input0.cc", "midi.input1.cc",
                               "midi.output0.cc"})
            exposure.AddName(id);
        CSkinModel fresh(&timers, &thread, nullptr);
        Orvak::Audio::Plugin::ExposePluginObjects(parts.record, fresh, &exposure, &changedA, nullptr, nullptr,
                                                  nullptr);
        std::set<std::string> ids = IdsOf(fresh.GetObjects());
        EXPECT_EQ(ids, c.expected);
    }
}

// Whatever the model clears or resets first, nothing made here reaches a deleted object, and once the
// model let them go, the plug-in's objects change without anyone listening.
TEST_F(PluginModelObjectsTest, EveryTeardownOrderLetsGoCleanly)
{
    using Teardown = std::function<void(std::unique_ptr<CSkinModel>&)>;
    // Mind the two spellings: m->Reset() resets the model and keeps it, m.reset() deletes it and
    // leaves the pointer null. The lambdas take the owner by reference so that they can do either.
    const std::pair<const char*, Teardown> orders[] = {
        {"clear then reset", [](std::unique_ptr<CSkinModel>& m) { m->Clear(); m->Reset(); }},
        {"reset then clear", [](std::unique_ptr<CSkinModel>& m) { m->Reset(); m->Clear(); }},
        {"destruction", [](std::unique_ptr<CSkinModel>& m) { m.reset(); }},
        {"clear then destruction", [](std::unique_ptr<CSkinModel>& m) { m->Clear(); m.reset(); }},
    };
    for (const auto& [what, teardown] : orders)
    {
        SCOPED_TRACE(what);
        // The parts and both commands are declared before the owner, so in the orders that do not
        // delete the model they are still there when it goes at the end of the pass.
        SPluginParts parts(2, 2, 1, 1, 1);
        CCountingCommand a;
        CCountingCommand settings;
        auto owner = std::make_unique<CSkinModel>(&timers, &thread, nullptr);
        CSkinModelExposure companionsOnly;
        // A trailing or leading star matches a whole group of names: the companions of the proxies
        // and everything under "midi.", but not the proxies themselves.
        companionsOnly.AddName("*.paused");
        companionsOnly.AddName("midi.*");
        // Twice: once with every object registered, once with proxies that only their companions keep.
        Orvak::Audio::Plugin::ExposePluginObjects(parts.record, *owner, nullptr, &a, &a, &settings, &settings);
        Orvak::Audio::Plugin::ExposePluginObjects(parts.record, *owner, &companionsOnly, &a, &a, &settings, &settings);
        parts.inputs.items[0].SetValue(1.0f);
        timers.Tick();
        // One change of P0 counts four times: two exposures, each with the same command given as
        // both listener A and listener B. P0 is not a trigger, so B hears it too.
        ASSERT_EQ(a.runs, 4) << "both sets of the first input listen";
        teardown(owner);
        // Touches a parameter, a setting and the last message, one of each kind of source that the
        // objects were attached to, after the model has let go.
        parts.inputs.items[0].SetValue(2.0f);
        parts.InputSetting(0).SetNumber(3);
        parts.midi->GetLastMIDICCMessage().SetChannel(4);
        timers.Tick();
        EXPECT_EQ(a.runs, 4);
        // No setting was written before the teardown, so a single run here could only come from a
        // listener left behind.
        EXPECT_EQ(settings.runs, 0);
        if (owner != nullptr)
        {
            // Even the last message object, which is present after every exposure, must be gone.
            EXPECT_TRUE(IdsOf(owner->GetObjects()).empty());
        }
    }
}

TEST(PluginChannels, ASideWithoutChannelsTakesTheOthers)
{
    // Each row is inputs, outputs, expected inputs, expected outputs. An empty side copies the
    // other, so {6, 0} gives 6 and 6; with both empty, each becomes 2; {1, 2} has nothing to fill
    // in and stays as it is.
    const int cases[][4] = {{0, 2, 2, 2}, {1, 0, 1, 1}, {0, 0, 2, 2}, {1, 2, 1, 2}, {6, 0, 6, 6}};
    for (const auto& c : cases)
    {
        const Orvak::Audio::DSP::CProcessInfo process(c[0], c[1], nullptr, nullptr);
        // Starting from 99, a value that no row expects, makes a result that was never written
        // fail.
        unsigned inputs = 99;
        unsigned outputs = 99;
        Orvak::Audio::Plugin::GetInputOutputChannels(process, inputs, outputs);
        EXPECT_EQ(inputs, static_cast<unsigned>(c[2])) << c[0] << "," << c[1];
        EXPECT_EQ(outputs, static_cast<unsigned>(c[3])) << c[0] << "," << c[1];
    }
}

TEST(PluginVariables, EachIsDefinedWhenItsSourceIsThere)
{
    SPluginParts parts(3, 2, 0, 0);
    const Orvak::Audio::DSP::CProcessInfo process(2, 2, nullptr, nullptr);
    const Orvak::DataModel::Objects::CProductInfo product("Analyser", "1.0", nullptr, nullptr);
    // The record keeps addresses, so both descriptions have to live until the variables have been
    // defined.
    parts.record.processInfo = &process;
    parts.record.productInfo = &product;

    Orvak::Containers::CNamedAttributes values;
    // An earlier value under the same name has to be replaced, not kept.
    values.SetValue("PLUGIN_NAME", "old");
    Orvak::Audio::Plugin::DefinePluginVariables(parts.record, values);
    EXPECT_STREQ(values.GetValue("PLUGIN_AUDIO_INPUTS_COUNT"), "2");
    EXPECT_STREQ(values.GetValue("PLUGIN_AUDIO_OUTPUTS_COUNT"), "2");
    EXPECT_STREQ(values.GetValue("PLUGIN_NAME"), "Analyser");
    EXPECT_STREQ(values.GetValue("PLUGIN_INPUT_PARAMS_COUNT"), "3");
    EXPECT_STREQ(values.GetValue("PLUGIN_OUTPUT_PARAMS_COUNT"), "2");

    // With no sources at all, the variables must stay undefined instead of reading "0" or an empty
    // text.
    CGUIConnections empty;
    Orvak::Containers::CNamedAttributes none;
    Orvak::Audio::Plugin::DefinePluginVariables(empty, none);
    for (const char* name : {"PLUGIN_AUDIO_INPUTS_COUNT", "PLUGIN_AUDIO_OUTPUTS_COUNT", "PLUGIN_NAME",
                             "PLUGIN_INPUT_PARAMS_COUNT", "PLUGIN_OUTPUT_PARAMS_COUNT"})
        EXPECT_EQ(none.GetValue(name), nullptr) << name;
}

namespace
{
// Puts a model file under the home folder and returns its path. HOME has to be set. A file of the
// same name is overwritten, so tests use different names.
std::string WriteModelFile(const std::string& name, const std::string& text)
{
    const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "Model";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / name).string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the path is handed to a loader.
    std::ofstream(path) << text;
    return path;
}
} // namespace

// The loader reads the file's references first and exposes just those objects, so links in the
// file find their sources when the model is built.
TEST_F(PluginModelObjectsTest, LoadingCreatesWhatTheFileRefersTo)
{
    SPluginParts& parts = MakeParts(2, 4, 1, 0);
    const std::string path = WriteModelFile("refers.model", R"(<MODEL>
        <PARAM id="follower" min="-1" max="1" persistent="true"/>
        <PARAM_LINK from="dsp.output0" to="follower"/>
        <PARAM_LINK from="midi.input1.cc" to="follower"/>
    </MODEL>)");
    ASSERT_TRUE(Orvak::Audio::Plugin::LoadPluginModel(path.c_str(), model, parts.record, &log, &changedA, &changedB,
                                                      nullptr));
    // Single ids are counted instead of comparing the whole set, because the file's own objects,
    // such as "follower", are in the dictionary as well.
    const std::set<std::string> ids = IdsOf(model.GetObjects());
    EXPECT_EQ(ids.count("dsp.output0"), 1u);
    EXPECT_EQ(ids.count("midi.input1.cc"), 1u);
    EXPECT_EQ(ids.count("dsp.output1"), 0u) << "nothing the file does not name";
    EXPECT_EQ(ids.count("midi.last_message"), 1u);

    parts.outputs.items[0].SetValue(0.5f);
    timers.Tick();
    EXPECT_EQ(ConstParam("follower")->GetValue(), 0.5f);
    Param("midi.input1.cc")->SetValue(30.0f);
    EXPECT_EQ(parts.InputSetting(1).GetNumber(), 30);
    // The one run each of A and B belongs to the CC write; the output's change before it has no
    // listeners.
    EXPECT_EQ(Runs(), (std::vector<int>{1, 1, 0, 0})) << "the loader attaches no settings listeners";
}

TEST_F(PluginModelObjectsTest, AFailedPreParseLeavesTheModelAlone)
{
    SPluginParts& parts = MakeParts(2, 1, 0, 0);
    // The text breaks off inside the link's tag, after a reference to "dsp.input0" that could
    // already have been picked up.
    const std::string path = WriteModelFile("broken.model", R"(<MODEL><PARAM_LINK from="dsp.input0" to="x")");
    EXPECT_FALSE(Orvak::Audio::Plugin::LoadPluginModel(path.c_str(), model, parts.record, &log, &changedA, nullptr,
                                                       nullptr));
    // Not even the last message object is there, so the failure came before anything was exposed.
    EXPECT_TRUE(IdsOf(model.GetObjects()).empty());
    EXPECT_GT(log.GetMessagesCount(0), 0);
    EXPECT_FALSE(Orvak::Audio::Plugin::LoadPluginModel("/nonexistent/model.model", model, parts.record, &log,
                                                       nullptr, nullptr, nullptr));
    EXPECT_TRUE(IdsOf(model.GetObjects()).empty());
}

// A data folder whose model file is a FIFO nobody writes to is damaged: the model is refused with a
// message naming the file, at once, rather than waited on for ever.
TEST_F(PluginModelObjectsTest, AModelFileThatIsAFifoIsRefusedWithoutWaiting)
{
    SPluginParts& parts = MakeParts(2, 1, 0, 0);
    const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "Model";
    std::filesystem::create_directories(folder);
    // Opening a FIFO for reading normally blocks until some process opens it for writing. A loader
    // that simply opened the path would hang this test instead of failing it.
    const OrvakTest::CFifoWithoutWriter pipe((folder / "pipe.model").string());
    ASSERT_TRUE(pipe.IsMade());
    EXPECT_FALSE(Orvak::Audio::Plugin::LoadPluginModel(pipe.Path().c_str(), model, parts.record, &log, &changedA,
                                                       nullptr, nullptr));
    EXPECT_TRUE(IdsOf(model.GetObjects()).empty());
    const std::string expected = pipe.Path() + ": file cannot be read";
    const auto& entries = log.GetEntries();
    bool named = false;
    // Looks through all entries, since the refusal need not be the only message, but it must be an
    // error and match the text exactly.
    for (int i = 0; i < entries.GetCount(); ++i)
        named = named || (entries[i].kind == Orvak::Core::IMessageLog::kError && entries[i].text == expected.c_str());
    EXPECT_TRUE(named) << "no error \"" << expected << "\"";
    EXPECT_EQ(pipe.ReleasedReaders(), 0) << "the model's reader waited on the FIFO";
}

TEST_F(PluginModelObjectsTest, ImportedObjectsArriveAsProxiesUnderTheSourcesName)
{
    SPluginParts& parts = MakeParts(1, 1, 0, 0);
    // The shared model gets its own thread invoker, so a write that crosses from one model to the
    // other waits in a queue that the test empties itself.
    OrvakTest::CFakeThreadInvoker sharedThread;
    CSkinModel shared(&timers, &sharedThread, nullptr);
    // The name becomes the prefix under which the importing file refers to the objects: "gain" is
    // asked for as "shared.gain".
    shared.SetName("shared");
    CCaptureParam gain;
    gain.GetInfo().SetMax(10.0f);
    ASSERT_TRUE(shared.AddParam("gain", &gain, 1, false));
    // The same parameter is offered under a second id that the file does not mention. Being
    // exposed is not enough to be imported; the file has to refer to it.
    ASSERT_TRUE(shared.AddParam("unused", &gain, 1, false));
    ASSERT_TRUE(shared.ExposeObject("gain"));
    ASSERT_TRUE(shared.ExposeObject("unused"));

    const std::string path = WriteModelFile("import.model", R"(<MODEL>
        <PARAM id="copy" max="10"/>
        <PARAM_LINK from="shared.gain" to="copy"/>
    </MODEL>)");
    ASSERT_TRUE(Orvak::Audio::Plugin::LoadPluginModel(path.c_str(), model, parts.record, &log, nullptr, nullptr,
                                                      &shared));
    CParamObject* imported = Param("shared.gain");
    ASSERT_NE(imported, nullptr);
    EXPECT_NE(imported, static_cast<CParamObject*>(&gain)) << "a proxy, not the source's object";
    EXPECT_EQ(Param("shared.unused"), nullptr);
    imported->SetValue(4.0f);
    // The proxy passes the write on through the source model's thread, so the source has the new
    // value only after this queue has run.
    sharedThread.RunQueued();
    EXPECT_EQ(gain.GetValue(), 4.0f);
    // The shared model and the gain are locals and are destroyed before the fixture's model.
    // Resetting it here lets the proxies go while their source still exists.
    model.Reset();
}

// An instance of the analyser whose data folder holds a private model: the model follows the analyser,
// its state rides in the instance's state, and its setting objects reach the instance.
TEST(PluginModelEndToEnd, AnInstancesModelFollowsTheAnalyser)
{
    // Comes first so that what the load-time rows set up is in place before the instance is made
    // and until after it is destroyed.
    const Orvak::Runtime::CModuleStartup startup({Orvak::Audio::Plugin::GetPluginLoadTimeRows()});
    PluginTests::CTestConfiguration configuration;
    configuration.paths.model = WriteModelFile("model.model", R"(<MODEL>
        <PARAM id="follower" min="-100" max="100" persistent="true"/>
        <PARAM_LINK from="dsp.output0" to="follower"/>
        <PARAM id="midi_number" max="127"/>
        <PARAM_LINK from="midi.input0.cc" to="midi_number"/>
    </MODEL>)");
    Orvak::Audio::Plugin::CAudioPluginInternalsBase internals(new PluginsFilters::CLumetraPro(), 50.0, nullptr,
                                                              nullptr, &configuration);
    CParamItems inputs;
    CParamItems outputs;
    // Plays the host: for inputs and outputs alike, makes one object per description and starts it
    // at its default, so that any later difference comes from the analyser.
    for (auto [infos, items] : {std::pair{&internals.GetInputParamsInfo(), &inputs},
                                std::pair{&internals.GetOutputParamsInfo(), &outputs}})
        for (int i = 0; i < infos->GetCount(); ++i)
        {
            CCaptureParam& param = items->items.emplace_back();
            param.GetInfo().SetInfo(infos->GetItem(i));
            param.SetValue(infos->GetItem(i).GetDefault());
        }
    CCountingCommand modelChanged;
    // Attached before connecting, so changes are counted from the moment the model exists.
    internals.GetModel().GetChangedEventProvider().AddListener(modelChanged);
    internals.Connect(&inputs, &outputs);
    Orvak::SkinEngine::ISkinModel* model = internals.GetModel().GetSkinModel();
    ASSERT_NE(model, nullptr) << "the private model loaded";
    auto* follower = FindDictionaryObject<CParamObject>(model->GetObjects(), "follower", false);
    ASSERT_NE(follower, nullptr);

    // The model's objects live on the models' thread: the test reads and writes them there. So do the
    // host's output objects here, which the model's proxies read on that thread.
    Orvak::Core::TSingletonInstance<Orvak::System::CMessageLoopThread, Orvak::System::CCriticalSection> loop;
    // Runs the work on the models' thread and waits for it. The waiting is what allows the callers
    // to capture locals by reference.
    const auto onModelThread = [&loop](std::function<void()> work) {
        CCountingCommand command(std::move(work));
        loop.Acquire()->InvokeAndWait(&command, false);
    };
    const auto followerValue = [&] {
        float value = 0.0f;
        onModelThread([&] { value = follower->GetValue(); });
        return value;
    };

    // The host's road: the analyser renders left-only audio and the adapter hands on the outputs.
    constexpr double kRate = 44100.0;
    constexpr int kBlock = 512;
    Orvak::Audio::Plugin::CAudioPluginRoadInstance roadInstance(internals);
    Orvak::Audio::DSP::CRenderRoad road(roadInstance, kRate, 50.0);
    std::vector<float> left(kBlock);
    std::vector<float> right(kBlock, 0.0f);
    std::vector<float> outLeft(kBlock);
    std::vector<float> outRight(kBlock);
    // Renders half a second rounded up to whole blocks: 22050 samples need 44 blocks of 512, or
    // 22528 samples.
    for (int start = 0; start < static_cast<int>(kRate / 2); start += kBlock)
    {
        // The phase uses the running sample position, so the sine continues smoothly across
        // blocks. At 0.05 radians per sample it is a tone of about 351 Hz, on the left channel
        // only.
        for (int i = 0; i < kBlock; ++i)
            left[i] = 0.5f * std::sin(0.05f * static_cast<float>(start + i));
        const float* in[] = {left.data(), right.data()};
        float* out[] = {outLeft.data(), outRight.data()};
        // Outputs are copied only when Render returns true, and on the models' thread, because the
        // proxies read them there.
        if (road.Render(in, 2, out, 2, kBlock))
            onModelThread([&] {
                for (int i = 0; i < outputs.GetCount(); ++i)
                    outputs.items[i].SetValue(road.GetOutputs().GetValue(i));
            });
    }
    float expected = 0.0f;
    onModelThread([&] { expected = outputs.items[0].GetValue(); });
    // Guards the comparison that follows: if the output were still at its default, a follower that
    // never received anything could match it.
    ASSERT_NE(expected, internals.GetOutputParamsInfo().GetItem(0).GetDefault()) << "the analyser moved its first output";
    // The change arrives by way of a real timer and thread, so the test polls until the values
    // agree instead of expecting it at once.
    EXPECT_TRUE(OrvakTest::PollUntil([&] { return followerValue() == expected; }))
        << followerValue() << " vs " << expected;
    EXPECT_TRUE(OrvakTest::PollUntil([&] { return modelChanged.runs > 0; })) << "a persistent object changed";

    // The state document carries the model's state.
    Orvak::Serialization::CXmlDataObject document("Preset", Orvak::Serialization::CXmlBaseDataObject::kNamedElements);
    ASSERT_TRUE(internals.Serialize(document));
    char* text = nullptr;
    ASSERT_TRUE(document.SaveToText(text));
    const std::string saved = TakeText(text);
    EXPECT_NE(saved.find("follower"), std::string::npos) << saved;

    // A write through the setting object reaches the instance's setting and the model's listeners.
    auto* number = FindDictionaryObject<CParamObject>(model->GetObjects(), "midi.input0.cc", false);
    ASSERT_NE(number, nullptr);
    // The follower has already caused runs, so only an increase from here on says something about
    // this write.
    const int runsBefore = modelChanged.runs;
    onModelThread([&] { number->SetValue(42.0f); });
    EXPECT_EQ(internals.GetMIDIController().GetMIDIInputSettings().GetItem(0).GetNumber(), 42);
    EXPECT_GT(modelChanged.runs, runsBefore);

    // The host's parameters are declared after the instance and are destroyed before it, so the
    // instance has to let go of them here. The same holds for the listener removed next.
    internals.Disconnect();
    internals.GetModel().GetChangedEventProvider().RemoveListener(modelChanged);
}

namespace
{
// An instance of the analyser whose data folder holds the given private model, made and connected. A
// model file's load is reported once in the process: each test names its own file.
struct SModelInstance
{
    // The instance was given the configuration's address when the members were initialised, before
    // this body runs. The path therefore has to be filled in before Connect, after which the model
    // is expected to be there.
    SModelInstance(const std::string& file, const std::string& modelText)
    {
        configuration.paths.model = WriteModelFile(file, modelText);
        internals.Connect(&inputs, &outputs);
    }
    // Runs before the members are destroyed, so the instance is disconnected while the parameter
    // lists it was connected to still exist.
    ~SModelInstance() { internals.Disconnect(); }

    Orvak::Runtime::CModuleStartup startup{{Orvak::Audio::Plugin::GetPluginLoadTimeRows()}};
    PluginTests::CTestConfiguration configuration;
    Orvak::Audio::Plugin::CAudioPluginInternalsBase internals{new PluginsFilters::CLumetraPro(), 50.0, nullptr,
                                                              nullptr, &configuration};
    // Left empty: these tests are about loading, and the host offers no parameters.
    CParamItems inputs;
    CParamItems outputs;
};

// Keeps the parse report boxes' texts.
class CReportTexts final : public Orvak::SkinEngine::IParsingReportPresenter
{
public:
    // The presenter is shared by the whole process and the destructor sets it back to none, not to
    // a previous one, so only one of these should exist at a time.
    CReportTexts() { Orvak::SkinEngine::SetParsingReportPresenter(this); }
    ~CReportTexts() override { Orvak::SkinEngine::SetParsingReportPresenter(nullptr); }
    // Errors and warnings go into the same list and information boxes are dropped, so the size of
    // the list is the number of boxes that report a problem.
    void ShowErrorMessageBox(Orvak::GUI::IWidget*, const char* text, const char*) override { texts.emplace_back(text); }
    void ShowWarningMessageBox(Orvak::GUI::IWidget*, const char* text, const char*) override { texts.emplace_back(text); }
    void ShowInfoMessageBox(Orvak::GUI::IWidget*, const char*, const char*) override {}

    std::vector<std::string> texts;
};
} // namespace

// The 128 x 128 model whose cells of a row all name one parameter: the second cell of the first row
// already fails, and a model file that fails gives no model at all, so the load makes nothing more
// than that cell. The report names the first failure alone, not a thousand of its repeats.
TEST(PluginModelEndToEnd, AModelThatFailsStopsMakingThingsAtItsFirstError)
{
    // The recorder and the presenter are set up before the instance, whose constructor already
    // loads the model.
    const OrvakTest::CSystemLogRecorder systemLog;
    CReportTexts reports;
    // The parameter's id comes from the row's item and not from the cell's, so all 128 cells of
    // the first row would be called "rows[0].gain".
    SModelInstance instance(
        "nested.model",
        R"(<MODEL><COLLECTION id="rows" count="128" max_count="100000"><COLLECTION id="$item_id$.cells" )"
        R"(count="128" max_count="100000"><PARAM id="$item_id$.gain" max="10"/></COLLECTION></COLLECTION></MODEL>)");
    EXPECT_EQ(instance.internals.GetModel().GetSkinModel(), nullptr);
    const std::vector<std::string> said = systemLog.Messages();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("The installation is damaged: its model file '" + instance.configuration.paths.model +
                           "' could not be loaded ('rows[0].gain' : this object identifier already exists"),
              std::string::npos)
        << said[0];

    // The failure is kept until it is asked for: the system log has its line already, while the
    // box appears only with this call.
    Orvak::Audio::Plugin::ReportFailedModelLoads(nullptr);
    ASSERT_EQ(reports.texts.size(), 1u);
    const std::string& box = reports.texts[0];
    EXPECT_GE(OrvakTest::Occurrences(box, "\n- error: 'rows[0].gain"), 1u) << box;
    EXPECT_EQ(OrvakTest::Occurrences(box, "\n- error: 'rows[1]"), 0u) << "no second row was made:\n" << box;
    // Together with the check for a second row, this shows that the load stopped early: without a
    // stop, the same five entries would come back for each further cell.
    EXPECT_EQ(OrvakTest::Occurrences(box, "\n- error: '"), 5u) << "the one parameter's five entries, once each:\n" << box;
}

// A model file that asks for more than a model may hold is cut, and the cut is said as a skin's is:
// the model is kept with what fitted, and the instance says so in the system's log, with or without an
// editor.
TEST(PluginModelEndToEnd, ACutModelIsKeptAndTheCutIsSaid)
{
    std::string params = "<MODEL>";
    for (int i = 0; i < 100000; ++i)
        params += "<PARAM id=\"p" + std::to_string(i) + "\"/>";
    params += "</MODEL>";
    // The expected wording is kept once per case, because the system log and the report box must
    // both contain it.
    const struct
    {
        const char* file;
        std::string text;
        std::string cut;
    } cases[] = {
        {"many-items.model", R"(<MODEL><COLLECTION id="many" count="100000" max_count="100000"/></MODEL>)",
         "Collection \"many\" asks for 100000 items, beyond the limit of a collection: it holds 4096."},
        {"many-params.model", params, "A model holds at most 65536 objects made by its files: 34464 more were left out."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        // A new recorder and presenter for each case start the counts again, so one message and
        // one box are expected every time.
        const OrvakTest::CSystemLogRecorder systemLog;
        CReportTexts reports;
        SModelInstance instance(c.file, c.text);
        EXPECT_NE(instance.internals.GetModel().GetSkinModel(), nullptr) << "kept with what fitted";
        const std::vector<std::string> said = systemLog.Messages();
        ASSERT_EQ(said.size(), 1u);
        // The whole line is compared, so any extra warning added to it would fail; the box below
        // is only searched for the warning.
        EXPECT_EQ(said[0], "The installation's model file '" + instance.configuration.paths.model +
                               "' was read with warnings; the plug-in goes on with what it made of it: " + c.cut);
        Orvak::Audio::Plugin::ReportFailedModelLoads(nullptr);
        ASSERT_EQ(reports.texts.size(), 1u);
        EXPECT_NE(reports.texts[0].find("- warning: " + c.cut), std::string::npos) << reports.texts[0];
    }
}

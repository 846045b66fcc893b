/*
 * Publishes a plug-in's parameters, curves, strings, surfaces and MIDI CC settings to a skin model
 * under generated names, and loads the model files that use them. A plug-in load defines
 * variables, pre-parses the file to learn which names it asks for, exposes the matching objects
 * and then parses, so the names exist before the file's contents are built. The model reaches the
 * plug-in's objects through timer proxies. What one exposure makes is held by a
 * CExposedPluginObjects that the model owns, while the sources stay with the plug-in.
 */
#include "Orvak/Audio/Plugin/PluginModelObjects.h"

#include "Orvak/Audio/DSP/IProcessInfo.h"
#include "Orvak/Audio/Plugin/CAudioPluginModel.h"
#include "Orvak/Audio/Plugin/CConstMIDICCMessageTimerProxy.h"
#include "Orvak/Audio/Plugin/IMIDIController.h"
#include "Orvak/Audio/Plugin/IPluginGUIConnections.h"
#include "Orvak/Audio/Plugin/PluginValueWrappers.h"
#include "Orvak/Containers/INamedAttributes.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/TOwnership.h"
#include "Orvak/CoreUtilities/CCallbackHelper.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/CoreUtilities/TDestroyAdapter.h"
#include "Orvak/DataModel/Objects/CCaptureParamTimerProxy.h"
#include "Orvak/DataModel/Objects/CEnumToText.h"
#include "Orvak/DataModel/Objects/CParamValueToText.h"
#include "Orvak/DataModel/Objects/IConstProductInfo.h"
#include "Orvak/DataModel/PausedStateWrappers.h"
#include "Orvak/DataModel/TConstCaptureObjectTimerProxy.h"
#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/Runtime/CDynamicObject.h"
#include "Orvak/Runtime/MemberNames.h"
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"
#include "Orvak/SkinEngine/Model/ISkinDynamicObjectsDictionary.h"
#include "Orvak/SkinEngine/Model/ISkinModel.h"
#include "Orvak/SkinEngine/Model/ISkinModelExposure.h"
#include "Orvak/SkinEngine/Model/ModelLoading.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Orvak::Audio::Plugin
{
namespace
{
using DataModel::Objects::CCaptureParamTimerProxy;
using DataModel::Objects::CConstCaptureParamTimerProxy;
using SkinEngine::ISkinModel;
using SkinEngine::ISkinModelExposure;

// Names are an index formatted into a short pattern; this is far more room than any of them takes.
constexpr size_t kExposedNameRoom = 64;
constexpr const char* kPausedSuffix = ".paused";
// Used for each name when there is no exposure to ask, so that an exposure without a file
// publishes everything.
constexpr int kAllObjectsMask = 7;

// The objects one exposure made. The model resets them as one, and they go newest first: every object is
// made after what it listens to or wraps, so listeners go before their events and proxies before their
// sources, whatever the model clears or resets first.
class CExposedPluginObjects final : public Core::IDestroy
{
public:
    CExposedPluginObjects() = default;
    CExposedPluginObjects(const CExposedPluginObjects&) = delete;
    CExposedPluginObjects& operator=(const CExposedPluginObjects&) = delete;
    ~CExposedPluginObjects() override
    {
        // The pointers are raw because the vector would not promise this order. A setting's
        // wrapper, proxy and listeners are kept in that order, so the listeners go first, then the
        // proxy, then the wrapper it reads.
        while (!m_objects.empty())
        {
            delete m_objects.back();
            m_objects.pop_back();
        }
    }

    // Takes over a new object and returns the same pointer, so the caller can go on using it. The
    // order of the calls fixes the order of destruction: keep a source before whatever refers to
    // it.
    template <class T>
    T* Keep(T* object)
    {
        // Growing first means that push_back cannot throw once the adapter is allocated, which
        // would lose it.
        m_objects.reserve(m_objects.size() + 1);
        m_objects.push_back(new CoreUtilities::TDestroyAdapter<T>(object));
        return object;
    }

private:
    std::vector<Core::IDestroy*> m_objects;
};

// What every step of one exposure needs.
struct SExposure
{
    ISkinModel& model;
    // Null when no file's requests are known; the mask functions then answer kAllObjectsMask.
    const ISkinModelExposure* exposure;
    CExposedPluginObjects& kept;
    // Either command may be null, and Listen then attaches nothing. Both hear the MIDI setting
    // objects; of the plug-in inputs, changedA hears each one that gets a proxy and changedB those
    // that are not triggers.
    Core::ICommand* changedA;
    Core::ICommand* changedB;

    // Zero means that nobody asks for the name, and the callers then make no object for it.
    [[nodiscard]] int MaskOf(const char* name) const
    {
        return exposure != nullptr ? exposure->GetMask(name) : kAllObjectsMask;
    }
    // Curves have a mask query of their own; asking MaskOf for a curve's name would put the
    // question to the parameters' query instead.
    [[nodiscard]] int CurveMaskOf(const char* name) const
    {
        return exposure != nullptr ? exposure->GetCurveInfoMask(name) : kAllObjectsMask;
    }
    // Strings and surfaces are either required or not, so the mask is 1 or 0 here, and 7 when
    // there is no exposure.
    [[nodiscard]] int RequiredMaskOf(const char* name) const
    {
        if (exposure == nullptr)
            return kAllObjectsMask;
        return exposure->IsRequired(name) ? 1 : 0;
    }
    [[nodiscard]] System::ITimerProvider* GetTimers() const { return model.GetTimerProvider(); }

    // The command hears every change of the object for as long as the model keeps what this exposure made.
    void Listen(Core::IValueChangedEventProvider& object, Core::ICommand* command) const
    {
        if (command != nullptr)
            kept.Keep(new CoreUtilities::CCallbackHelper(object.GetValueChangedEventProvider(), *command));
    }
};

// Builds one object name in a fixed buffer, without allocating. The text lives inside this object,
// so the pointer from Get is valid only while the object is.
class CExposedName
{
public:
    // The pattern must hold exactly one %d: "dsp.input%d" with 3 gives "dsp.input3".
    CExposedName(const char* pattern, int index) { std::snprintf(m_text, sizeof(m_text), pattern, index); }
    // Serves names with a part after the index: "midi.input", 2 and ".cc" give "midi.input2.cc".
    CExposedName(const char* prefix, int index, const char* suffix)
    {
        std::snprintf(m_text, sizeof(m_text), "%s%d%s", prefix, index, suffix);
    }
    [[nodiscard]] const char* Get() const { return m_text; }
    // The name followed by ".paused".
    [[nodiscard]] Core::CCharString Paused() const
    {
        Core::CCharString paused(m_text);
        paused.Append(kPausedSuffix, true);
        return paused;
    }

private:
    char m_text[kExposedNameRoom] = {};
};

// A new description starts continuous, 0 to 0, default 0, unnamed, with its own "%.2f" value-to-text.
DataModel::Objects::CParamInfo NewDescription()
{
    return DataModel::Objects::CParamInfo(DataModel::Objects::kParamTypeContinuous, 0.0f, 0.0f, 0.0f, "", "", "",
                                          nullptr, 1);
}

// ".paused" of a timer proxy: 1 while the proxy forwards nothing.
template <class Proxy>
void AddPausedCompanion(const SExposure& x, Proxy* proxy, const Core::CCharString& name, int mask)
{
    if (mask == 0)
        return;
    using Wrapper = DataModel::TPausedStateWrapper<Proxy>;
    // The range 0 to 1 with the boolean type matches the wrapper below, which reads through
    // IsPaused and writes through SetPaused. A skin can therefore pause the proxy by setting this
    // parameter, as well as show its state.
    DataModel::Objects::CParamInfo description = NewDescription();
    description.SetName(name.GetString());
    description.SetMax(1.0f);
    description.SetType(DataModel::Objects::kParamTypeBoolean);
    auto* companion =
        x.kept.Keep(new Wrapper(proxy, &Proxy::IsPaused, &Proxy::SetPaused, nullptr, nullptr, nullptr, nullptr, nullptr));
    // The description is complete before AddParam, so the model never receives the companion with
    // the empty starting one.
    companion->GetOwnedInfo().SetInfo(description);
    (void)x.model.AddParam(name.GetString(), static_cast<ISkinModel::TWrapper<float, ISkinModel::ParamInfo>*>(companion),
                           mask, false);
}

// The proxy of one output or input, when its name or its companion is asked for. A proxy asked for only
// through its companion is not registered, and lives as long as the companion and its listeners.
template <class Proxy, class Source, class Register>
Proxy* ExposeProxy(const SExposure& x, const CExposedName& name, int mask, Source& source, Register registerProxy)
{
    const Core::CCharString pausedName = name.Paused();
    const int pausedMask = x.MaskOf(pausedName.GetString());
    // A null result tells the caller to skip the listeners and the companion too, so an output
    // nobody asks for costs no proxy.
    if (mask == 0 && pausedMask == 0)
        return nullptr;
    auto* proxy = x.kept.Keep(new Proxy(&source, x.GetTimers()));
    // Registration is left to the caller's function because each kind of object goes to a
    // different add method or overload of the model.
    if (mask != 0)
        (void)registerProxy(name.Get(), proxy, mask);
    return proxy;
}

// Gives each requested input a proxy that can be written as well as read, unlike the outputs,
// which are registered through read-only types. Inputs also report their changes to the commands;
// outputs do not.
void ExposeInputs(const SExposure& x, IParamObjects& inputs)
{
    for (int i = 0; i < inputs.GetCount(); ++i)
    {
        const CExposedName name("dsp.input%d", i);
        auto* proxy = ExposeProxy<CCaptureParamTimerProxy>(
            x, name, x.MaskOf(name.Get()), inputs.GetItem(i), [&x](const char* id, CCaptureParamTimerProxy* p, int mask) {
                // The cast selects the AddParam overload for a proxy with both a read-only and a
                // writable side.
                return x.model.AddParam(
                    id, static_cast<ISkinModel::TTimerProxy<SkinEngine::CConstParamObject, SkinEngine::CParamObject>*>(p),
                    mask, false);
            });
        if (proxy == nullptr)
            continue;
        // Listeners are attached even when the proxy exists only for its ".paused" companion,
        // since changes still pass through it.
        x.Listen(*proxy, x.changedA);
        // A trigger's change reaches changedA alone. The private loader passes its stateChanged
        // command as changedB, so firing a trigger is not reported there as a change of state.
        if (proxy->GetInfo().GetType() != DataModel::Objects::kParamTypeTrigger)
            x.Listen(*proxy, x.changedB);
        const Core::CCharString pausedName = name.Paused();
        AddPausedCompanion(x, proxy, pausedName, x.MaskOf(pausedName.GetString()));
    }
}

// One loop serves output parameters, curves, strings and surfaces. The caller supplies what
// differs: the proxy type, the name pattern, the mask query and the registration.
template <class Proxy, class Objects, class AskMask, class Register>
void ExposeOutputs(const SExposure& x, Objects& objects, const char* pattern, AskMask askMask, Register registerProxy)
{
    for (int i = 0; i < objects.GetCount(); ++i)
    {
        const CExposedName name(pattern, i);
        auto* proxy = ExposeProxy<Proxy>(x, name, askMask(name.Get()), objects.GetItem(i), registerProxy);
        if (proxy == nullptr)
            continue;
        const Core::CCharString pausedName = name.Paused();
        // The companion is a parameter whatever kind of object it belongs to, so its mask comes
        // from MaskOf and not from askMask.
        AddPausedCompanion(x, proxy, pausedName, x.MaskOf(pausedName.GetString()));
    }
}

// Naming the member pointer's full type in the parameter lets the compiler pick the right overload
// when a caller passes just &ISkinModel::AddParam. The returned function refers to x, so it must
// not outlive the exposure step that made it.
template <class Proxy, class Object>
auto ConstTimerProxyRegistration(const SExposure& x, bool (ISkinModel::*add)(const char*, ISkinModel::TConstTimerProxy<Object>*, int, bool))
{
    return [&x, add](const char* id, Proxy* proxy, int mask) {
        return (x.model.*add)(id, static_cast<ISkinModel::TConstTimerProxy<Object>*>(proxy), mask, false);
    };
}

// The last message's channel or controller, read-only.
void ExposeLastMessageField(const SExposure& x, CConstMIDICCMessageTimerProxy& proxy, const char* name,
                            const char* title, float min, float max, float defaultValue,
                            int (IConstMIDICCMessage::*getter)() const)
{
    const int mask = x.MaskOf(name);
    if (mask == 0)
        return;
    DataModel::Objects::CParamInfo description = NewDescription();
    description.SetName(title);
    description.SetMin(min);
    description.SetMax(max);
    description.SetDefault(defaultValue);
    description.SetType(DataModel::Objects::kParamTypeInteger);
    // The wrapper reads from the proxy and listens to the proxy's event, not to the message
    // itself, so the shown value and its change notice come from the same place. It is kept after
    // the proxy and therefore goes before it.
    auto* wrapper = x.kept.Keep(new CMIDICCMessageIntWrapper(static_cast<IConstMIDICCMessage*>(&proxy), getter,
                                                             &proxy.GetChangedEventProvider(), nullptr, nullptr));
    wrapper->GetOwnedInfo().SetInfo(description);
    (void)x.model.AddParam(name, static_cast<ISkinModel::TConstWrapper<float, ISkinModel::ParamInfo>*>(wrapper), mask,
                           false);
}

// The proxy and its "midi.last_message" entry are made without asking the masks, so they exist
// whenever there is a MIDI controller. The channel and controller fields are made on request and
// share that one proxy.
void ExposeLastMessage(const SExposure& x, IMIDICCMessage& message)
{
    auto* proxy = x.kept.Keep(new CConstMIDICCMessageTimerProxy(&message, x.GetTimers()));
    // The model sets the refresh time of "midi.last_message" as that of any timer-driven object.
    auto* entry = new Runtime::CDynamicObject;
    (void)entry->AddMember(new Core::TOwnership<Core::IRefreshTime>(static_cast<Core::IRefreshTime*>(proxy), 0),
                           Runtime::MemberNames::kRefreshTime);
    (void)x.model.GetObjects().AddObject("midi.last_message", entry, 1);
    ExposeLastMessageField(x, *proxy, "midi.last_message.channel", "Channel", 1.0f, 16.0f, 1.0f,
                           &IConstMIDICCMessage::GetChannel);
    ExposeLastMessageField(x, *proxy, "midi.last_message.cc", "CC", 0.0f, 127.0f, 0.0f,
                           &IConstMIDICCMessage::GetController);
}

// One of a setting's five objects: a wrapper over the setting, shown through a timer proxy.
struct SSettingObject
{
    // The suffix goes into the object's name and the title behind the parameter's name: for a
    // parameter named Gain, "midi.input0.cc" is titled "Gain CC".
    const char* suffix;
    const char* title;
};

// The position in this table is the object number that DescribeSettingObject and WrapSetting
// switch on, with the last entry taken by their default case. A new or moved entry needs the same
// change in both switches, or a name would show another property.
constexpr SSettingObject kSettingObjects[] = {
    {".channel", " Channel"}, {".cc", " CC"}, {".min", " min"}, {".max", " max"}, {".enabled", " Enabled"},
};

// Builds the description of one setting object from its number and the parameter it belongs to.
// Ranges differ by object, while the title always starts with the parameter's own name.
DataModel::Objects::CParamInfo DescribeSettingObject(int object, const IConstParamInfo& param)
{
    Core::CCharString title(param.GetName());
    title.Append(kSettingObjects[object].title, true);
    DataModel::Objects::CParamInfo description = NewDescription();
    switch (object)
    {
    case 0:
    case 1:
        // A setting's channel starts at 0, which matches any channel when receiving, while the
        // last message's channel starts at 1. The minimum of 0 comes from NewDescription.
        description.SetMax(object == 0 ? 16.0f : 127.0f);
        if (object == 1)
            description.SetDefault(65.0f);
        description.SetType(DataModel::Objects::kParamTypeInteger);
        description.SetValueToText(new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"), 1);
        break;
    case 2:
    case 3:
        // The ends of the mapping are parameter values, so they take the parameter's whole
        // description: for a parameter from -60 to 0, both ends are limited and shown as values
        // from -60 to 0.
        description.SetInfo(param);
        break;
    default:
        description.SetMax(1.0f);
        description.SetType(DataModel::Objects::kParamTypeBoolean);
        description.SetValueToText(new DataModel::Objects::CEnumToText("Off;On", 0), 1);
        break;
    }
    // Has to follow the switch: for min and max, SetInfo has just brought in the parameter's plain
    // name, which would otherwise replace the title.
    description.SetName(title.GetString());
    return description;
}

// Fills in the description and returns the wrapper with its own type, so that WrapSetting can
// create, describe and return it in one expression.
template <class Wrapper>
Wrapper* Described(Wrapper* wrapper, const DataModel::Objects::CParamInfo& description)
{
    wrapper->GetOwnedInfo().SetInfo(description);
    return wrapper;
}

// Makes the wrapper that reads and writes one property of the setting through a getter and setter
// pair. Integer, float and switch wrappers are returned as their common base, so one proxy type
// fits all five objects. The caller owns the result and has to keep it.
DataModel::TICaptureObjectWrapper<float, IConstParamInfo>* WrapSetting(int object, IMIDICCSetting& setting,
                                                                       const DataModel::Objects::CParamInfo& description)
{
    // Channel, number, min and max share this one event, so a change to one of them notifies the
    // wrappers of all four. The enabled state has a separate event, used in the default case.
    Core::IEventProvider* changed = &setting.GetChangedEventProvider();
    switch (object)
    {
    case 0:
        return Described(new CMIDICCSettingIntWrapper(&setting, &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel,
                                                      nullptr, nullptr, changed, nullptr, nullptr),
                         description);
    case 1:
        return Described(new CMIDICCSettingIntWrapper(&setting, &IMIDICCSetting::GetNumber, &IMIDICCSetting::SetNumber,
                                                      nullptr, nullptr, changed, nullptr, nullptr),
                         description);
    case 2:
        return Described(new CMIDICCSettingFloatWrapper(&setting, &IMIDICCSetting::GetMin, &IMIDICCSetting::SetMin,
                                                        nullptr, nullptr, changed, nullptr, nullptr),
                         description);
    case 3:
        return Described(new CMIDICCSettingFloatWrapper(&setting, &IMIDICCSetting::GetMax, &IMIDICCSetting::SetMax,
                                                        nullptr, nullptr, changed, nullptr, nullptr),
                         description);
    default:
        return Described(new CEnableValueWrapper(static_cast<Core::IEnable*>(&setting), &Core::IEnable::IsEnabled,
                                                 &Core::IEnable::SetEnabled, nullptr, nullptr,
                                                 &setting.GetEnabledChangedEventProvider(), nullptr, nullptr),
                         description);
    }
}

// Setting i belongs to parameter i; a setting without its parameter has no name to show and is left out.
void ExposeSettings(const SExposure& x, Containers::IVector<IMIDICCSetting>& settings, const IParamObjects* params,
                    const char* prefix, Core::ICommand* settingsChanged)
{
    if (params == nullptr)
        return;
    // The smaller count keeps both GetItem calls in range: with three settings and two parameters,
    // settings 0 and 1 are exposed.
    const int count = std::min(settings.GetCount(), params->GetCount());
    for (int i = 0; i < count; ++i)
    {
        const IConstParamInfo& param = params->GetItem(i).GetInfo();
        for (int object = 0; object < static_cast<int>(std::size(kSettingObjects)); ++object)
        {
            const CExposedName name(prefix, i, kSettingObjects[object].suffix);
            const int mask = x.MaskOf(name.Get());
            if (mask == 0)
                continue;
            // The wrapper is kept before the proxy is made because the proxy refers to it;
            // newest-first destruction then removes the proxy while the wrapper still exists.
            auto* wrapper = x.kept.Keep(WrapSetting(object, settings.GetItem(i), DescribeSettingObject(object, param)));
            auto* proxy = x.kept.Keep(new CCaptureParamTimerProxy(wrapper, x.GetTimers()));
            (void)x.model.AddParam(
                name.Get(),
                static_cast<ISkinModel::TTimerProxy<SkinEngine::CConstParamObject, SkinEngine::CParamObject>*>(proxy),
                mask, false);
            // Up to three commands hear the same proxy, and null ones are skipped. The last is
            // separate so that a caller can tell input setting changes from output setting
            // changes, which the first two do not distinguish.
            x.Listen(*proxy, x.changedA);
            x.Listen(*proxy, x.changedB);
            x.Listen(*proxy, settingsChanged);
        }
    }
}

// Runs the whole load of a model file that refers to plug-in objects; the private and the public
// loader differ in whether it stops at the first error. The steps inside depend on each other's
// results and have to stay in this order.
bool ReadPluginModel(const char* path, ISkinModel& model, const IPluginGUIConnections& connections,
                     CoreUtilities::CMemMessageLog* log, Core::ICommand* changedA, Core::ICommand* changedB,
                     ISkinModel* importSource, bool stopAtFirstError)
{
    SkinEngine::CSkinParser parser(log);
    bool result = false;
    {
        // The factory is given pointers to the log, the parser and the model, so the parser is
        // declared outside this scope and outlives it.
        SkinEngine::CSkinModelFactory factory(log, &parser, &model, nullptr, nullptr);
        if (stopAtFirstError)
            factory.StopAtFirstError();
        // Comes before PreParse so that the variables are already defined when the file is first
        // read.
        DefinePluginVariables(connections, factory.GetNamedValues());
        // A failed pre-parse leaves the result false and exposes nothing.
        if (factory.PreParse(path))
        {
            // This belongs to the factory and is used only while the factory lives; nothing in the
            // exposure step stores it beyond the call.
            ISkinModelExposure& exposure = factory.GetExposure();
            // The two null commands mean that a file load has no separate listeners for MIDI
            // settings; changedA and changedB still hear them.
            ExposePluginObjects(connections, model, &exposure, changedA, changedB, nullptr, nullptr);
            // Objects of the other model are brought in after the plug-in's own and before the
            // parse, limited by the same exposure. The result is ignored, so it does not by itself
            // decide whether the load succeeds.
            if (importSource != nullptr)
                (void)SkinEngine::ImportModelObjectsMT(model, *importSource, &exposure);
            result = factory.Parse(path, true);
        }
    }
    return result;
}

// The plug-in's own model files: a load that logs an error gives no model at all, so the load ends
// making things at its first error.
bool LoadPrivateModelFile(const char* path, ISkinModel& model, const IPluginGUIConnections& connections,
                          CoreUtilities::CMemMessageLog& log, Core::ICommand* changed, Core::ICommand* stateChanged,
                          ISkinModel* parent)
{
    return ReadPluginModel(path, model, connections, &log, changed, stateChanged, parent, true);
}

// A shared model is loaded without plug-in connections: it gets no plug-in variables and no
// exposed objects, so there is nothing to pre-parse for.
bool LoadSharedModelFile(const char* path, ISkinModel& model, CoreUtilities::CMemMessageLog& log)
{
    SkinEngine::CSkinParser parser(&log);
    SkinEngine::CSkinModelFactory factory(&log, &parser, &model, nullptr, nullptr);
    factory.StopAtFirstError();
    return factory.Parse(path, true);
}
} // namespace

// Each group of variables depends on its own connection: a missing one leaves its names undefined
// instead of giving them a zero count. Counts are passed as text, so two audio inputs become "2".
void DefinePluginVariables(const IPluginGUIConnections& connections, Containers::INamedAttributes& values)
{
    if (const DSP::IProcessInfo* process = connections.GetProcessInfo())
    {
        values.SetValue("PLUGIN_AUDIO_INPUTS_COUNT", Core::CCharString(process->GetInputsInfo().GetCount()).GetString());
        values.SetValue("PLUGIN_AUDIO_OUTPUTS_COUNT",
                        Core::CCharString(process->GetOutputsInfo().GetCount()).GetString());
    }
    if (const DataModel::Objects::IConstProductInfo* product = connections.GetProductInfo())
        values.SetValue("PLUGIN_NAME", product->GetName());
    if (const IParamObjects* inputs = connections.GetInputParams())
        values.SetValue("PLUGIN_INPUT_PARAMS_COUNT", Core::CCharString(inputs->GetCount()).GetString());
    if (const IParamObjects* outputs = connections.GetOutputParams())
        values.SetValue("PLUGIN_OUTPUT_PARAMS_COUNT", Core::CCharString(outputs->GetCount()).GetString());
}

// Walks the connections and publishes what the exposure asks for, or everything when it is null.
// Each connection may be missing, and its objects are then left out.
void ExposePluginObjects(const IPluginGUIConnections& connections, ISkinModel& model,
                         const ISkinModelExposure* exposure, Core::ICommand* changedA, Core::ICommand* changedB,
                         Core::ICommand* inputSettingsChanged, Core::ICommand* outputSettingsChanged)
{
    // Handed over first, so that nothing made below is left without an owner.
    auto* kept = new CExposedPluginObjects;
    model.TakeOwnership(kept);
    // Lives only for this call. The registration functions and mask queries below refer to it, and
    // they too are used only before the return.
    const SExposure x{model, exposure, *kept, changedA, changedB};

    if (IParamObjects* inputs = connections.GetInputParams())
        ExposeInputs(x, *inputs);
    IParamObjects* outputs = connections.GetOutputParams();
    // Output parameters are a condition for all that follows: without them the curves, strings,
    // surfaces and MIDI objects are not exposed either, while the inputs above already are.
    if (outputs == nullptr)
        return;
    // Three mask queries for the three ways a file can ask: parameters by mask, curves by curve
    // mask, strings and surfaces by being required.
    const auto maskOf = [&x](const char* name) { return x.MaskOf(name); };
    const auto curveMaskOf = [&x](const char* name) { return x.CurveMaskOf(name); };
    const auto requiredMaskOf = [&x](const char* name) { return x.RequiredMaskOf(name); };
    ExposeOutputs<CConstCaptureParamTimerProxy>(
        x, *outputs, "dsp.output%d", maskOf,
        ConstTimerProxyRegistration<CConstCaptureParamTimerProxy, SkinEngine::CConstParamObject>(x, &ISkinModel::AddParam));
    if (ICurveFactories* curves = connections.GetOutputCurves())
        ExposeOutputs<DataModel::CCurveTimerProxy>(
            x, *curves, "dsp.output_curve%d", curveMaskOf,
            ConstTimerProxyRegistration<DataModel::CCurveTimerProxy, SkinEngine::CConstCurveObject>(x, &ISkinModel::AddCurve));
    if (IStringFactories* strings = connections.GetOutputStrings())
        ExposeOutputs<DataModel::CStringTimerProxy>(
            x, *strings, "dsp.output_string%d", requiredMaskOf,
            ConstTimerProxyRegistration<DataModel::CStringTimerProxy, SkinEngine::CConstStringObject>(x, &ISkinModel::AddString));
    if (ISurfaceFactories* surfaces = connections.GetOutputSurfaces())
        ExposeOutputs<DataModel::CSurfaceTimerProxy>(
            x, *surfaces, kOutputSurfaceNamePattern, requiredMaskOf,
            ConstTimerProxyRegistration<DataModel::CSurfaceTimerProxy, SkinEngine::CConstSurfaceObject>(
                x, &ISkinModel::AddSurface));

    IMIDIController* midi = connections.GetMIDIController();
    if (midi == nullptr)
        return;
    ExposeLastMessage(x, midi->GetLastMIDICCMessage());
    // Input settings are paired with the input parameters by index and output settings with the
    // outputs. Missing input parameters are handled inside ExposeSettings, which then adds
    // nothing.
    ExposeSettings(x, midi->GetMIDIInputSettings(), connections.GetInputParams(), "midi.input", inputSettingsChanged);
    ExposeSettings(x, midi->GetMIDIOutputSettings(), outputs, "midi.output", outputSettingsChanged);
}

// Unlike the private loader, this one does not ask the factory to stop at the first error, and it
// takes the log as a pointer.
bool LoadPluginModel(const char* path, ISkinModel& model, const IPluginGUIConnections& connections,
                     CoreUtilities::CMemMessageLog* log, Core::ICommand* changedA, Core::ICommand* changedB,
                     ISkinModel* importSource)
{
    return ReadPluginModel(path, model, connections, log, changedA, changedB, importSource, false);
}

// Gives channel counts that are never both zero. A side without channels takes the other's count:
// 0 in and 2 out give 2 and 2, 1 in and 0 out give 1 and 1, and none at all gives 2 and 2.
void GetInputOutputChannels(const DSP::IProcessInfo& process, unsigned& inputs, unsigned& outputs)
{
    inputs = static_cast<unsigned>(process.GetInputsInfo().GetCount());
    outputs = static_cast<unsigned>(process.GetOutputsInfo().GetCount());
    if (inputs == 0)
        inputs = outputs;
    if (outputs == 0)
        outputs = inputs;
    // Has to come last: after the two copies above, a zero can remain only when both sides were
    // zero.
    if (inputs == 0 && outputs == 0)
        inputs = outputs = 2;
}

// The loaders are set before the cache is created, so a cache never exists without them. The
// result is that of creating the cache.
bool StartPluginModels()
{
    SetPluginModelLoaders(&LoadPrivateModelFile, &LoadSharedModelFile);
    return CAudioPluginModel::CreateSharedModelCache();
}

// Undoes the start in reverse order: the cache goes while the loaders are still set, and only then
// are they cleared.
void StopPluginModels()
{
    CAudioPluginModel::DestroySharedModelCache();
    SetPluginModelLoaders(nullptr, nullptr);
}
} // namespace Orvak::Audio::Plugin

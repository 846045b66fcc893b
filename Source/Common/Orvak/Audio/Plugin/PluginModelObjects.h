#pragma once

// How skins and the plug-in's own model file reach the plug-in's objects: as named objects of a skin model,
// created from the instance's connection record.

namespace Orvak::Containers
{
class INamedAttributes;
}

namespace Orvak::Core
{
class ICommand;
}

namespace Orvak::CoreUtilities
{
class CMemMessageLog;
}

namespace Orvak::SkinEngine
{
class ISkinModel;
class ISkinModelExposure;
} // namespace Orvak::SkinEngine

namespace Orvak::Audio::DSP
{
class IProcessInfo;
}

namespace Orvak::Audio::Plugin
{
class IPluginGUIConnections;

// The name pattern of the output surfaces; the index takes the place of %d.
constexpr const char* kOutputSurfaceNamePattern = "dsp.output_surface%d";

// Sets "PLUGIN_AUDIO_INPUTS_COUNT", "PLUGIN_AUDIO_OUTPUTS_COUNT", "PLUGIN_NAME", "PLUGIN_INPUT_PARAMS_COUNT" and
// "PLUGIN_OUTPUT_PARAMS_COUNT", each only when the record has its source; an existing value is replaced.
void DefinePluginVariables(const IPluginGUIConnections& connections, Containers::INamedAttributes& values);

// Creates in the model the plug-in's objects that the exposure set asks for (everything without one): the
// timer proxies of the inputs, outputs, curves, strings and surfaces with their ".paused" companions, the last
// MIDI message with its channel and controller, and the five objects of every MIDI input and output setting.
// Each command may be null: A hears every input and setting object, B the same but the trigger inputs, and
// the two settings commands the objects of their kind of setting.
//
// Everything made here belongs to the model and goes when it is reset or destroyed, listeners before what
// they listen to and proxies before what they wrap, whatever the model clears first. The record's objects,
// the commands and the model's timer provider must outlive the model's objects.
void ExposePluginObjects(const IPluginGUIConnections& connections, SkinEngine::ISkinModel& model,
                         const SkinEngine::ISkinModelExposure* exposure, Core::ICommand* changedA,
                         Core::ICommand* changedB, Core::ICommand* inputSettingsChanged,
                         Core::ICommand* outputSettingsChanged);

// Reads the plug-in's own MODEL file into the model: the plug-in variables, a pre-parse, the plug-in's
// objects that the file refers to (with commands A and B), the import source's objects as multi-thread
// proxies when a source is given, and the full parse. False when either pass fails; a failed pre-parse adds
// no object to the model. Messages go to the log.
bool LoadPluginModel(const char* path, SkinEngine::ISkinModel& model, const IPluginGUIConnections& connections,
                     CoreUtilities::CMemMessageLog* log, Core::ICommand* changedA, Core::ICommand* changedB,
                     SkinEngine::ISkinModel* importSource);

// The audio channel counts of a process: a side without channels takes the other's count, and a process
// without any is stereo.
void GetInputOutputChannels(const DSP::IProcessInfo& process, unsigned& inputs, unsigned& outputs);

// The module's start and stop of the plug-in models: the cache of shared models, and the readers of the
// private model (LoadPluginModel) and of the shared one.
bool StartPluginModels();
void StopPluginModels();
} // namespace Orvak::Audio::Plugin

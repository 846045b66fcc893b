/*
 * Pairs each load-time row with what runs for it: constants for the default settings, a start and
 * a stop routine for the models, and a single routine for the MIDI CC setting.
 */
#include "Orvak/Audio/Plugin/PluginLoadTimeRows.h"

#include "Orvak/Audio/Plugin/CMIDICCSetting.h"
#include "Orvak/Audio/Plugin/PluginModelObjects.h"

namespace Orvak::Audio::Plugin
{
namespace
{
constexpr Runtime::SLoadTimeRow kRows[] = {
    Runtime::LoadTimeConstants(Runtime::ELoadTimeRow::AudioPluginDefaultSettings),
    Runtime::LoadTimeRoutines(Runtime::ELoadTimeRow::AudioPluginModel, &StartPluginModels, &StopPluginModels),
    Runtime::LoadTimeRoutines(Runtime::ELoadTimeRow::MIDICCSetting, &CMIDICCSetting::Register),
};
} // namespace

Runtime::SLoadTimeRows GetPluginLoadTimeRows()
{
    return Runtime::MakeLoadTimeRows(kRows);
}
} // namespace Orvak::Audio::Plugin

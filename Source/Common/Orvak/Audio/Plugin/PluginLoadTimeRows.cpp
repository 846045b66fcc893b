#include "Orvak/Audio/Plugin/PluginLoadTimeRows.h"

#include "Orvak/Audio/Plugin/CAudioPluginModel.h"
#include "Orvak/Audio/Plugin/CMIDICCSetting.h"

namespace Orvak::Audio::Plugin
{
namespace
{
constexpr Runtime::SLoadTimeRow kRows[] = {
    Runtime::LoadTimeConstants(Runtime::ELoadTimeRow::AudioPluginDefaultSettings),
    Runtime::LoadTimeRoutines(Runtime::ELoadTimeRow::AudioPluginModel, &CAudioPluginModel::CreateSharedModelCache,
                              &CAudioPluginModel::DestroySharedModelCache),
    Runtime::LoadTimeRoutines(Runtime::ELoadTimeRow::MIDICCSetting, &CMIDICCSetting::Register),
};
} // namespace

Runtime::SLoadTimeRows GetPluginLoadTimeRows()
{
    return Runtime::MakeLoadTimeRows(kRows);
}
} // namespace Orvak::Audio::Plugin

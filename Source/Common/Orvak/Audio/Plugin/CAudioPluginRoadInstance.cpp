/*
 * Forwards each call of the render road unchanged to the plug-in's internals, held by reference.
 * The adapter keeps no state of its own, so results, the resetParams flag and any ordering needs
 * are those of the internals.
 */
#include "Orvak/Audio/Plugin/CAudioPluginRoadInstance.h"

#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"

namespace Orvak::Audio::Plugin
{
DSP::IFilter& CAudioPluginRoadInstance::GetFilter()
{
    return m_internals.GetFilter();
}

DSP::CFilterBypassManager& CAudioPluginRoadInstance::GetBypassManager()
{
    return m_internals.GetBypassManager();
}

void CAudioPluginRoadInstance::SetSampleRate(double sampleRate, bool& resetParams)
{
    m_internals.SetSampleRate(sampleRate, resetParams);
}

void CAudioPluginRoadInstance::AdvanceOutputDataSync(int frames)
{
    m_internals.AdvanceOutputDataSync(frames);
}

DSP::IOutputDataSync& CAudioPluginRoadInstance::GetOutputDataSync()
{
    return m_internals.GetOutputDataSync();
}

void CAudioPluginRoadInstance::UpdateOutputData()
{
    m_internals.UpdateOutputData();
}
} // namespace Orvak::Audio::Plugin

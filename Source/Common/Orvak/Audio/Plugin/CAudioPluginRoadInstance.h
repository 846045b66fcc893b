#pragma once

#include "Orvak/Audio/DSP/CRenderRoad.h"

namespace Orvak::Audio::Plugin
{
class CAudioPluginInternalsBase;

// A plug-in instance's internals as the render road drives them: its filter behind its own bypass
// manager, its own pacing and its copies of the changed outputs for the editor.
class CAudioPluginRoadInstance final : public DSP::CRenderRoad::IInstance
{
public:
    // The internals must outlive this object.
    explicit CAudioPluginRoadInstance(CAudioPluginInternalsBase& internals) : m_internals(internals) {}

    DSP::IFilter& GetFilter() override;
    DSP::CFilterBypassManager& GetBypassManager() override;
    void SetSampleRate(double sampleRate, bool& resetParams) override;
    void AdvanceOutputDataSync(int frames) override;
    DSP::IOutputDataSync& GetOutputDataSync() override;
    void UpdateOutputData() override;

private:
    CAudioPluginInternalsBase& m_internals;
};
} // namespace Orvak::Audio::Plugin

#pragma once

#include "Host/CHostParameters.h"
#include "Host/IHostedAnalyser.h"

#include <memory>

namespace Orvak::Audio::DSP
{
class CRenderRoad;
}

namespace Orvak::Audio::Plugin
{
class CAudioPluginInternals;
class CAudioPluginRoadInstance;
}

namespace Host
{
// The analyser inside this process, through the plug-in's internals and the render road a host
// adapter lays: no bundle, no host interface. Its parameters are the internals' input rows, the
// master bypass first; its state is the internals' XML state document.
class CDirectAnalyser final : public IHostedAnalyser
{
public:
    // The internals' output transfers follow this rate, as the plug-in's own do.
    explicit CDirectAnalyser(double outputRefreshRate);
    ~CDirectAnalyser() override;
    CDirectAnalyser(const CDirectAnalyser&) = delete;
    CDirectAnalyser& operator=(const CDirectAnalyser&) = delete;

    [[nodiscard]] Orvak::Audio::Plugin::CAudioPluginInternals& GetInternals() { return *m_internals; }

    bool ReadState(const std::string& path, std::string& error) override;
    bool ApplyParameters(const CHostOptions& options, std::string& error) override;
    bool WriteState(const std::string& path, std::string& error) override;
    bool Start(double sampleRate, std::string& error) override;
    void SendControlChange(const CControlChangeSetting& change) override;
    void RenderBlock(const float* left, const float* right, int frames) override;
    bool Stop(std::string& error) override;
    [[nodiscard]] std::vector<std::string> GetOutputNames() const override;
    void ReadOutputs(std::vector<COutputValue>& values) override;

private:
    void ReadControls();

    double m_refreshRate;
    std::unique_ptr<Orvak::Audio::Plugin::CAudioPluginInternals> m_internals;
    std::unique_ptr<CHostParameters> m_inputs;
    std::unique_ptr<CHostParameters> m_outputs;
    std::unique_ptr<Orvak::Audio::Plugin::CAudioPluginRoadInstance> m_instance;
    std::unique_ptr<Orvak::Audio::DSP::CRenderRoad> m_road;
};
} // namespace Host

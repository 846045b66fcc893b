#pragma once

#include "Host/CHostParameters.h"
#include "Host/IHostedAnalyser.h"

#include <memory>
#include <string>

namespace Orvak::Audio::DSP
{
class CRenderRoad;
}

namespace Orvak::Audio::Plugin
{
class CAudioPluginInternalsBase;
class CAudioPluginRoadInstance;
class IAudioPluginStaticSettings;
}

namespace Orvak::Runtime
{
class CModuleStartup;
}

namespace Host
{
// The analyser inside this process, through the plug-in's internals and the render road a host
// adapter lays: no bundle, no host interface. Its parameters are the internals' input rows, the
// master bypass first; its state is the internals' XML state document. The internals read the
// plug-in's shared files (its model, the factory presets) from a bundle's data folder, and keep their
// global settings as the host's own ("Velmora Audio/velmora-host" in the user's preferences). While an
// analyser lives, the framework's load-time rows that the bundle starts for its instances are started
// in this process too (the reader of plug-in model files among them), so both roads read the same
// model.
class CDirectAnalyser final : public IHostedAnalyser
{
public:
    // The output refresh rate is the product's factory default: the internals' output transfers follow
    // it unless their global settings name another, as the plug-in's own do. Without a data folder the
    // internals find no shared file: no model, the filter's own (empty) preset bank.
    explicit CDirectAnalyser(double outputRefreshRate, const std::string& dataFolder = {});
    ~CDirectAnalyser() override;
    CDirectAnalyser(const CDirectAnalyser&) = delete;
    CDirectAnalyser& operator=(const CDirectAnalyser&) = delete;

    [[nodiscard]] Orvak::Audio::Plugin::CAudioPluginInternalsBase& GetInternals() { return *m_internals; }

    bool ReadState(const std::string& path, std::string& error) override;
    bool ApplyParameters(const CHostOptions& options, std::string& error) override;
    bool SaveState(std::string& bytes, std::string& reason) override;
    bool Start(double sampleRate, std::string& error) override;
    void SendControlChange(const CControlChangeSetting& change) override;
    void RenderBlock(const float* left, const float* right, int frames) override;
    bool Stop(std::string& error) override;
    [[nodiscard]] std::vector<std::string> GetOutputNames() const override;
    void ReadOutputs(std::vector<COutputValue>& values) override;

private:
    void ReadControls();

    // First in, last out: the rows outlive the internals, whose model their reader made.
    std::unique_ptr<Orvak::Runtime::CModuleStartup> m_startup;
    // The plug-in's configuration, which a module shares among its instances: here the analyser's
    // own, outliving its internals.
    std::unique_ptr<Orvak::Audio::Plugin::IAudioPluginStaticSettings> m_configuration;
    std::unique_ptr<Orvak::Audio::Plugin::CAudioPluginInternalsBase> m_internals;
    std::unique_ptr<CHostParameters> m_inputs;
    std::unique_ptr<CHostParameters> m_outputs;
    std::unique_ptr<Orvak::Audio::Plugin::CAudioPluginRoadInstance> m_instance;
    std::unique_ptr<Orvak::Audio::DSP::CRenderRoad> m_road;
};
} // namespace Host

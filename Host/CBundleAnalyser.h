#pragma once

#include "Host/CAudioThread.h"
#include "Host/CBundleEngine.h"
#include "Host/CBundleInstance.h"
#include "Host/CPlugInBundle.h"
#include "Host/IHostedAnalyser.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvak::DataModel::Objects
{
class IConstParamInfo;
}

namespace Host
{
// The value a control value stands for: the float with the fewest decimals that gives the control
// value back (the control values are 2^32 steps over the range, so the centre of a range, for one,
// is no exact control value); the plain conversion when none does.
[[nodiscard]] float ControlValueToFloat(int32_t value, double min, double max);

// The analyser as a host reaches it: the bundle loaded, one instance of it made through its
// selectors, blocks rendered on the host's audio thread, parameters set through the instance's
// controls (found by their names, their steps and their value texts), the outputs read from its
// output controls ("OUT:" names) and the state kept as the instance's chunks.
class CBundleAnalyser final : public IHostedAnalyser
{
public:
    // An instance made at the sample rate; null with a message naming the bundle and the host error.
    static std::unique_ptr<CBundleAnalyser> Open(const std::string& folder, double sampleRate, std::string& error);
    ~CBundleAnalyser() override;

    [[nodiscard]] CBundleInstance& GetInstance() { return *m_instance; }
    [[nodiscard]] CBundleEngine& GetEngine() { return *m_engine; }
    // Resolves "NAME=VALUE" to a control and its control value, or false with a message.
    bool ResolveAssignment(const std::string& text, int& control, int32_t& value, std::string& error) const;
    // The raw control values of the output controls, in column order.
    void ReadOutputControls(std::vector<int32_t>& values) const;

    bool ReadState(const std::string& path, std::string& error) override;
    bool ApplyParameters(const CHostOptions& options, std::string& error) override;
    bool WriteState(const std::string& path, std::string& error) override;
    bool Start(double sampleRate, std::string& error) override;
    void SendControlChange(const CControlChangeSetting& change) override;
    void RenderBlock(const float* left, const float* right, int frames) override;
    void RenderBlocks(const float* left, const float* right, const int* frames, int count) override;
    void StartBlocks(const float* left, const float* right, const int* frames, int count) override;
    void FinishBlocks() override;
    bool Stop(std::string& error) override;
    [[nodiscard]] std::vector<std::string> GetOutputNames() const override;
    void ReadOutputs(std::vector<COutputValue>& values) override;

private:
    struct SOutput
    {
        int control = 0;
        std::string name;
        double min = 0.0;
        double max = 1.0;
        // The analyser's own description of the output, when it has one of that name.
        const Orvak::DataModel::Objects::IConstParamInfo* info = nullptr;
    };

    // A run of blocks as the audio thread renders it, as far as it got.
    struct SBlockRun
    {
        CBundleInstance* instance = nullptr;
        const CBundleEngine* engine = nullptr;
        const float* left = nullptr;
        const float* right = nullptr;
        const int* frames = nullptr;
        int count = 0;
        int done = 0;
        int64_t offset = 0;
    };
    static void RenderRunJob(void* run);

    CBundleAnalyser() = default;
    [[nodiscard]] bool FindControl(const std::string& name, int& control, std::string& error) const;

    std::unique_ptr<CBundleEngine> m_engine;
    std::unique_ptr<CPlugInBundle> m_bundle;
    std::unique_ptr<CBundleInstance> m_instance;
    std::unique_ptr<CAudioThread> m_audio;
    std::vector<SOutput> m_outputs;
    // The control changes for the next block.
    std::vector<SDirectMIDIEvent> m_controlChanges;
    int m_ignoredChanges = 0;
    // The run the audio thread renders, between StartBlocks and FinishBlocks.
    SBlockRun m_run;
};
} // namespace Host

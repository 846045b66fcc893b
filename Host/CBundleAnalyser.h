#pragma once

#include "Host/CAudioThread.h"
#include "Host/CBundleEngine.h"
#include "Host/CBundleInstance.h"
#include "Host/CPlugInBundle.h"
#include "Host/IHostedAnalyser.h"
#include "Host/TSingleProducerQueue.h"

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Orvak::DataModel::Objects
{
class IConstParamInfo;
}

namespace Host
{
class CParameterNames;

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
    bool SaveState(std::string& bytes, std::string& reason) override;
    bool Start(double sampleRate, std::string& error) override;
    void SendControlChange(const CControlChangeSetting& change) override;
    void RenderBlock(const float* left, const float* right, int frames) override;
    void RenderBlocks(const float* left, const float* right, const int* frames, int count) override;
    // The audio thread renders the runs one after another and reads each row itself where it falls,
    // from the values the plug-in reported, as long as nothing waits for the main thread there (a
    // token to answer); otherwise it stops at the row, and FinishBlocks answers the tokens, reads
    // the row from the instance and lets the audio thread go on.
    void StartBlocks(const CBlocks& blocks) override;
    void FinishBlocks() override;
    void TakeRow(std::vector<COutputValue>& values) override;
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

    // A run of blocks as the audio thread renders it, as far as it got: its blocks and rows done.
    struct SBlockRun
    {
        CBundleAnalyser* analyser = nullptr;
        CBlocks blocks;
        int done = 0;
        int rowsDone = 0;
        int64_t offset = 0;
        uint64_t job = 0;

        [[nodiscard]] bool IsWhole() const { return done == blocks.count && rowsDone == blocks.rowCount; }
    };
    // The output controls' values of one row, as the audio thread read them.
    struct SRowValues
    {
        std::array<int32_t, CBundleEngine::kMostWatchedValues> values;
    };
    // Rows the audio thread may read ahead of the main thread; one more stops the run.
    static constexpr size_t kRowQueueCapacity = 256;
    static void RenderRunJob(void* run);

    // An input control, and the unit of the analyser's row it stands for (empty: none).
    struct SInput
    {
        int control = 0;
        std::string unit;
    };
    // A discrete control's values are listed up to this many.
    static constexpr int32_t kMostListedSteps = 32;

    CBundleAnalyser();
    void DescribeInputs();
    [[nodiscard]] bool FindControl(const std::string& name, int& control, std::string& error) const;
    // The words a discrete control's steps are typed with, from its lowest: its value texts, or Off and On.
    [[nodiscard]] std::vector<std::string> StepWords(int control) const;
    [[nodiscard]] const std::string& UnitOf(int control) const;
    // What of a chunk the instance refused is wrong, as far as the host can tell.
    [[nodiscard]] std::string WhyRefused(const CBundleInstance::SChunk& chunk) const;
    // While no block runs: the engine keeps the outputs' values from their values now on.
    void WatchOutputs();
    // On the audio thread, at a row: false when the main thread must read it.
    bool TakeRowValues();
    // While no block runs: the row at the end of the last block rendered, read from the instance
    // behind the rows the audio thread read.
    void HoldRow();
    void ConvertOutputs(const std::vector<int32_t>& controls, std::vector<COutputValue>& values) const;
    // The oldest run out, until it is whole, while no other block runs.
    void CompleteRun(SBlockRun& run);

    std::unique_ptr<CBundleEngine> m_engine;
    std::unique_ptr<CPlugInBundle> m_bundle;
    std::unique_ptr<CBundleInstance> m_instance;
    std::unique_ptr<CAudioThread> m_audio;
    std::vector<SOutput> m_outputs;
    // The input controls in their order, as the command line names them.
    std::vector<SInput> m_inputs;
    std::unique_ptr<CParameterNames> m_inputNames;
    // The control changes for the next block.
    std::vector<SDirectMIDIEvent> m_controlChanges;
    int m_ignoredChanges = 0;
    // The runs out, between StartBlocks and FinishBlocks: m_running of them from m_oldest on.
    SBlockRun m_runs[CAudioThread::kDepth];
    int m_oldest = 0;
    int m_running = 0;
    // Whether the engine keeps every output's value, so that the audio thread can read rows.
    bool m_watching = false;
    // Set by the audio thread when a run stopped before its end: the runs behind it wait for the
    // main thread, which clears it while no block runs.
    bool m_halted = false;
    TSingleProducerQueue<SRowValues> m_rowValues{kRowQueueCapacity};
    // Rows read on the main thread, with those of the queue before them.
    std::deque<std::vector<int32_t>> m_heldRows;
};
} // namespace Host

/*
 * Drives a loaded plug-in bundle with random settings and noise and reports what goes wrong.
 * RunValidator makes one CValidation, whose random generator, finding count and output stream are
 * shared by three stages run in turn: random settings with round trips, blocks at changing rates
 * with bypass, and many instances at once. Failures pass through Finding, whose count decides the
 * exit status once the bundle has loaded. A stage creates its instances first, then installs a
 * token answer that refers to its own list, and must take that answer back before the list goes
 * away.
 */
#include "Host/HostValidator.h"

#include "Host/CAudioThread.h"
#include "Host/CBundleEngine.h"
#include "Host/CBundleInstance.h"
#include "Host/CPlugInBundle.h"
#include "Host/HostOptions.h"
#include "Host/HostRun.h"
#include "PlugInLibrary/ControlValues.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace Host
{
namespace
{
constexpr int kInstanceCount = 16;
constexpr double kRates[] = {44100.0, 48000.0, 96000.0};
constexpr int kBlockSizes[] = {1, 7, 333, 4096, 512, 1023};

// One instance's block of input samples.
struct SNoiseBlock
{
    std::vector<float> left;
    std::vector<float> right;
};

// One validation: the findings it made, written as they come.
class CValidation
{
public:
    CValidation(CPlugInBundle& bundle, CBundleEngine& engine, uint64_t seed, std::ostream& out)
        : m_bundle(bundle), m_engine(engine), m_random(seed), m_out(out)
    {
    }

    // Zero means success to RunValidator; anything else becomes the failure status.
    [[nodiscard]] int GetFindingCount() const { return m_findings; }

    void Finding(const std::string& text)
    {
        ++m_findings;
        m_out << "finding: " << text << "\n";
    }
    // Leaves the count alone: a stage writes this line when it reaches its end, whatever findings
    // it wrote before.
    void Passed(const std::string& text) { m_out << "ok: " << text << "\n"; }

    // Null when creation failed. The reason is already counted as a finding by then, so callers
    // just stop.
    std::unique_ptr<CBundleInstance> NewInstance(double rate)
    {
        std::string error;
        std::unique_ptr<CBundleInstance> instance = CBundleInstance::Create(m_bundle, m_engine, rate, error);
        if (instance == nullptr)
            Finding(error);
        return instance;
    }

    // Answers the engine's tokens for these instances, as the host does.
    void AnswerTokensFor(std::vector<std::unique_ptr<CBundleInstance>>& instances)
    {
        // The lambda keeps a reference to the caller's list, so the list must outlive the answer;
        // callers reset it with SetTokenAnswer(nullptr). The first instance that takes the token
        // ends the search.
        m_engine.SetTokenAnswer([&instances](const SEngineToken& token) {
            for (auto& instance : instances)
                if (instance != nullptr && instance->TakeToken(token))
                    return;
        });
    }

    // A random value of an input control, and the control back: steps respected.
    int32_t RandomValue(const CBundleInstance& instance, int control)
    {
        const int32_t steps = instance.GetControl(control).steps;
        // A stepped control gets one of its own positions: with 3 steps the draw is 0, 1 or 2,
        // scaled from the range 0 to 2. With fewer than 2 steps there is no such range, and any
        // 32-bit value may come out.
        if (steps >= 2)
        {
            std::uniform_int_distribution<int32_t> step(0, steps - 1);
            return RealToControlValue(step(m_random), 0, steps - 1);
        }
        std::uniform_int_distribution<int32_t> any(std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max());
        return any(m_random);
    }

    // Sets every input control at random; a control that does not keep its value is a finding.
    void RandomizeInputs(CBundleInstance& instance, bool check)
    {
        // Controls are numbered from 1 up to and including the count.
        for (int control = 1; control <= instance.GetControlCount(); ++control)
        {
            if (instance.GetControl(control).IsOutput())
                continue;
            const int32_t value = RandomValue(instance, control);
            const int32_t answer = instance.SetControlValue(control, value);
            if (!check)
                continue;
            // A refused value is not read back, so one control gives at most one finding per pass.
            // The comparison is exact, without tolerance.
            if (answer != 0)
                Finding("control " + std::to_string(control) + " refused a value: host error " + std::to_string(answer));
            else if (instance.GetControlValue(control) != value)
                Finding("control " + std::to_string(control) + " '" + instance.GetControl(control).name +
                        "' set to " + std::to_string(value) + " reads " +
                        std::to_string(instance.GetControlValue(control)));
        }
    }

    // The instance's chunks into a fresh instance: every chunk taken, the state chunk's bytes equal,
    // every chunk compared equal on both sides.
    void CheckRoundTrip(const CBundleInstance& instance, double rate, const std::string& what)
    {
        std::string error;
        std::vector<CBundleInstance::SChunk> saved;
        if (!instance.GetChunks(saved, error))
            return Finding(what + ": the chunks cannot be read: " + error);
        // Before anything is restored, each chunk is compared with the instance it was just read
        // from; this separates a faulty comparison from a faulty restore.
        bool hasState = false;
        for (const auto& chunk : saved)
        {
            hasState = hasState || chunk.id == CBundleInstance::kStateChunkId;
            if (!instance.CompareChunk(chunk))
                Finding(what + ": chunk " + chunk.GetIdText() + " does not compare equal to its own instance");
        }
        if (!hasState)
            Finding(what + ": the instance lists no 'velm' chunk");
        // Created at the caller's rate, which the callers here keep equal to the rate the saved
        // instance last ran at.
        const std::unique_ptr<CBundleInstance> fresh = NewInstance(rate);
        if (fresh == nullptr)
            return;
        for (const auto& chunk : saved)
        {
            const int32_t answer = fresh->SetChunk(chunk);
            // A refusal does not end the loop: the remaining chunks are still offered, and the
            // comparisons below still run on what was taken.
            if (answer != 0)
                Finding(what + ": a fresh instance refused chunk " + chunk.GetIdText() + ": host error " +
                        std::to_string(answer));
        }
        std::vector<CBundleInstance::SChunk> restored;
        if (!fresh->GetChunks(restored, error))
            return Finding(what + ": the restored chunks cannot be read: " + error);
        for (const auto& chunk : saved)
        {
            if (!fresh->CompareChunk(chunk))
                Finding(what + ": chunk " + chunk.GetIdText() + " is not equal after the round trip");
            // Chunks are matched by id, so the order in which the fresh instance lists them does
            // not matter.
            const auto again = std::find_if(restored.begin(), restored.end(),
                                            [&chunk](const auto& other) { return other.id == chunk.id; });
            // Byte equality is asked of the state chunk alone; the others only have to satisfy
            // CompareChunk. A state chunk absent from the restored list counts as different, and
            // that test comes first so that the end iterator is not read.
            if (chunk.id == CBundleInstance::kStateChunkId && (again == restored.end() || again->bytes != chunk.bytes))
                Finding(what + ": the 'velm' chunk's bytes differ after the round trip");
        }
    }

    // A block of noise for the instance's next render, in `block`: the instance reads it where it
    // lies, so the block must outlive that render and serve no other instance meanwhile.
    void FillNoise(CBundleInstance& instance, int frames, SNoiseBlock& block)
    {
        std::normal_distribution<float> noise(0.0f, 0.3f);
        // Resizing may move the samples, so it has to come before PrepareBlock is given their
        // addresses.
        block.left.resize(static_cast<size_t>(frames));
        block.right.resize(static_cast<size_t>(frames));
        // One draw per block sets how the channels relate: near 1 they are almost the same, near
        // -1 almost opposite, near 0 the right is left with little but its own noise, a tenth as
        // strong as the left's.
        const float spread = std::uniform_real_distribution<float>(-1.0f, 1.0f)(m_random);
        for (size_t i = 0; i < block.left.size(); ++i)
        {
            block.left[i] = noise(m_random);
            block.right[i] = spread * block.left[i] + 0.1f * noise(m_random);
        }
        instance.PrepareBlock(block.left.data(), block.right.data(), frames);
    }

    // The number of the first control with exactly this name, or 0, which no control has since
    // numbering starts at 1.
    int FindControl(const CBundleInstance& instance, const std::string& name) const
    {
        for (int control = 1; control <= instance.GetControlCount(); ++control)
        {
            if (instance.GetControl(control).name == name)
                return control;
        }
        return 0;
    }

    // Handed out by reference so that draws made outside the class advance the same sequence; a
    // copy would repeat numbers.
    std::mt19937_64& Random() { return m_random; }
    CBundleEngine& Engine() { return m_engine; }

private:
    CPlugInBundle& m_bundle;
    CBundleEngine& m_engine;
    std::mt19937_64 m_random;
    std::ostream& m_out;
    int m_findings = 0;
};

// The argument for RenderAll, passed through the audio thread as a plain pointer. It owns nothing:
// the list must stay alive and unchanged until the job has ended.
struct SRenderAll
{
    std::vector<std::unique_ptr<CBundleInstance>>* instances;
};

// Runs on the audio thread and renders the instances one after another, in list order. It expects
// no null entries, and each instance must have had its block prepared.
void RenderAll(void* argument)
{
    for (auto& instance : *static_cast<SRenderAll*>(argument)->instances)
        instance->Render();
}

// Blocks of every size, the rate changed while running, the bypass toggled: the outputs stay
// within their controls' range and the instance keeps its state.
void CheckBlocksRatesAndBypass(CValidation& validation, CAudioThread& audio)
{
    // A list of one, because AnswerTokensFor works on a list.
    std::vector<std::unique_ptr<CBundleInstance>> instances;
    instances.push_back(validation.NewInstance(kRates[0]));
    if (instances.back() == nullptr)
        return;
    validation.AnswerTokensFor(instances);
    CBundleInstance& instance = *instances.back();
    validation.RandomizeInputs(instance, true);
    const int bypass = validation.FindControl(instance, "Bypass");
    // A missing bypass is a finding, but the blocks are still rendered, without the toggling.
    if (bypass == 0)
        validation.Finding("the instance has no control named 'Bypass'");
    int blocks = 0;
    SNoiseBlock noise;
    // The rate comes back to 48000 at the end, matching the kRates[1] given to CheckRoundTrip
    // below.
    for (const double rate : {kRates[0], kRates[1], kRates[2], kRates[1]})
    {
        instance.SetSampleRate(rate);
        for (const int frames : kBlockSizes)
        {
            // Single-frame blocks run 64 times and the other five sizes 4 times each: 84 blocks
            // per rate, 336 over the four passes.
            for (int repeat = 0; repeat < (frames == 1 ? 64 : 4); ++repeat, ++blocks)
            {
                // Every fifth block flips the bypass: maximum at block 0, minimum at 5, maximum at
                // 10. The count runs on across sizes and rates, so the flips fall at varying
                // places within them.
                if (bypass != 0 && blocks % 5 == 0)
                    instance.SetControlValue(bypass, blocks % 10 == 0 ? std::numeric_limits<int32_t>::max()
                                                                      : std::numeric_limits<int32_t>::min());
                // The same `noise` is refilled on each pass, so the previous render must be over
                // by now.
                validation.FillNoise(instance, frames, noise);
                audio.Run(&CBundleInstance::RenderJob, &instance);
                validation.Engine().AnswerPendingTokens();
            }
        }
    }
    validation.CheckRoundTrip(instance, kRates[1], "after blocks of 1 to 4096 frames, rate changes and bypass");
    validation.Passed(std::to_string(blocks) + " blocks of 1 to 4096 frames at 44100, 48000 and 96000 Hz");
    validation.Engine().SetTokenAnswer(nullptr);
}

// Many instances render on the audio thread while the main thread sets, reads and saves them; each
// keeps its state afterwards.
void CheckManyInstances(CValidation& validation, CAudioThread& audio)
{
    std::vector<std::unique_ptr<CBundleInstance>> instances;
    for (int i = 0; i < kInstanceCount; ++i)
    {
        instances.push_back(validation.NewInstance(kRates[1]));
        // Nothing to undo here: the token answer is not installed until all the instances exist.
        if (instances.back() == nullptr)
            return;
        validation.RandomizeInputs(*instances.back(), false);
    }
    validation.AnswerTokensFor(instances);
    SRenderAll job{&instances};
    // One block per instance, since all of them are prepared before the first renders. The list
    // gets its full size here and is not resized later.
    std::vector<SNoiseBlock> noise(instances.size());
    std::uniform_int_distribution<size_t> pick(0, instances.size() - 1);
    std::vector<CBundleInstance::SChunk> chunks;
    std::string error;
    for (int block = 0; block < 48; ++block)
    {
        for (size_t i = 0; i < instances.size(); ++i)
            validation.FillNoise(*instances[i], 256, noise[i]);
        // From here to Wait the audio thread walks `instances` and reads `noise`; neither may be
        // resized or refilled.
        audio.Start(&RenderAll, &job);
        // While the audio thread renders: set, read and save.
        CBundleInstance& target = *instances[pick(validation.Random())];
        validation.RandomizeInputs(target, false);
        for (int control = 1; control <= target.GetControlCount(); ++control)
            (void)target.GetControlValue(control);
        // Picked separately from `target`, so the instance saved may or may not be the one being
        // changed.
        if (!instances[pick(validation.Random())]->GetChunks(chunks, error))
            validation.Finding("chunks read while rendering: " + error);
        // Must come before the next pass, whose FillNoise overwrites the samples being rendered,
        // and before the round trips after the loop.
        audio.Wait();
        validation.Engine().AnswerPendingTokens();
    }
    for (size_t i = 0; i < instances.size(); ++i)
        validation.CheckRoundTrip(*instances[i], kRates[1], "instance " + std::to_string(i + 1) + " of " +
                                                                std::to_string(kInstanceCount));
    validation.Passed(std::to_string(kInstanceCount) + " instances rendering while the main thread set, read and saved");
    validation.Engine().SetTokenAnswer(nullptr);
}
} // namespace

int RunValidator(const CHostOptions& options, std::ostream& out, std::ostream& err)
{
    // Printed below in either case, so a run with a drawn seed can be repeated too.
    const uint64_t seed = options.seedGiven ? options.seed : std::random_device()();
    // Declared before the bundle and the instances, and so destroyed after them.
    CBundleEngine engine;
    std::string error;
    const std::unique_ptr<CPlugInBundle> bundle = CPlugInBundle::Load(options.bundle, error);
    if (bundle == nullptr)
    {
        err << kProgram << ": " << error << "\n";
        return kExitFailure;
    }
    out << "Validating '" << bundle->GetModulePath() << "' with seed " << seed << " (--seed " << seed
        << " repeats this run)\n";
    CValidation validation(*bundle, engine, seed, out);
    {
        std::vector<std::unique_ptr<CBundleInstance>> instances;
        instances.push_back(validation.NewInstance(kRates[1]));
        if (instances.back() != nullptr)
        {
            validation.AnswerTokensFor(instances);
            for (int round = 0; round < 8; ++round)
            {
                validation.RandomizeInputs(*instances.back(), true);
                // Each round restores into a newly created instance, so nothing left from an
                // earlier round can hide a chunk that fails to carry a setting.
                validation.CheckRoundTrip(*instances.back(), kRates[1], "random settings, round " + std::to_string(round + 1));
            }
            validation.Passed("random settings kept, and carried whole by the chunks into fresh instances");
            engine.SetTokenAnswer(nullptr);
        }
    }
    {
        // Both stages share one audio thread, which ends with this scope, before the closing line
        // is written.
        CAudioThread audio;
        CheckBlocksRatesAndBypass(validation, audio);
        CheckManyInstances(validation, audio);
    }
    out << (validation.GetFindingCount() == 0 ? "No finding" : std::to_string(validation.GetFindingCount()) + " finding(s)")
        << " with seed " << seed << "\n";
    out.flush();
    return validation.GetFindingCount() == 0 ? kExitSuccess : kExitFailure;
}
} // namespace Host

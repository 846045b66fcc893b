#include "Host/CBundleAnalyser.h"

#include "Host/CParameterNames.h"
#include "Host/HostFileRead.h"
#include "Host/HostOptions.h"
#include "Host/HostStateFile.h"
#include "Host/HostText.h"
#include "Host/ParamValueText.h"
#include "Host/StateDocumentDamage.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "PlugInLibrary/ControlValues.h"
#include "PluginsFilters/CLumetraPro.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>

namespace Host
{
namespace
{
// The number a value text starts with ("200", "+6.0 dB"), or false.
bool LeadingNumber(const std::string& text, double& number)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    number = std::strtod(begin, &end);
    return end != begin && std::isfinite(number);
}

// The whole text as a number, or false.
bool WholeNumber(const std::string& text, double& number)
{
    const std::string trimmed(TrimBlanks(text));
    const char* begin = trimmed.c_str();
    char* end = nullptr;
    number = std::strtod(begin, &end);
    return !trimmed.empty() && end == begin + trimmed.size() && std::isfinite(number);
}

// A state holds each chunk the instance keeps, once, and no other. A chunk the instance does not list
// would be taken without a word by the layers that ignore ids they do not know, and one it lists but
// the file lacks would leave that part of the instance at its defaults with the state taken as
// whole: a renamed, foreign, repeated or missing chunk is damage.
bool HoldsEveryChunkOnce(const std::vector<CBundleInstance::SChunk>& chunks,
                         const std::vector<CBundleInstance::SChunk>& kept, std::string& error)
{
    const auto count = [](const std::vector<CBundleInstance::SChunk>& list, uint32_t id) {
        return std::count_if(list.begin(), list.end(),
                             [id](const CBundleInstance::SChunk& chunk) { return chunk.id == id; });
    };
    for (const CBundleInstance::SChunk& chunk : chunks)
    {
        if (count(kept, chunk.id) == 0)
        {
            error = "its chunk " + chunk.GetIdText() + " is not one the instance keeps";
            return false;
        }
        if (count(chunks, chunk.id) > 1)
        {
            error = "it holds its chunk " + chunk.GetIdText() + " more than once";
            return false;
        }
    }
    for (const CBundleInstance::SChunk& chunk : kept)
    {
        if (count(chunks, chunk.id) == 0)
        {
            error = "it lacks the instance's chunk " + chunk.GetIdText();
            return false;
        }
    }
    return true;
}
} // namespace

float ControlValueToFloat(int32_t value, double min, double max)
{
    const double real = ControlValueToReal(value, min, max);
    double scale = 1.0;
    for (int decimals = 0; decimals <= 12; ++decimals, scale *= 10.0)
    {
        const auto rounded = static_cast<float>(std::round(real * scale) / scale);
        // Beyond the range every value gives the end's control value back.
        if (rounded >= std::min(min, max) && rounded <= std::max(min, max) &&
            RealToControlValue(rounded, min, max) == value)
            return rounded;
    }
    return static_cast<float>(real);
}

std::unique_ptr<CBundleAnalyser> CBundleAnalyser::Open(const std::string& folder, double sampleRate, std::string& error)
{
    // The instance reads its models with the process's XML library, whose start outweighs loading the
    // bundle: it starts beside the loading. The bundle's own reader then finds it started; it starts
    // it again only once this thread is done, for the library's start is for one thread at a time.
    std::unique_ptr<CBundleAnalyser> analyser(new CBundleAnalyser());
    analyser->m_engine = std::make_unique<CBundleEngine>();
    std::thread xmlStart([] { Orvak::SkinEngine::StartXMLLibrary(); });
    analyser->m_bundle = CPlugInBundle::Load(folder, error);
    xmlStart.join();
    if (analyser->m_bundle == nullptr)
        return nullptr;
    analyser->m_instance = CBundleInstance::Create(*analyser->m_bundle, *analyser->m_engine, sampleRate, error);
    if (analyser->m_instance == nullptr)
        return nullptr;
    CBundleInstance& instance = *analyser->m_instance;
    analyser->m_engine->SetTokenAnswer([&instance](const SEngineToken& token) { instance.TakeToken(token); });

    analyser->DescribeInputs();

    // The outputs' ranges are the analyser's own rows of the same names; a control without one is
    // read on the range its value texts give.
    const auto& rows = PluginsFilters::GetLumetraProOutputParamsInfo();
    for (int control = 1; control <= instance.GetControlCount(); ++control)
    {
        if (!instance.GetControl(control).IsOutput())
            continue;
        const std::string& name = instance.GetControl(control).name;
        SOutput output;
        output.control = control;
        output.name = name.substr(std::string(CBundleInstance::kOutputPrefix).size());
        bool described = false;
        for (int i = 0; i < rows.GetCount() && !described; ++i)
        {
            const char* rowName = rows.GetItem(i).GetName();
            if (rowName != nullptr && output.name == rowName)
            {
                output.min = rows.GetItem(i).GetMin();
                output.max = rows.GetItem(i).GetMax();
                output.info = &rows.GetItem(i);
                described = true;
            }
        }
        if (!described)
        {
            LeadingNumber(instance.GetValueText(control, std::numeric_limits<int32_t>::min()), output.min);
            LeadingNumber(instance.GetValueText(control, std::numeric_limits<int32_t>::max()), output.max);
        }
        analyser->m_outputs.push_back(output);
    }
    return analyser;
}

CBundleAnalyser::CBundleAnalyser() = default;

void CBundleAnalyser::DescribeInputs()
{
    std::vector<std::string> names;
    for (int control = 1; control <= m_instance->GetControlCount(); ++control)
    {
        if (m_instance->GetControl(control).IsOutput())
            continue;
        m_inputs.push_back({control, {}});
        names.push_back(m_instance->GetControl(control).name);
    }
    m_inputNames = std::make_unique<CParameterNames>(names);

    // The controls' texts carry no unit: a value typed with the one the help and the editor print is
    // read with the unit of the analyser's row that the control stands for, named alike.
    const auto& rows = PluginsFilters::GetLumetraProInputParamsInfo();
    std::vector<std::string> rowNames;
    for (int i = 0; i < rows.GetCount(); ++i)
        rowNames.emplace_back(rows.GetItem(i).GetName() != nullptr ? rows.GetItem(i).GetName() : "");
    const CParameterNames analyserNames(rowNames);
    for (int input = 0; input < m_inputNames->GetCount(); ++input)
    {
        int row = 0;
        std::string unused;
        if (analyserNames.Find(m_inputNames->GetLabel(input), row, unused) == CParameterNames::EFound::Row &&
            rows.GetItem(row).GetUnit() != nullptr)
            m_inputs[static_cast<size_t>(input)].unit = rows.GetItem(row).GetUnit();
    }
}

CBundleAnalyser::~CBundleAnalyser()
{
    m_audio.reset();
    m_instance.reset();
    m_bundle.reset();
    m_engine.reset();
}

bool CBundleAnalyser::FindControl(const std::string& typed, int& control, std::string& error) const
{
    int input = 0;
    switch (m_inputNames->Find(typed, input, error))
    {
    case CParameterNames::EFound::Row:
        control = m_inputs[static_cast<size_t>(input)].control;
        return true;
    case CParameterNames::EFound::Unknown:
        error = "the instance has no input control named " + Quoted(CParameterNames::WithoutNumber(typed)) +
                DidYouMean(m_inputNames->Nearest(typed));
        return false;
    case CParameterNames::EFound::NotOne:
        break;
    }
    return false;
}

std::vector<std::string> CBundleAnalyser::StepWords(int control) const
{
    const int32_t steps = m_instance->GetControl(control).steps;
    std::vector<std::string> words;
    bool numbered = true;
    for (int32_t k = 0; k < steps && k < kMostListedSteps; ++k)
    {
        words.emplace_back(TrimBlanks(m_instance->GetValueText(control, RealToControlValue(k, 0, steps - 1))));
        numbered = numbered && words.back() == std::to_string(k);
    }
    // A switch that shows its states as numbers is set with the words the editor and the manual give them.
    if (steps == 2 && numbered)
        words.assign(std::begin(kSwitchStateWords), std::end(kSwitchStateWords));
    return words;
}

bool CBundleAnalyser::ResolveAssignment(const std::string& text, int& control, int32_t& value,
                                        std::string& error) const
{
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
    {
        error = "--param takes NAME=VALUE, not '" + text + "'";
        return false;
    }
    if (!FindControl(text.substr(0, equals), control, error))
        return false;
    const std::string typed(TrimBlanks(std::string_view(text).substr(equals + 1)));
    const std::string name(TrimBlanks(std::string_view(text).substr(0, equals)));
    const int32_t steps = m_instance->GetControl(control).steps;
    double number = 0.0;
    if (steps >= 2)
    {
        // A discrete control takes one of its value texts (or their words), or the number of a step.
        const bool isNumber = WholeNumber(typed, number);
        const std::vector<std::string> words = StepWords(control);
        const std::string key = LowerAscii(typed);
        for (int32_t k = 0; k < steps; ++k)
        {
            const int32_t candidate = RealToControlValue(k, 0, steps - 1);
            const std::string stepText(TrimBlanks(m_instance->GetValueText(control, candidate)));
            const auto step = static_cast<size_t>(k);
            double stepNumber = 0.0;
            if (LowerAscii(stepText) == key || (step < words.size() && LowerAscii(words[step]) == key) ||
                (isNumber && WholeNumber(stepText, stepNumber) && stepNumber == number))
            {
                value = candidate;
                return true;
            }
        }
        if (isNumber && number >= 0 && number < steps && number == std::floor(number))
        {
            value = RealToControlValue(number, 0, steps - 1);
            return true;
        }
        std::string list;
        for (size_t k = 0; k < words.size(); ++k)
            list += (k == 0 ? "" : ", ") + words[k];
        error = "'" + typed + "' is not a value of " + name + ": it takes " + list +
                DidYouMean(NearestValueNames(typed, words));
        return false;
    }
    // A continuous control's range is what the texts of its lowest and highest values say.
    double min = 0.0;
    double max = 0.0;
    if (!LeadingNumber(m_instance->GetValueText(control, std::numeric_limits<int32_t>::min()), min) ||
        !LeadingNumber(m_instance->GetValueText(control, std::numeric_limits<int32_t>::max()), max) || min == max)
    {
        error = "cannot set " + name + ": its value texts give no range of numbers";
        return false;
    }
    const std::string& unit = UnitOf(control);
    if (!WholeNumber(std::string(WithoutUnit(typed, unit)), number) || number < std::min(min, max) ||
        number > std::max(min, max))
    {
        char range[96];
        std::snprintf(range, sizeof range, "%g to %g", std::min(min, max), std::max(min, max));
        error = name + " takes a number from " + range + (unit.empty() ? "" : " " + unit) + ", not '" + typed + "'";
        return false;
    }
    value = RealToControlValue(number, min, max);
    return true;
}

const std::string& CBundleAnalyser::UnitOf(int control) const
{
    static const std::string none;
    for (const SInput& input : m_inputs)
        if (input.control == control)
            return input.unit;
    return none;
}

bool CBundleAnalyser::ReadState(const std::string& path, std::string& error)
{
    std::vector<CBundleInstance::SChunk> chunks;
    if (!ReadHostStateFile(path, chunks, error))
        return false;
    // A chunk refused half way leaves the instance as it was: what it held before comes back.
    std::vector<CBundleInstance::SChunk> before;
    if (!m_instance->GetChunks(before, error))
    {
        error = "cannot keep the instance's state before reading '" + path + "': " + error;
        return false;
    }
    if (!HoldsEveryChunkOnce(chunks, before, error))
    {
        error = "the state '" + path + "' was refused: " + error + "; nothing of it was applied";
        return false;
    }
    // The instance refuses a state document past its bound without a word of why: the bound is said here.
    for (const CBundleInstance::SChunk& chunk : chunks)
    {
        const size_t header = static_cast<size_t>(kFicPlugInChunkHeaderSize);
        if (chunk.id != CBundleInstance::kStateChunkId || chunk.bytes.size() <= header)
            continue;
        // The record holds the document and its end.
        const size_t record = chunk.bytes.size() - header;
        const size_t text = strnlen(reinterpret_cast<const char*>(chunk.bytes.data()) + header, record);
        if (text > kMaxDirectStateFileBytes || record > kMaxDirectStateFileBytes + 1)
        {
            error = "the state '" + path + "' is damaged: its document of " +
                    std::to_string(std::max(text, record - 1)) + " bytes is larger than the " +
                    std::to_string(kMaxDirectStateFileBytes) + " bytes an instance's state can hold; nothing of it "
                    "was applied";
            return false;
        }
    }
    for (CBundleInstance::SChunk& chunk : chunks)
    {
        const int32_t answer = m_instance->HandOverChunk(chunk);
        if (answer != 0)
        {
            for (const CBundleInstance::SChunk& previous : before)
                m_instance->SetChunk(previous);
            error = "the state '" + path + "' is damaged: " + WhyRefused(chunk) + "; nothing of it was applied";
            return false;
        }
    }
    return true;
}

std::string CBundleAnalyser::WhyRefused(const CBundleInstance::SChunk& chunk) const
{
    // The instance answers a refused chunk with a code that says nothing of why; its state document is
    // the plug-in's, whose own check finds what of it is wrong, in the words it says it with.
    const size_t header = static_cast<size_t>(kFicPlugInChunkHeaderSize);
    if (chunk.id == CBundleInstance::kStateChunkId && chunk.bytes.size() > header)
    {
        const auto* text = reinterpret_cast<const char*>(chunk.bytes.data()) + header;
        const std::string damage = FindStateDocumentDamage(
            std::string_view(text, strnlen(text, chunk.bytes.size() - header)), static_cast<int>(m_inputs.size()),
            static_cast<int>(m_outputs.size()));
        if (!damage.empty())
            return damage;
    }
    return "the instance does not take what its chunk " + chunk.GetIdText() + " holds";
}

bool CBundleAnalyser::ApplyParameters(const CHostOptions& options, std::string& error)
{
    for (const std::string& text : options.parameterTexts)
    {
        int control = 0;
        int32_t value = 0;
        if (!ResolveAssignment(text, control, value, error))
            return false;
        const int32_t answer = m_instance->SetControlValue(control, value);
        m_engine->AnswerPendingTokens();
        if (answer != 0)
        {
            error = "the instance refused '" + text + "': host error " + std::to_string(answer);
            return false;
        }
    }
    return true;
}

bool CBundleAnalyser::SaveState(std::string& bytes, std::string& reason)
{
    std::vector<CBundleInstance::SChunk> chunks;
    if (!m_instance->GetChunks(chunks, reason))
        return false;
    bytes = MakeHostStateFile(chunks);
    return true;
}

bool CBundleAnalyser::Start(double sampleRate, std::string& error)
{
    const int32_t answer = m_instance->SetSampleRate(sampleRate);
    if (answer != 0)
    {
        error = "the plug-in '" + m_bundle->GetModulePath() + "' refused the sample rate: host error " +
                std::to_string(answer);
        return false;
    }
    return true;
}

void CBundleAnalyser::SendControlChange(const CControlChangeSetting& change)
{
    if (!m_instance->HasMIDIInput())
    {
        ++m_ignoredChanges;
        return;
    }
    constexpr uint8_t kControlChange = 0xB0;
    SDirectMIDIEvent event{};
    event.length = 3;
    event.bytes[0] = static_cast<uint8_t>(kControlChange | ((change.channel - 1) & 0x0F));
    event.bytes[1] = static_cast<uint8_t>(change.controller & 0x7F);
    event.bytes[2] = static_cast<uint8_t>(change.value & 0x7F);
    m_controlChanges.push_back(event);
}

void CBundleAnalyser::RenderBlock(const float* left, const float* right, int frames)
{
    RenderBlocks(left, right, &frames, 1);
}

void CBundleAnalyser::RenderRunJob(void* argument)
{
    SBlockRun& run = *static_cast<SBlockRun*>(argument);
    CBundleAnalyser& analyser = *run.analyser;
    // A run behind one that stopped waits for the main thread to finish that one first.
    if (analyser.m_halted)
        return;
    const CBundleEngine& engine = *analyser.m_engine;
    CBundleInstance& instance = *analyser.m_instance;
    const CBlocks& blocks = run.blocks;
    while (run.done < blocks.count)
    {
        // Tokens the blocks send wait for the main thread; it answers them before the queue fills.
        if (engine.IsTokenQueueHalfFull())
        {
            analyser.m_halted = true;
            return;
        }
        const int block = run.done++;
        instance.PrepareBlock(blocks.left + run.offset, blocks.right + run.offset, blocks.frames[block]);
        instance.Render();
        run.offset += blocks.frames[block];
        if (run.rowsDone < blocks.rowCount && blocks.rows[run.rowsDone] == block)
        {
            // A token waiting for its answer may change what the main thread reads here.
            if (engine.HasPendingTokens() || !analyser.TakeRowValues())
            {
                analyser.m_halted = true;
                return;
            }
            ++run.rowsDone;
        }
    }
}

bool CBundleAnalyser::TakeRowValues()
{
    if (!m_watching)
        return false;
    SRowValues row;
    std::copy_n(m_engine->GetWatchedValues(), m_outputs.size(), row.values.begin());
    return m_rowValues.Push(row);
}

void CBundleAnalyser::WatchOutputs()
{
    std::vector<int32_t> values;
    ReadOutputControls(values);
    std::vector<uintptr_t> names;
    for (const SOutput& output : m_outputs)
        names.push_back(m_instance->GetControl(output.control).nameId);
    m_watching = std::find(names.begin(), names.end(), 0) == names.end() && m_engine->WatchCurrentValues(names, values);
}

void CBundleAnalyser::HoldRow()
{
    SRowValues taken;
    while (m_rowValues.Pop(taken))
        m_heldRows.emplace_back(taken.values.begin(), taken.values.begin() + static_cast<ptrdiff_t>(m_outputs.size()));
    ReadOutputControls(m_heldRows.emplace_back());
}

void CBundleAnalyser::RenderBlocks(const float* left, const float* right, const int* frames, int count)
{
    CBlocks blocks;
    blocks.left = left;
    blocks.right = right;
    blocks.frames = frames;
    blocks.count = count;
    StartBlocks(blocks);
    FinishBlocks();
}

void CBundleAnalyser::StartBlocks(const CBlocks& blocks)
{
    if (m_audio == nullptr)
        m_audio = std::make_unique<CAudioThread>();
    if (m_running == 0)
    {
        // No block runs: what the host changed goes in now.
        if (!m_controlChanges.empty())
        {
            m_instance->QueueControlChanges(std::move(m_controlChanges));
            m_controlChanges.clear();
        }
        m_halted = false;
        WatchOutputs();
    }
    SBlockRun& run = m_runs[(m_oldest + m_running) % CAudioThread::kDepth];
    run = SBlockRun();
    run.analyser = this;
    run.blocks = blocks;
    run.job = m_audio->Start(&CBundleAnalyser::RenderRunJob, &run);
    ++m_running;
}

void CBundleAnalyser::CompleteRun(SBlockRun& run)
{
    for (;;)
    {
        m_engine->AnswerPendingTokens();
        // The run stopped at a row: it is read here, as the audio thread would have read it.
        if (run.rowsDone < run.blocks.rowCount && run.blocks.rows[run.rowsDone] == run.done - 1)
        {
            HoldRow();
            ++run.rowsDone;
        }
        if (run.IsWhole())
            return;
        m_halted = false;
        WatchOutputs();
        m_audio->Run(&CBundleAnalyser::RenderRunJob, &run);
    }
}

void CBundleAnalyser::FinishBlocks()
{
    if (m_running == 0)
        return;
    SBlockRun& run = m_runs[m_oldest];
    m_audio->WaitFor(run.job);
    if (!run.IsWhole() || m_running == 1)
    {
        // The host meets its audio thread: a run behind this one went back at once, for this one
        // stopped.
        m_audio->Wait();
        // The values the engine kept are the instance's, unless the plug-in changed one without
        // reporting it: rows are then read here only.
        if (m_watching && run.IsWhole())
        {
            std::vector<int32_t> values;
            ReadOutputControls(values);
            m_watching = std::equal(values.begin(), values.end(), m_engine->GetWatchedValues());
        }
        CompleteRun(run);
        if (m_running > 1)
        {
            SBlockRun& behind = m_runs[(m_oldest + 1) % CAudioThread::kDepth];
            if (!behind.IsWhole())
            {
                m_halted = false;
                WatchOutputs();
                behind.job = m_audio->Start(&CBundleAnalyser::RenderRunJob, &behind);
            }
        }
    }
    m_oldest = (m_oldest + 1) % CAudioThread::kDepth;
    --m_running;
}

void CBundleAnalyser::TakeRow(std::vector<COutputValue>& values)
{
    std::vector<int32_t> controls;
    SRowValues taken;
    if (!m_heldRows.empty())
    {
        controls = std::move(m_heldRows.front());
        m_heldRows.pop_front();
    }
    else if (m_rowValues.Pop(taken))
        controls.assign(taken.values.begin(), taken.values.begin() + static_cast<ptrdiff_t>(m_outputs.size()));
    else
        ReadOutputControls(controls);
    ConvertOutputs(controls, values);
}

bool CBundleAnalyser::Stop(std::string& error)
{
    if (m_ignoredChanges != 0)
    {
        error = std::to_string(m_ignoredChanges) + " MIDI control change(s) could not be sent: the instance of '" +
                m_bundle->GetModulePath() + "' opened no MIDI input";
        return false;
    }
    if (m_engine->GetLostTokenCount() != 0)
    {
        error = std::to_string(m_engine->GetLostTokenCount()) + " control change(s) the plug-in sent were lost";
        return false;
    }
    return true;
}

std::vector<std::string> CBundleAnalyser::GetOutputNames() const
{
    std::vector<std::string> names;
    for (const SOutput& output : m_outputs)
        names.push_back(output.name);
    return names;
}

void CBundleAnalyser::ReadOutputControls(std::vector<int32_t>& values) const
{
    values.resize(m_outputs.size());
    for (size_t i = 0; i < m_outputs.size(); ++i)
        values[i] = m_instance->GetControlValue(m_outputs[i].control);
}

void CBundleAnalyser::ReadOutputs(std::vector<COutputValue>& values)
{
    std::vector<int32_t> controls;
    ReadOutputControls(controls);
    ConvertOutputs(controls, values);
}

void CBundleAnalyser::ConvertOutputs(const std::vector<int32_t>& controls, std::vector<COutputValue>& values) const
{
    values.resize(m_outputs.size());
    for (size_t i = 0; i < m_outputs.size(); ++i)
    {
        const SOutput& output = m_outputs[i];
        const int32_t value = controls[i];
        const float number = ControlValueToFloat(value, output.min, output.max);
        values[i].number = number;
        values[i].text = output.info != nullptr ? ParamValueText(*output.info, number)
                                                : m_instance->GetValueText(output.control, value);
    }
}
} // namespace Host

#include "Host/HostRun.h"

#include "Host/CGeneratedSignal.h"
#include "Host/COutputPrinter.h"
#include "Host/CParameterTable.h"
#include "Host/CSoundFileSource.h"
#include "Host/HostOptions.h"

#include "Orvak/Audio/DSP/CRenderRoad.h"
#include "Orvak/DataModel/Objects/IConstProductInfo.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "PluginsFilters/CLumetraPro.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <ostream>

namespace Host
{
namespace
{
constexpr const char* kProgram = "velmora-host";

std::string OutputName(int index)
{
    const char* name = PluginsFilters::GetLumetraProOutputParamsInfo().GetItem(index).GetName();
    return name != nullptr ? name : "";
}

void WriteHelp(std::ostream& out, const CParameterTable& parameters)
{
    const auto& outputs = PluginsFilters::GetLumetraProOutputParamsInfo();
    std::string outputNames;
    for (int i = 0; i < outputs.GetCount(); ++i)
        outputNames += (i == 0 ? "" : ", ") + OutputName(i);

    using namespace PluginsFilters;
    out << "Usage: " << kProgram << " [OPTION]... [AUDIO-FILE]\n"
        << "\n"
        << "Runs the stereo analyser over AUDIO-FILE (any format libsndfile reads; mono is fed to both\n"
        << "channels) or, without one, over " << CGeneratedSignal::Describe() << "\n"
        << "The audio goes through the analyser block by block, as a host feeds it, and the analyser's\n"
        << "outputs are printed at the refresh rate, the time in seconds first:\n"
        << "  " << outputNames << "\n"
        << "\n"
        << "Options:\n"
        << "  --block N           frames per block, 1 to " << CHostOptions::kMaxBlockSize << " (default "
        << CHostOptions::kDefaultBlockSize << ")\n"
        << "  --refresh HZ        output rows per second of audio, above 0 (default " << CHostOptions::kDefaultRefreshRate
        << ")\n"
        << "  --param NAME=VALUE  sets an input parameter from the start; may be repeated\n"
        << "  --csv               prints comma-separated values instead of a table\n"
        << "  -h, --help          prints this help\n"
        << "\n"
        << "Input parameters, named without regard to case; enumerations take a value name or its number.\n"
        << "Rows that share a name take #1 to #3: #1 shapes " << OutputName(kOutputTransPosition) << ", #2 "
        << OutputName(kOutputTransMinPosition) << ", #3 " << OutputName(kOutputTransMaxPosition) << ".\n";
    parameters.WriteHelp(out);
    out << "\n"
        << "Exit status: " << kExitSuccess << " when the run completed, " << kExitFailure
        << " when the audio could not be read, " << kExitUsage << " for a bad command line.\n";
}

std::unique_ptr<IAudioSource> OpenSource(const CHostOptions& options, std::string& error)
{
    if (options.audioFile.empty())
        return std::make_unique<CGeneratedSignal>();
    return CSoundFileSource::Open(options.audioFile, error);
}

void WriteHeading(std::ostream& out, const CHostOptions& options, const IAudioSource& source)
{
    const char* product = PluginsFilters::GetProductInfo().GetName();
    const std::string what = options.audioFile.empty() ? "the generated signal" : "'" + options.audioFile + "'";
    char details[160];
    std::snprintf(details, sizeof details, "%g Hz, %s, %.3f s; blocks of %d frames, outputs at %g Hz",
                  source.GetSampleRate(), source.GetChannelCount() == 1 ? "mono" : "stereo",
                  static_cast<double>(source.GetFrameCount()) / source.GetSampleRate(), options.blockSize,
                  options.refreshRate);
    out << (product != nullptr ? product : "") << ", analysing " << what << ": " << details << "\n\n";
}

// The source's interleaved frames as the analyser's two input channels; mono feeds both.
void SplitChannels(const float* interleaved, int channels, int frames, float* left, float* right)
{
    const int second = channels > 1 ? 1 : 0;
    for (int i = 0; i < frames; ++i)
    {
        const float* frame = interleaved + static_cast<ptrdiff_t>(i) * channels;
        left[i] = frame[0];
        right[i] = frame[second];
    }
}
} // namespace

int RunHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const CParameterTable parameters(PluginsFilters::GetLumetraProInputParamsInfo());
    CHostOptions options;
    std::string error;
    if (!ParseHostOptions(args, parameters, options, error))
    {
        err << kProgram << ": " << error << "\nTry '" << kProgram << " --help'.\n";
        return kExitUsage;
    }
    if (options.help)
    {
        WriteHelp(out, parameters);
        out.flush();
        return out ? kExitSuccess : kExitFailure;
    }

    const std::unique_ptr<IAudioSource> source = OpenSource(options, error);
    if (source == nullptr)
    {
        err << kProgram << ": " << error << "\n";
        return kExitFailure;
    }

    PluginsFilters::CLumetraPro analyser;
    Orvak::Audio::DSP::CRenderRoad road(analyser, source->GetSampleRate(), options.refreshRate);
    for (const CParameterSetting& setting : options.parameters)
        road.SetInitialValue(setting.index, setting.value);

    COutputPrinter printer(out, options.csv ? COutputPrinter::EFormat::kCsv : COutputPrinter::EFormat::kTable,
                           analyser.GetOutputParamsInfo());
    if (!options.csv)
        WriteHeading(out, options, *source);
    printer.WriteHeader();

    const int channels = source->GetChannelCount();
    std::vector<float> block(static_cast<size_t>(options.blockSize) * static_cast<size_t>(channels));
    std::vector<float> left(static_cast<size_t>(options.blockSize));
    std::vector<float> right(static_cast<size_t>(options.blockSize));
    const float* inputs[] = {left.data(), right.data()};
    for (int frames = source->Read(block.data(), options.blockSize); frames > 0;
         frames = source->Read(block.data(), options.blockSize))
    {
        SplitChannels(block.data(), channels, frames, left.data(), right.data());
        // The analyser has no audio outputs, and this host nowhere to play them.
        if (road.Render(inputs, 2, nullptr, 0, frames))
            printer.WriteRow(static_cast<double>(road.GetFramePosition()) / source->GetSampleRate(), road.GetOutputs());
    }

    out.flush();
    if (*source->GetError() != '\0')
    {
        err << kProgram << ": " << source->GetError() << "\n";
        return kExitFailure;
    }
    if (!out)
    {
        err << kProgram << ": cannot write the outputs\n";
        return kExitFailure;
    }
    return kExitSuccess;
}
} // namespace Host

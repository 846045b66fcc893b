#include "Host/HostRun.h"

#include "Host/CGeneratedSignal.h"
#include "Host/CHostParameters.h"
#include "Host/COutputPrinter.h"
#include "Host/CParameterTable.h"
#include "Host/CSoundFileSource.h"
#include "Host/HostOptions.h"

#include "Orvak/Audio/DSP/CRenderRoad.h"
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"
#include "Orvak/Audio/Plugin/CAudioPluginRoadInstance.h"
#include "Orvak/DataModel/Objects/IConstProductInfo.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Orvak/Serialization/CXmlDataObject.h"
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
// The product's own factory default for the output refresh rate; the run's pacing follows --refresh.
constexpr double kProductRefreshRate = 50.0;
constexpr const char* kStateRoot = "Preset";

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
        << "  --param NAME=VALUE  sets an input parameter from the start, after any state read; may be\n"
        << "                      repeated\n"
        << "  --state-in FILE     reads the plug-in's saved state from FILE before the run\n"
        << "  --state-out FILE    writes the plug-in's state to FILE after the run\n"
        << "  --csv               prints comma-separated values instead of a table\n"
        << "  --window            starts the native interface with real windows when a display can be\n"
        << "                      used (otherwise without, saying why); the outputs stay the same\n"
        << "  --no-window         starts the native interface without a display\n"
        << "  -h, --help          prints this help\n"
        << "\n"
        << "Input parameters, named without regard to case; enumerations take a value name or its number.\n"
        << "Rows that share a name take #1 to #3: #1 shapes " << OutputName(kOutputTransPosition) << ", #2 "
        << OutputName(kOutputTransMinPosition) << ", #3 " << OutputName(kOutputTransMaxPosition) << ".\n";
    out << "Bypass is the plug-in's master bypass: while it is On, the analyser hears silence.\n";
    parameters.WriteHelp(out);
    out << "\n"
        << "Exit status: " << kExitSuccess << " when the run completed, " << kExitFailure
        << " when the audio or the state could not be read or written, " << kExitUsage
        << " for a bad command line.\n";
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

bool ReadState(Orvak::Audio::Plugin::CAudioPluginInternalsBase& internals, const std::string& path,
               std::string& error)
{
    Orvak::Serialization::CXmlDataObject document(kStateRoot, Orvak::Serialization::CXmlBaseDataObject::kNamedElements);
    if (!document.LoadFromFile(path.c_str()))
    {
        error = "cannot read the state '" + path + "': no such file, or not an XML document";
        return false;
    }
    if (!internals.DeSerialize(document))
    {
        error = "the state '" + path + "' is not a state of this plug-in, or is damaged; nothing of it was applied";
        return false;
    }
    return true;
}

bool WriteState(Orvak::Audio::Plugin::CAudioPluginInternalsBase& internals, const std::string& path,
                std::string& error)
{
    Orvak::Serialization::CXmlDataObject document(kStateRoot, Orvak::Serialization::CXmlBaseDataObject::kNamedElements);
    if (!internals.Serialize(document) || !document.SaveToFile(path.c_str()))
    {
        error = "cannot write the state to '" + path + "'";
        return false;
    }
    return true;
}

// Hands the host-side values to the road, as the host adapter reads its controls at every block:
// object 0 is the master bypass, object i the filter's input i - 1.
void ReadControls(const CHostParameters& inputs, Orvak::Audio::DSP::CRenderRoad& road, bool initial)
{
    road.SetBypass(inputs.GetItem(0).GetValue() >= 0.5f);
    for (int i = 1; i < inputs.GetCount(); ++i)
    {
        const float value = inputs.GetItem(i).GetValue();
        if (initial)
            road.SetInitialValue(i - 1, value);
        else
            road.SetHostValue(i - 1, value);
    }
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

int Run(Orvak::Audio::Plugin::CAudioPluginInternalsBase& internals, CHostParameters& inputs,
        const CHostOptions& options, IAudioSource& source, std::ostream& out, std::ostream& err)
{
    std::string error;
    if (!options.stateIn.empty() && !ReadState(internals, options.stateIn, error))
    {
        err << kProgram << ": " << error << "\n";
        return kExitFailure;
    }
    for (const CParameterSetting& setting : options.parameters)
        inputs.GetItem(setting.index).SetValue(setting.value);

    Orvak::Audio::Plugin::CAudioPluginRoadInstance instance(internals);
    Orvak::Audio::DSP::CRenderRoad road(instance, source.GetSampleRate(), options.refreshRate);
    ReadControls(inputs, road, true);

    COutputPrinter printer(out, options.csv ? COutputPrinter::EFormat::kCsv : COutputPrinter::EFormat::kTable,
                           internals.GetOutputParamsInfo());
    if (!options.csv)
        WriteHeading(out, options, source);
    printer.WriteHeader();

    const int channels = source.GetChannelCount();
    std::vector<float> block(static_cast<size_t>(options.blockSize) * static_cast<size_t>(channels));
    std::vector<float> left(static_cast<size_t>(options.blockSize));
    std::vector<float> right(static_cast<size_t>(options.blockSize));
    const float* channelsIn[] = {left.data(), right.data()};
    for (int frames = source.Read(block.data(), options.blockSize); frames > 0;
         frames = source.Read(block.data(), options.blockSize))
    {
        SplitChannels(block.data(), channels, frames, left.data(), right.data());
        ReadControls(inputs, road, false);
        // The analyser has no audio outputs, and this host nowhere to play them.
        if (road.Render(channelsIn, 2, nullptr, 0, frames))
            printer.WriteRow(static_cast<double>(road.GetFramePosition()) / source.GetSampleRate(), road.GetOutputs());
    }

    out.flush();
    if (*source.GetError() != '\0')
    {
        err << kProgram << ": " << source.GetError() << "\n";
        return kExitFailure;
    }
    if (!out)
    {
        err << kProgram << ": cannot write the outputs\n";
        return kExitFailure;
    }
    if (!options.stateOut.empty() && !WriteState(internals, options.stateOut, error))
    {
        err << kProgram << ": " << error << "\n";
        return kExitFailure;
    }
    return kExitSuccess;
}
} // namespace

int RunHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // The instance comes first: its input rows, the master bypass ahead of the analyser's, are what
    // the command line names.
    Orvak::Audio::Plugin::CAudioPluginInternals internals(new PluginsFilters::CLumetraPro(), kProductRefreshRate,
                                                          nullptr, &PluginsFilters::GetProductInfo());
    const CParameterTable parameters(internals.GetInputParamsInfo());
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

    CHostParameters inputs(internals.GetInputParamsInfo());
    CHostParameters outputs(internals.GetOutputParamsInfo());
    internals.Connect(&inputs, &outputs);
    const int status = Run(internals, inputs, options, *source, out, err);
    internals.Disconnect();
    return status;
}
} // namespace Host

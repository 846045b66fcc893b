#include "Host/HostRun.h"

#include "Host/AnalysisRun.h"
#include "Host/CBundleAnalyser.h"
#include "Host/CDirectAnalyser.h"
#include "Host/CGeneratedSignal.h"
#include "Host/CParameterTable.h"
#include "Host/CPlugInBundle.h"
#include "Host/CRunOutputs.h"
#include "Host/CSoundFileSource.h"
#include "Host/EditorRun.h"
#include "Host/HostCommandLine.h"
#include "Host/HostHelp.h"
#include "Host/HostOptions.h"
#include "Host/HostValidator.h"
#include "Host/PluginBoxEcho.h"
#include "Host/PluginLogEcho.h"
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"
#include "Platform/Foundation/SystemPaths.h"
#include "Platform/Runtime/ReadFileLog.h"

#include <filesystem>
#include <memory>
#include <ostream>

namespace Host
{
namespace
{
// The product's own factory default for the output refresh rate: the plug-in's output transfers
// follow it, both in the bundle and in this process.
constexpr double kProductRefreshRate = 50.0;

std::unique_ptr<IAudioSource> OpenSource(const CHostOptions& options, std::string& error)
{
    if (options.audioFile.empty())
        return std::make_unique<CGeneratedSignal>();
    return CSoundFileSource::Open(options.audioFile, error);
}

// The bundle folder beside the running program, so that the two run together wherever they were
// copied; beside the working folder's when the program cannot be found.
std::string DefaultBundle()
{
#ifdef ORVAK_HOST_DEFAULT_BUNDLE
    std::string program;
    if (!Platform::Foundation::GetExecutablePath(program))
        return ORVAK_HOST_DEFAULT_BUNDLE;
    return (std::filesystem::path(program).parent_path() / ORVAK_HOST_DEFAULT_BUNDLE).string();
#else
    return {};
#endif
}
} // namespace

int RunHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return RunHost(args, {}, out, err);
}

int RunHost(const std::vector<std::string>& args, const std::vector<CEditorPicture>& pictures, std::ostream& out,
            std::ostream& err)
{
    // Every file the run reads is noted from here on, whoever reads it, the bundle included: none of
    // them is written over by the run's outputs.
    const Platform::Runtime::CReadFileLog reads;
    // The parameters are named by the analyser's input rows, the master bypass ahead of them; an
    // instance of the bundle resolves the same names through its controls. The analyser in this
    // process is made only where it is used: its internals read the host's own settings and presets,
    // which a run through the bundle must not touch.
    // It reads the plug-in's shared files from the data folder of the bundle it stands in for.
    std::unique_ptr<CDirectAnalyser> direct;
    std::unique_ptr<CParameterTable> table;
    CHostOptions options;
    const auto parameters = [&]() -> const CParameterTable& {
        if (table == nullptr)
        {
            const std::string bundle = options.bundle.empty() ? DefaultBundle() : options.bundle;
            direct = std::make_unique<CDirectAnalyser>(kProductRefreshRate,
                                                       bundle.empty() ? "" : CPlugInBundle::FindDataFolder(bundle));
            table = std::make_unique<CParameterTable>(direct->GetInternals().GetInputParamsInfo());
        }
        return *table;
    };
    std::string error;
    if (!ParseHostOptions(args, nullptr, options, error))
        return Usage(err, error);
    if (options.help)
    {
        WriteHostHelp(out, parameters());
        out.flush();
        return out ? kExitSuccess : kExitFailure;
    }
    if (options.bundle.empty() && !options.direct)
    {
        options.bundle = DefaultBundle();
        // Built without the product's bundle, the host can only run the analyser in this process.
        options.direct = options.bundle.empty();
    }
    if (!CheckOptionCombination(options, error) || !CheckEditorPictures(options, !pictures.empty(), error))
        return Usage(err, error);
    // Nothing the run reads may be written over by it, not even after the whole run: its outputs are
    // found now and carried to their writes, each checked again there.
    CRunOutputs outputs(options, pictures, &reads);
    if (!outputs.CheckNamedFiles(error))
        return Failure(err, error);
    // What the plug-in says in its boxes and its log reaches the command line too.
    const CPluginBoxEcho boxes(err);
    const CPluginLogEcho log(err);
    if (options.validate)
        return RunValidator(options, out, err);
    if (options.direct)
    {
        if (!ParseHostOptions(args, &parameters(), options, error))
            return Usage(err, error);
        options.direct = true;
    }

    const std::unique_ptr<IAudioSource> source = OpenSource(options, error);
    if (source == nullptr)
        return Failure(err, error);
    if (options.direct)
        return RunAnalysis(*direct, *source, options, out, err, nullptr, &outputs);

    std::unique_ptr<CBundleAnalyser> bundle = CBundleAnalyser::Open(options.bundle, source->GetSampleRate(), error);
    if (bundle == nullptr)
        return Failure(err, error);
    if (IsEditorWanted(pictures) || options.ChangesEditor())
        return RunAnalysisWithEditor(*bundle, *source, options, pictures, outputs, out, err);
    return RunAnalysis(*bundle, *source, options, out, err, nullptr, &outputs);
}
} // namespace Host

#include "Host/EditorRun.h"

#include "Host/AnalysisRun.h"
#include "Host/CBundleAnalyser.h"
#include "Host/CHostEditor.h"
#include "Host/HostRun.h"
#include "Orvak/DataModel/Objects/IConstProductInfo.h"
#include "Platform/AppKit/Application.h"
#include "PluginsFilters/LumetraProDescription.h"

#include <limits>
#include <memory>
#include <ostream>
#include <string>

namespace Host
{
int RunAnalysisWithEditor(CBundleAnalyser& analyser, IAudioSource& source, const CHostOptions& options,
                          const std::vector<CEditorPicture>& pictures, std::ostream& out, std::ostream& err)
{
    std::string error;
    const char* product = PluginsFilters::GetProductInfo().GetName();
    std::unique_ptr<CHostEditor> editor = CHostEditor::Open(analyser.GetInstance(), product != nullptr ? product : "",
                                                            error);
    if (editor == nullptr)
    {
        err << kProgram << ": " << error << "\n";
        return kExitFailure;
    }
    analyser.GetEngine().SetViewResizedAnswer([&editor] { editor->OnViewResized(); });
    // Each picture is taken when the audio reaches its time, and written after the rows and the state.
    std::vector<std::vector<unsigned char>> taken(pictures.size());
    CRunPauses pauses;
    for (const CEditorPicture& picture : pictures)
        pauses.times.push_back(picture.atEnd ? std::numeric_limits<double>::infinity() : picture.seconds);
    pauses.pause = [&](size_t index) { taken[index] = editor->TakePicture(); };
    int status = RunAnalysis(analyser, source, options, out, err, &pauses);
    if (status == kExitSuccess)
    {
        for (size_t i = 0; i < pictures.size(); ++i)
        {
            if (!CHostEditor::WritePicture(pictures[i].path, taken[i], error))
            {
                err << kProgram << ": " << error << "\n";
                status = kExitFailure;
            }
        }
    }
    analyser.GetEngine().SetViewResizedAnswer(nullptr);
    editor.reset();
    return status;
}

int RunWithEditorWindowSystem(EWindowMode mode, const std::function<int()>& run)
{
    namespace AppKit = Platform::AppKit;
    // Auto says on stderr why it falls back to Headless.
    AppKit::Start(mode == EWindowMode::Window ? AppKit::EBackendKind::Auto : AppKit::EBackendKind::Headless);
    return run();
}
} // namespace Host

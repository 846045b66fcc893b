#include "Host/EditorRun.h"

#include "Host/AnalysisRun.h"
#include "Host/CBundleAnalyser.h"
#include "Host/CHostEditor.h"
#include "Host/HostRun.h"
#include "Orvak/DataModel/Objects/IConstProductInfo.h"
#include "Platform/AppKit/Application.h"
#include "PluginsFilters/LumetraProDescription.h"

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
    int status = RunAnalysis(analyser, source, options, out, err);
    if (status == kExitSuccess)
    {
        for (const CEditorPicture& picture : pictures)
        {
            if (!editor->WritePicture(picture.path, error))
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

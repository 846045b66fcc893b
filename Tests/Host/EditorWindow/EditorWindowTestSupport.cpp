#include "Host/EditorWindow/EditorWindowTestSupport.h"

#include "Host/CBundleInstance.h"
#include "Orvak/DataModel/Objects/IConstProductInfo.h"
#include "Host/EditorWindow/EditorWindowSupport.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Driver.h"
#include "PluginsFilters/LumetraProDescription.h"

#include <cstdio>

namespace EditorWindowTest
{
namespace
{
constexpr double kSampleRate = 48000.0;
} // namespace

std::string HostWindowTitle()
{
    const char* product = PluginsFilters::GetProductInfo().GetName();
    return product != nullptr ? product : "";
}

bool SOpenEditor::Open(std::string& error)
{
    analyser = Host::CBundleAnalyser::Open(ORVAK_TEST_PRODUCT_BUNDLE, kSampleRate, error);
    if (analyser == nullptr)
        return false;
    editor = Host::CHostEditor::Open(analyser->GetInstance(), HostWindowTitle(), error);
    if (editor == nullptr)
        return false;
    analyser->GetEngine().SetViewResizedAnswer([this] { editor->OnViewResized(); });
    return true;
}

void SOpenEditor::Close()
{
    if (analyser != nullptr)
        analyser->GetEngine().SetViewResizedAnswer(nullptr);
    editor.reset();
    analyser.reset();
    // Updates the editor's models posted to this thread before they closed run now, and let go of
    // what they hold.
    Pump();
}

int32_t SOpenEditor::ControlValue(int control) const
{
    return analyser->GetInstance().GetControlValue(control);
}

int WriteHeadlessPicture(const std::string& path)
{
    if (!Platform::AppKit::Start(Platform::AppKit::EBackendKind::Headless))
        return 1;
    SOpenEditor open;
    std::string error;
    if (!open.Open(error))
    {
        std::fprintf(stderr, "the editor did not open: %s\n", error.c_str());
        return 1;
    }
    // The same turns of the loop as the windowed fixture gives the editor before it reads the window.
    PumpFor(kSettleMilliseconds);
    Platform::AppKit::Driver::Pump();
    Platform::Runtime::Object* window = open.editor->FindEditorWindow();
    const bool written = Host::CHostEditor::WritePicture(
        path, window != nullptr ? Platform::AppKit::Driver::SnapshotPng(window) : std::vector<unsigned char>(), error);
    if (!written)
        std::fprintf(stderr, "%s\n", error.c_str());
    open.Close();
    return written ? 0 : 1;
}
} // namespace EditorWindowTest

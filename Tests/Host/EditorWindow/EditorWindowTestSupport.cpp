/*
 * Opens the host's editor on an instance of the test bundle, lets its loop settle and reads back
 * what it drew, either from the X server or from a Headless child process. Each use of SOpenEditor
 * runs Open, then the reading, then Close, because the callback that ties analyser and editor
 * together has to be taken down in order. HeadlessPicture starts this same executable again with a
 * flag that leads to WriteHeadlessPicture, and a PNG in the shared home carries the pixels back.
 */
#include "Host/EditorWindow/EditorWindowTestSupport.h"

#include "Host/CBundleInstance.h"
#include "Orvak/DataModel/Objects/IConstProductInfo.h"
#include "Host/EditorWindow/EditorWindowSupport.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/RegularFile.h"
#include "PluginsFilters/LumetraProDescription.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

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
    // The callback holds this, so the struct must not move or be copied elsewhere while it is
    // open. It is set last, once there is an editor for it to call.
    analyser->GetEngine().SetViewResizedAnswer([this] { editor->OnViewResized(); });
    return true;
}

void SOpenEditor::Close()
{
    // The callback goes first because it dereferences the editor, and the editor goes before the
    // analyser whose instance it was opened on. The null check lets Close run after an Open that
    // failed early, or twice.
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
    // A missing window gives an empty vector, so it fails the same test as an empty snapshot, and
    // the write is then not tried.
    const std::vector<unsigned char> png =
        window != nullptr ? Platform::AppKit::Driver::SnapshotPng(window) : std::vector<unsigned char>();
    const bool written = !png.empty() && Platform::Runtime::WriteRegularFile(path.c_str(), png.data(), png.size(), error);
    if (!written)
        std::fprintf(stderr, "cannot write the editor picture '%s': %s\n", path.c_str(),
                     png.empty() ? "it has no window on screen" : error.c_str());
    open.Close();
    return written ? 0 : 1;
}

EditorPicture::SRgba HeadlessPicture(const std::string& name, const std::string& environment)
{
    const std::filesystem::path path = Home() / name;
    // The pid is put in by number because /proc/self would mean the shell that runs the command.
    // With pid 42 and environment "A=1" the command is: A=1 '/proc/42/exe'
    // '--headless-editor-picture=HOME/NAME'.
    const std::string command = environment + " '/proc/" + std::to_string(getpid()) +
                                "/exe' '--headless-editor-picture=" + path.string() + "'";
    // A child that failed returns nonzero, so a file left under that name by an earlier run is not
    // taken for its picture.
    if (std::system(command.c_str()) != 0)
        return {};
    return EditorPicture::Read(path);
}

SPixels ReadShownEditor()
{
    SOpenEditor open;
    std::string error;
    if (!open.Open(error))
    {
        ADD_FAILURE() << error;
        return {};
    }
    GtkWidget* ours = nullptr;
    if (!PumpUntil([&] {
            ours = FindShownArea(kOurTitle);
            return ours != nullptr;
        }))
    {
        ADD_FAILURE() << "our window does not show; shown: " << ShownTitles();
        return {};
    }
    PumpFor(kSettleMilliseconds);
    if (!RedrawAndWait(ours))
        ADD_FAILURE() << "our window does not draw again";
    // The pixels are copied out before Close, which destroys the editor.
    const SPixels shown =
        ReadWindow(gtk_widget_get_window(ours), 0, 0, open.editor->GetWidth(), open.editor->GetHeight());
    open.Close();
    return shown;
}

void ExpectEqualInside(const EditorPicture::SRgba& shown, const EditorPicture::SRgba& drawn,
                       const EditorPicture::SRgba& mask, const std::string& folder)
{
    const EditorPicture::SComparison comparison = EditorPicture::Compare(shown, drawn, mask);
    if (comparison.differences == 0)
        return;
    ADD_FAILURE() << comparison.differences << " pixels differ, " << comparison.first << "; the pictures are in "
                  << EditorPicture::KeepComparison(folder, shown, drawn, comparison);
}
} // namespace EditorWindowTest

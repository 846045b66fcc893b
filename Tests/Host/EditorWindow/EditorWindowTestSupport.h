#pragma once

#include "Host/CBundleAnalyser.h"
#include "Host/CHostEditor.h"
#include "Host/EditorWindow/EditorPicture.h"
#include "Host/EditorWindow/EditorWindowSupport.h"

#include <memory>
#include <string>

// The host's editor opened as the host opens it: an instance of the product's bundle, its view in a
// plug-in window of the host's.
namespace EditorWindowTest
{
struct SOpenEditor
{
    std::unique_ptr<Host::CBundleAnalyser> analyser;
    std::unique_ptr<Host::CHostEditor> editor;

    // False with a message when the bundle or the editor does not open.
    bool Open(std::string& error);
    void Close();
    [[nodiscard]] int32_t ControlValue(int control) const;
};

// The title of the host's plug-in window.
[[nodiscard]] std::string HostWindowTitle();

// The editor as the Headless back end draws it, written to the file: for the child process that the
// picture test runs. The process's status.
int WriteHeadlessPicture(const std::string& path);
// The same in a child process that shares the home, read from the file of that name there; the
// environment ("NAME=VALUE ...") is set for it. Empty when it failed.
[[nodiscard]] EditorPicture::SRgba HeadlessPicture(const std::string& name, const std::string& environment = {});
// The editor opened as the host opens it, read back from the X server at its own size once its
// window is mapped and has drawn what its timers show, then closed. Empty, with a failure, when it
// does not open or show.
[[nodiscard]] SPixels ReadShownEditor();
// Equal inside the mask; when not, a failure, and the pictures are kept in the folder named beside the
// test's output.
void ExpectEqualInside(const EditorPicture::SRgba& shown, const EditorPicture::SRgba& drawn,
                       const EditorPicture::SRgba& mask, const std::string& folder);
} // namespace EditorWindowTest

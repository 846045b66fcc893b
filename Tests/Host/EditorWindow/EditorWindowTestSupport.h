#pragma once

#include "Host/CBundleAnalyser.h"
#include "Host/CHostEditor.h"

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
} // namespace EditorWindowTest

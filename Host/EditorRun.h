#pragma once

#include "Host/EditorOptions.h"
#include "Host/HostWindow.h"

#include <functional>
#include <iosfwd>
#include <vector>

namespace Host
{
class CBundleAnalyser;
class IAudioSource;
struct CHostOptions;

// The analysis through the bundle with the instance's editor open in a plug-in window of the host's,
// the editor resized when the instance says so; after the rows and the state, each picture written.
// A picture that cannot be written is said, naming its file, and the status is then a failure.
int RunAnalysisWithEditor(CBundleAnalyser& analyser, IAudioSource& source, const CHostOptions& options,
                          const std::vector<CEditorPicture>& pictures, std::ostream& out, std::ostream& err);

// Starts the native interface in the mode (Headless unless --window asks for a display) and runs
// `run` on this thread, the one that started it, as the editor and every call to the instance must.
int RunWithEditorWindowSystem(EWindowMode mode, const std::function<int()>& run);
} // namespace Host

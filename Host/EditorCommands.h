#pragma once

#include <iosfwd>
#include <string>

namespace Host
{
class CBundleAnalyser;
class CHostEditor;
struct CHostOptions;

// The command line's changes to the instance, made through its open editor as its user makes them,
// before the audio: --preset through the editor's menu ("Factory Presets", or "Load Preset..." with
// the file given in its panel), then --skin through "Set Preset Skin...", then each --skin-param in
// the instance's state, where the skin keeps its saved parameters, read back to see that it took.
// Answers the host's status: kExitSuccess; kExitUsage for a preset name or a skin parameter the
// instance does not have, or a value it does not take; kExitFailure for a file the editor refused.
// `error` then says why, in the editor's own words where it has them; warnings go to `err`.
int ApplyEditorOptions(CHostEditor& editor, CBundleAnalyser& analyser, const CHostOptions& options, std::ostream& err,
                       std::string& error);
} // namespace Host

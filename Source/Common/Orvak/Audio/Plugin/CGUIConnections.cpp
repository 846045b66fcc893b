/*
 * Copies a record of borrowed pointers entry by entry, and empties one by copying a fresh record
 * over it.
 */
#include "Orvak/Audio/Plugin/CGUIConnections.h"

namespace Orvak::Audio::Plugin
{
CGUIConnections& CGUIConnections::operator=(const CGUIConnections& source)
{
    Assign(source);
    return *this;
}

// Reads through the interface's getters, so the source may be another implementation. An entry
// left out here would be lost in copies and would survive Clear.
void CGUIConnections::Assign(const IPluginGUIConnections& source)
{
    productInfo = source.GetProductInfo();
    processInfo = source.GetProcessInfo();
    inputParams = source.GetInputParams();
    outputParams = source.GetOutputParams();
    outputStrings = source.GetOutputStrings();
    outputCurves = source.GetOutputCurves();
    outputSurfaces = source.GetOutputSurfaces();
    model = source.GetModel();
    state = source.GetState();
    history = source.GetHistory();
    midiController = source.GetMIDIController();
    defaultSettings = source.GetDefaultSettings();
    midiInputUseDefaults = source.GetMIDIInputUseDefaults();
    midiOutputUseDefaults = source.GetMIDIOutputUseDefaults();
    automationOutputUseDefaults = source.GetAutomationOutputUseDefaults();
    filePaths = source.GetFilePaths();
    presets = source.GetPresets();
}

// A default-built record is null throughout, and the assignment carries those nulls over through
// Assign.
void CGUIConnections::Clear()
{
    *this = CGUIConnections();
}
} // namespace Orvak::Audio::Plugin

#pragma once

#include <string>
#include <vector>

// The product's factory presets, written once into Resources/Presets/factory.presets and shipped in
// the data folder. Each preset is a whole plug-in state at the analyser's defaults but for the
// values listed here; it carries no skin and follows the global MIDI and automation settings.
namespace BundleTools
{
struct SFactoryPresetValue
{
    // The analyser's input row (ELumetraProInput), not counting the master bypass.
    int input;
    float value;
};

struct SFactoryPreset
{
    const char* name;
    std::vector<SFactoryPresetValue> values;
};

// The bank in menu order.
const std::vector<SFactoryPreset>& GetFactoryPresets();

// Writes the bank through the plug-in internals' own state writer, one instance per preset. False,
// with `error` saying why, when a state could not be written or the file could not be saved.
bool WriteFactoryPresets(const char* path, std::string& error);
} // namespace BundleTools

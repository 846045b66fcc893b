#pragma once

#include "Orvak/Audio/Plugin/IPluginGUIConnections.h"

namespace Orvak::Audio::DSP
{
class ILegacyPresets;
}

namespace Orvak::Audio::Plugin
{
// What the bank of a filter's built-in presets needs of the plug-in internals that own it.
class ILegacyPresetBankOwner
{
public:
    // The filter's built-in presets; null without a filter.
    [[nodiscard]] virtual const DSP::ILegacyPresets* GetLegacyPresets() const = 0;
    // The host's input parameter objects, bypass first; null until the host adapter connected them.
    [[nodiscard]] virtual IParamObjects* GetConnectedInputParams() const = 0;
    virtual void SetProgramName(const char* name) = 0;
    virtual ~ILegacyPresetBankOwner() = default;
};
} // namespace Orvak::Audio::Plugin

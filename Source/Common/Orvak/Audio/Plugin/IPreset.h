#pragma once

namespace Orvak::Audio::Plugin
{
// One preset of a bank: its program name and the way to apply it to the plug-in.
class IPreset
{
public:
    // Never null; the text lives until the next call on the preset.
    [[nodiscard]] virtual const char* GetName() = 0;
    virtual void Apply() = 0;
    virtual ~IPreset() = default;
};
} // namespace Orvak::Audio::Plugin

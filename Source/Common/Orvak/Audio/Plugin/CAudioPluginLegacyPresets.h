#pragma once

#include "Orvak/Audio/Plugin/IPreset.h"
#include "Orvak/Containers/TDynamicCollection.h"

namespace Orvak::Audio::DSP
{
class ILegacyPreset;
}

namespace Orvak::Audio::Plugin
{
class ILegacyPresetBankOwner;

// Built-in preset `index` of the owner's filter. The index is checked against the filter's count on
// every call, so a preset that no longer exists is named "" and applies nothing.
class CAudioPluginLegacyPreset final : public IPreset
{
public:
    // No owner: the name is empty and applying does nothing.
    CAudioPluginLegacyPreset() = default;
    ~CAudioPluginLegacyPreset() override;

    void Assign(ILegacyPresetBankOwner* owner, int index);

    // The preset's name, "" when it has none.
    [[nodiscard]] const char* GetName() override;
    // Turns the bypass off and moves the parameters through the host's parameter objects, as the user
    // would: a plain preset sets each parameter it has a value for, a random preset gives each marked
    // parameter a random value in its range. Then the program takes the preset's name. Before the
    // parameter objects are connected only the name changes.
    void Apply() override;

private:
    [[nodiscard]] const DSP::ILegacyPreset* GetPreset() const;

    ILegacyPresetBankOwner* m_owner = nullptr;
    int m_index = 0;
};

// The filter's built-in presets as a preset bank, one element per preset present at construction.
class CAudioPluginLegacyPresets final
    : public Containers::TDynamicCollection<CAudioPluginLegacyPreset, IPreset, Containers::IVector<IPreset>,
                                            Core::TNCDynamicVector<CAudioPluginLegacyPreset, Core::CStepGrowthStrategy>>
{
public:
    explicit CAudioPluginLegacyPresets(ILegacyPresetBankOwner& owner);
    CAudioPluginLegacyPresets(const CAudioPluginLegacyPresets&) = delete;
    CAudioPluginLegacyPresets& operator=(const CAudioPluginLegacyPresets&) = delete;
    ~CAudioPluginLegacyPresets() override;
};
} // namespace Orvak::Audio::Plugin

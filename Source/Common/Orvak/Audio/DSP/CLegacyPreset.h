#pragma once

#include "Orvak/Audio/DSP/CParamsValues.h"
#include "Orvak/Audio/DSP/ILegacyPreset.h"

namespace Orvak::Audio::DSP
{
// A legacy preset with owned copies of its texts and values. Filters keep theirs as a static array
// of these and build their bank from it once.
class CLegacyPreset : public ILegacyPreset
{
public:
    // `valueCount` values copied from `values` (all 0 when null); null texts stay null.
    CLegacyPreset(int type, const char* name, const char* comment, int valueCount, const float* values);
    CLegacyPreset(const CLegacyPreset& source);
    CLegacyPreset& operator=(const CLegacyPreset&) = delete;
    ~CLegacyPreset() override;

    [[nodiscard]] int GetType() const override;
    [[nodiscard]] const char* GetName() const override;
    [[nodiscard]] const char* GetComment() const override;
    // Reads 0 beyond the preset's own value count.
    [[nodiscard]] const Containers::IConstValueVector<float>& GetValues() const override;

private:
    int m_type;
    char* m_name;
    char* m_comment;
    CParamsValues m_values;
};

// A bank of owned preset copies.
class CLegacyPresets : public ILegacyPresets
{
public:
    // Copies of presets[0 .. count - 1]; a null array or a count of 0 or less gives an empty bank.
    CLegacyPresets(int count, const CLegacyPreset* presets);
    CLegacyPresets(const CLegacyPresets&) = delete;
    CLegacyPresets& operator=(const CLegacyPresets&) = delete;
    ~CLegacyPresets() override;

    [[nodiscard]] int GetCount() const override;
    [[nodiscard]] int GetPlainCount() const override;
    [[nodiscard]] ILegacyPreset* GetPreset(int index) const override;

private:
    void Free();

    ILegacyPreset** m_presets;
    int m_count;
    int m_plainCount;
};
} // namespace Orvak::Audio::DSP

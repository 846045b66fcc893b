#pragma once

#include "Orvak/Containers/IValueVector.h"

namespace Orvak::Audio::DSP
{
// A preset compiled into a filter.
class ILegacyPreset
{
public:
    enum EType
    {
        // The values are the parameter values.
        kPlain = 0,
        // A non-zero value marks a parameter that takes a random value.
        kRandom = 1
    };

    virtual ~ILegacyPreset() = default;
    [[nodiscard]] virtual int GetType() const = 0;
    // May be null.
    [[nodiscard]] virtual const char* GetName() const = 0;
    // May be null; informative only.
    [[nodiscard]] virtual const char* GetComment() const = 0;
    // One value per input parameter of the filter, in parameter index order.
    [[nodiscard]] virtual const Containers::IConstValueVector<float>& GetValues() const = 0;
};

// The legacy presets of a filter, built once and read-only afterwards.
class ILegacyPresets
{
public:
    virtual ~ILegacyPresets() = default;
    [[nodiscard]] virtual int GetCount() const = 0;
    // The number of presets of type kPlain.
    [[nodiscard]] virtual int GetPlainCount() const = 0;
    // Null for an index outside [0, GetCount()).
    [[nodiscard]] virtual ILegacyPreset* GetPreset(int index) const = 0;
};
} // namespace Orvak::Audio::DSP

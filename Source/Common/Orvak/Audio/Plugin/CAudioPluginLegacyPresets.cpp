/*
 * Presents a filter's built-in presets as a bank whose elements write to the host's parameter
 * objects. The bank's constructor sizes itself from the owner's preset count and gives each
 * element the owner and its own index. An element keeps no preset pointer: GetName and Apply look
 * the preset up again through GetPreset. Apply then hands the values to ApplyPlain or ApplyRandom
 * by preset type. The owner is held by raw pointer, so it must outlive every use of the elements.
 */
#include "Orvak/Audio/Plugin/CAudioPluginLegacyPresets.h"

#include "Orvak/Audio/DSP/ILegacyPreset.h"
#include "Orvak/Audio/Plugin/ILegacyPresetBankOwner.h"
#include "Orvak/Audio/Plugin/ParamValueRange.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Orvak/DataModel/TICaptureObject.h"
#include "Orvak/System/CRandomGenerator.h"

#include <algorithm>
#include <cmath>

namespace Orvak::Audio::Plugin
{
namespace
{
using CParamObject = DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>;

// A value in [min, max): the generator's scaling can round up onto max itself.
float RandomValueIn(float min, float max)
{
    const float value = System::CRandomGenerator::GetFloat(min, max);
    // In a range of 0 to 1, a draw of 1 becomes the next float below, about 0.99999994. With min
    // equal to max there is no room to step, so the draw is returned as it is.
    return (max > min && value >= max) ? std::nextafter(max, min) : value;
}

void ApplyPlain(const DSP::ILegacyPreset& preset, IParamObjects& params)
{
    const Containers::IConstValueVector<float>& values = preset.GetValues();
    // A preset with fewer values than the filter has parameters leaves the others alone, as a value
    // that is not a number leaves its own.
    const int count = std::min(params.GetCount() - 1, values.GetCount());
    for (int i = 0; i < count; ++i)
    {
        // Item 0 is the bypass, so value i belongs to item i + 1: with 5 items and 3 values, items
        // 1 to 3 are visited and item 4 is left alone.
        CParamObject& param = params.GetItem(i + 1);
        const float value = values.GetValue(i);
        if (!std::isnan(value))
            param.SetValue(ClampToParamRange(param.GetInfo(), value));
    }
}

void ApplyRandom(const DSP::ILegacyPreset& preset, IParamObjects& params)
{
    System::CRandomGenerator::Randomize();
    const Containers::IConstValueVector<float>& marks = preset.GetValues();
    const int count = std::min(params.GetCount() - 1, marks.GetCount());
    for (int i = 0; i < count; ++i)
    {
        // The value is only a mark here: any nonzero number selects the parameter, whatever its
        // size or sign.
        if (marks.GetValue(i) == 0.0f)
            continue;
        CParamObject& param = params.GetItem(i + 1);
        const DataModel::Objects::IConstParamInfo& info = param.GetInfo();
        param.SetValue(RandomValueIn(info.GetMin(), info.GetMax()));
    }
}
} // namespace

CAudioPluginLegacyPreset::~CAudioPluginLegacyPreset() = default;

void CAudioPluginLegacyPreset::Assign(ILegacyPresetBankOwner* owner, int index)
{
    m_owner = owner;
    m_index = index;
}

const DSP::ILegacyPreset* CAudioPluginLegacyPreset::GetPreset() const
{
    if (m_owner == nullptr)
        return nullptr;
    const DSP::ILegacyPresets* presets = m_owner->GetLegacyPresets();
    if (presets == nullptr || m_index < 0 || m_index >= presets->GetCount())
        return nullptr;
    return presets->GetPreset(m_index);
}

const char* CAudioPluginLegacyPreset::GetName()
{
    const DSP::ILegacyPreset* preset = GetPreset();
    const char* name = preset != nullptr ? preset->GetName() : nullptr;
    return name != nullptr ? name : "";
}

void CAudioPluginLegacyPreset::Apply()
{
    const DSP::ILegacyPreset* preset = GetPreset();
    if (preset == nullptr)
        return;
    // A preset was found, so m_owner cannot be null here.
    IParamObjects* params = m_owner->GetConnectedInputParams();
    if (params != nullptr && params->GetCount() > 0)
    {
        // Comes before the type check, so a preset of neither type still clears the bypass and
        // renames the program.
        params->GetItem(0).SetValue(0.0f);
        if (preset->GetType() == DSP::ILegacyPreset::kPlain)
            ApplyPlain(*preset, *params);
        else if (preset->GetType() == DSP::ILegacyPreset::kRandom)
            ApplyRandom(*preset, *params);
    }
    const char* name = preset->GetName();
    m_owner->SetProgramName(name != nullptr ? name : "");
}

CAudioPluginLegacyPresets::CAudioPluginLegacyPresets(ILegacyPresetBankOwner& owner)
{
    const DSP::ILegacyPresets* presets = owner.GetLegacyPresets();
    const int count = presets != nullptr && presets->GetCount() > 0 ? presets->GetCount() : 0;
    GetElements().Resize(count, false);
    for (int index = 0; index < count; ++index)
        GetElements()[index].Assign(&owner, index);
}

CAudioPluginLegacyPresets::~CAudioPluginLegacyPresets() = default;
} // namespace Orvak::Audio::Plugin

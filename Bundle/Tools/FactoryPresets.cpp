/*
 * Builds a fixed table of named presets and saves it as one XML bank. Each preset is turned into a
 * full plug-in state: fresh internals are connected to parameter objects at their defaults, the
 * few listed values are put over them, and the internals serialise themselves into the bank under
 * a numbered key. One configuration object serves all the states and outlives them. The file is
 * saved after the last preset has gone in, so a preset that fails leaves whatever stood at the
 * path untouched.
 */
#include "Bundle/Tools/FactoryPresets.h"

#include "Bundle/Tools/CDefaultParamObjects.h"
#include "Orvak/Audio/Plugin/CAudioPluginFilePaths.h"
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"
#include "Orvak/Audio/Plugin/TAudioPluginConfig.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/Serialization/CListItemKey.h"
#include "PluginsFilters/CLumetraPro.h"
#include "PluginsFilters/LumetraProDescription.h"

namespace BundleTools
{
namespace
{
constexpr float kLinearPanLaw = 2.0f; // "P-Cosine;Cosine;Linear"

// Every path empty: no global settings file is read, so each state follows the factory defaults
// whatever the machine that writes the bank has saved.
using CNoFilesConfig = Orvak::Audio::Plugin::TAudioPluginConfig<Orvak::Audio::Plugin::CAudioPluginFilePathsBase>;

// The state of one preset, written as the internals write any state.
class CPresetState final : public Orvak::Serialization::ISerialize
{
public:
    CPresetState(CNoFilesConfig& configuration, const SFactoryPreset& preset)
        : m_internals(new PluginsFilters::CLumetraPro(), 50.0, nullptr, &PluginsFilters::GetProductInfo(),
                      &configuration),
          m_inputs(m_internals.GetInputParamsInfo()), m_outputs(m_internals.GetOutputParamsInfo())
    {
        // The internals are given the addresses of two members, so this object must stay where it
        // was built; that is why copying is deleted below.
        m_internals.Connect(&m_inputs, &m_outputs);
        m_internals.SetProgramName(preset.name);
        // The listed rows leave out the master bypass, which is item 0 here, hence the shift by
        // one: a listed input 0 sets item 1.
        for (const SFactoryPresetValue& value : preset.values)
            m_inputs.GetItem(value.input + 1).SetValue(value.value);
    }
    // A destructor's body runs before the members are destroyed, so the internals let go while
    // both parameter lists still exist.
    ~CPresetState() override { m_internals.Disconnect(); }
    CPresetState(const CPresetState&) = delete;
    CPresetState& operator=(const CPresetState&) = delete;

    bool Serialize(Orvak::Serialization::IWriteDataStream& stream) const override
    {
        return m_internals.Serialize(stream);
    }

private:
    // Must be declared before the two lists: members are built in this order, and both lists are
    // made from the descriptions that the internals return.
    Orvak::Audio::Plugin::CAudioPluginInternalsBase m_internals;
    CDefaultParamObjects m_inputs;
    CDefaultParamObjects m_outputs;
};
} // namespace

const std::vector<SFactoryPreset>& GetFactoryPresets()
{
    using namespace PluginsFilters;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::vector<SFactoryPreset> presets = {
        {"Default", {}},
        {"Fine Histogram", {{kInputPrecision, 200.0f}}},
        {"Fast Release", {{kInputRelease, 200.0f}}},
        {"Slow Average", {{kInputRelease, 2000.0f}}},
        {"Linear Pan Law", {{kInputPanLaw, kLinearPanLaw}}},
    };
    return presets;
}

bool WriteFactoryPresets(const char* path, std::string& error)
{
    CNoFilesConfig configuration;
    Orvak::Serialization::CXmlDataObject bank("Presets", Orvak::Serialization::CXmlBaseDataObject::kNamedElements);
    const std::vector<SFactoryPreset>& presets = GetFactoryPresets();
    if (!bank.WriteInt("PresetCount", static_cast<int>(presets.size())))
    {
        error = "cannot write the preset count";
        return false;
    }
    Orvak::Serialization::CListItemKey key("Preset");
    for (size_t i = 0; i < presets.size(); ++i)
    {
        const CPresetState state(configuration, presets[i]);
        if (!bank.WriteObject(key.Item(static_cast<int>(i)), state))
        {
            error = std::string("cannot write the preset '") + presets[i].name + "'";
            return false;
        }
    }
    if (!bank.SaveToFile(path))
    {
        error = std::string("cannot write '") + path + "'";
        return false;
    }
    return true;
}
} // namespace BundleTools

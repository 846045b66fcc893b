#pragma once

#include "Orvak/Audio/Plugin/IPreset.h"
#include "Orvak/Containers/TDynamicCollection.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/Serialization/IDeSerialize.h"

#include <utility>

namespace Orvak::Audio::Plugin
{
class IPresetBankOwner;

// Reads the program name ("progName") of a saved plug-in state and nothing else.
class CProgramNameDeSerializer final : public Serialization::IDeSerialize
{
public:
    // False, with the name left as it was, when there is no "progName".
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    [[nodiscard]] const Core::CCharString& GetName() const { return m_name; }
    // The name read, handed over without a copy; the reader's own is left empty.
    [[nodiscard]] Core::CCharString TakeName() { return std::move(m_name); }

private:
    Core::CCharString m_name;
};

// Preset `index` of a factory bank: the object "Preset<index>" of the owner's preset document.
class CAudioPluginXMLPreset final : public IPreset
{
public:
    // No owner: the name is empty and applying does nothing.
    CAudioPluginXMLPreset() = default;
    ~CAudioPluginXMLPreset() override;

    void Assign(IPresetBankOwner* owner, int index);

    // The program name read from the document on every call. A preset object that is missing, or has
    // no program name, leaves the name last read (empty at first).
    [[nodiscard]] const char* GetName() override;
    // Hands the preset object to the owner's state reader; without the object nothing happens.
    void Apply() override;

private:
    IPresetBankOwner* m_owner = nullptr;
    int m_index = 0;
    Core::CCharString m_name;
};

// The factory preset bank over the owner's preset document: "PresetCount" presets, each reading its
// own object on demand. The count comes from a file: a missing or negative one gives an empty bank,
// a count beyond kMaxPresets is cut to it, and a count far beyond the preset objects present is cut
// down to them, so that a damaged file cannot make the bank allocate more than the document holds. Presets whose object is missing (within
// a count that the walk reached) stay in the bank, named "" and applying nothing.
class CAudioPluginXMLPresets final
    : public Containers::TDynamicCollection<CAudioPluginXMLPreset, IPreset, Containers::IVector<IPreset>,
                                            Core::TNCDynamicVector<CAudioPluginXMLPreset, Core::CStepGrowthStrategy>>
{
public:
    // Far above any real bank, which holds a few hundred.
    static constexpr int kMaxPresets = 1 << 20;

    explicit CAudioPluginXMLPresets(IPresetBankOwner& owner);
    CAudioPluginXMLPresets(const CAudioPluginXMLPresets&) = delete;
    CAudioPluginXMLPresets& operator=(const CAudioPluginXMLPresets&) = delete;
    ~CAudioPluginXMLPresets() override;
};
} // namespace Orvak::Audio::Plugin

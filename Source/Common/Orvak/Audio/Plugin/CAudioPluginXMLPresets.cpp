#include "Orvak/Audio/Plugin/CAudioPluginXMLPresets.h"

#include "Orvak/Audio/Plugin/IPresetBankOwner.h"
#include "Orvak/Serialization/CListItemKey.h"
#include "Orvak/Serialization/CListReadGuard.h"
#include "Orvak/Serialization/DataStreamItems.h"
#include "Orvak/Serialization/IReadDataStream.h"

namespace Orvak::Audio::Plugin
{
namespace
{
constexpr const char* kPresetPrefix = "Preset";

// The number of presets to hold: the stored count, walked over the preset objects so that a count
// far beyond them costs no more than the objects present.
int CountPresets(const Serialization::IReadDataStream& document)
{
    Serialization::CListItemKey key(kPresetPrefix);
    int count = 0;
    if (!document.ReadInt(key.Count(), count))
        return 0;
    // The bank keeps the presets a count names beyond the objects present (they apply nothing).
    auto guard = Serialization::CListReadGuard::ForSparseList(count, CAudioPluginXMLPresets::kMaxPresets);
    if (!guard.IsCountValid())
        return 0;

    int present = 0;
    int index = 0;
    for (; guard.Continue(index); ++index)
    {
        if (Serialization::HasObjectItem(document, key.Item(index)))
        {
            guard.Found();
            present = index + 1;
        }
        else
        {
            guard.Missing();
        }
    }
    return guard.WasCut(index) ? present : count;
}
} // namespace

bool CProgramNameDeSerializer::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return Serialization::ReadItem(stream, "progName", m_name);
}

CAudioPluginXMLPreset::~CAudioPluginXMLPreset() = default;

void CAudioPluginXMLPreset::Assign(IPresetBankOwner* owner, int index)
{
    m_owner = owner;
    m_index = index;
}

const char* CAudioPluginXMLPreset::GetName()
{
    if (m_owner == nullptr)
        return "";
    Serialization::CListItemKey key(kPresetPrefix);
    CProgramNameDeSerializer reader;
    if (m_owner->GetPresetDocument().ReadObject(key.Item(m_index), reader))
        m_name = reader.TakeName();
    return m_name.GetString();
}

void CAudioPluginXMLPreset::Apply()
{
    if (m_owner == nullptr)
        return;
    Serialization::CListItemKey key(kPresetPrefix);
    // The state reader reports a partial state itself; a preset applies what it holds.
    (void)m_owner->GetPresetDocument().ReadObject(key.Item(m_index), m_owner->GetPluginStateReader());
}

CAudioPluginXMLPresets::CAudioPluginXMLPresets(IPresetBankOwner& owner)
{
    const int count = CountPresets(owner.GetPresetDocument());
    GetElements().Resize(count, false);
    for (int index = 0; index < count; ++index)
        GetElements()[index].Assign(&owner, index);
}

CAudioPluginXMLPresets::~CAudioPluginXMLPresets() = default;
} // namespace Orvak::Audio::Plugin

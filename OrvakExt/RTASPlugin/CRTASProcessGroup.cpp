/*
 * Describes one product to the host as a group of effect types and builds the names it is shown
 * under. The constructor copies the descriptions and hands over names and version;
 * CreateEffectTypes later turns the copied channel layout into one or two types. Each type carries
 * a static callback that finds its way back through the type's group to the instance factory, so a
 * type can make instances only once it belongs to a group.
 */
#include "OrvakExt/RTASPlugin/CRTASProcessGroup.h"

#include "Orvak/Audio/DSP/CProcessInfo.h"
#include "Orvak/Audio/Plugin/PluginModelObjects.h"
#include "Orvak/CoreUtilities/AbbreviateText.h"
#include "Orvak/DataModel/Objects/CProductInfo.h"
#include "PlugInLibrary/Effect/CEffectType.h"

namespace OrvakExt::RTASPlugin
{
namespace
{
constexpr int kLongNameLength = 31;
constexpr int kMediumNameLength = 16;
constexpr int kShortNameLength = 8;
constexpr int32_t kCardSetting = 6;
constexpr int32_t kFeatures[] = {8, 48, 55, 60};
// Both types carry the same product ID, so these numbers are what tells them apart.
constexpr uint32_t kMainPlugInID = 0;
constexpr uint32_t kMonoPlugInID = 1;
constexpr int32_t kMonoStemFormat = 0;
} // namespace

CRTASProcessGroup::CRTASProcessGroup(uint32_t productId, PlugInProcessFactory factory,
                                     const Orvak::DataModel::Objects::IConstProductInfo& product,
                                     const Orvak::Audio::DSP::IProcessInfo& process, int32_t version)
    : m_factory(factory),
      m_productId(productId),
      m_product(std::make_unique<Orvak::DataModel::Objects::CProductInfo>(product)),
      m_process(std::make_unique<Orvak::Audio::DSP::CProcessInfo>(process))
{
    SetManufacturerNameAndID(kManufacturerNames, kManufacturerID);
    // The names come from the member copy, which the initializer list has already made.
    SetPlugInNameAndVersion(BuildPlugInNames(*m_product).GetString(), version);
}

// Defined here because the header only forward-declares the types that the unique_ptr members
// delete.
CRTASProcessGroup::~CRTASProcessGroup() = default;

int32_t CRTASProcessGroup::ToStemFormat(unsigned channels)
{
    static constexpr int32_t kFormats[] = {0, 1, 2, 3, 5, 6, 8, 10};
    if (channels < 1 || channels > 8)
        return -1;
    // The table starts at one channel: 3 channels read index 2 and give 2, while 6 read index 5
    // and give 6.
    return kFormats[channels - 1];
}

void CRTASProcessGroup::CreateEffectTypes()
{
    auto* type = new CEffectTypeRTAS(kMainPlugInID, m_productId, 0);
    ConfigureEffectType(type);
    unsigned inputs = 0;
    unsigned outputs = 0;
    Orvak::Audio::Plugin::GetInputOutputChannels(*m_process, inputs, outputs);
    type->SetChannelFormats(ToStemFormat(inputs), ToStemFormat(outputs), 0);
    AddEffectType(type);

    // Both sides must be mono to skip the second type: a layout of 1 in and 2 out still gets it.
    if (!m_monoVariant || (inputs == 1 && outputs == 1))
        return;
    auto* mono = new CEffectTypeRTAS(kMonoPlugInID, m_productId, 0);
    ConfigureEffectType(mono);
    mono->SetChannelFormats(kMonoStemFormat, kMonoStemFormat, 0);
    AddEffectType(mono);
}

void CRTASProcessGroup::ConfigureEffectType(CEffectType* type)
{
    type->SetName(BuildPlugInNames(*m_product).GetString());
    type->SetCardSetting(kCardSetting);
    for (const int32_t feature : kFeatures)
        type->AddFeature(feature);
    type->SetProcessFactory(&CRTASProcessGroup::CreateProcessOfType);
}

CProcess* CRTASProcessGroup::CreateProcessOfType(CEffectType* type)
{
    // A null type, a type without a group and a group of another class all end in a null process.
    auto* group = type != nullptr ? dynamic_cast<CRTASProcessGroup*>(type->GetGroup()) : nullptr;
    if (group == nullptr || group->m_factory == nullptr)
        return nullptr;
    return group->m_factory();
}

CProcessGroup* CreateRTASProcessGroup(uint32_t productId, PlugInProcessFactory factory,
                                      const Orvak::DataModel::Objects::IConstProductInfo& product,
                                      const Orvak::Audio::DSP::IProcessInfo& process, int32_t version,
                                      bool monoVariant)
{
    auto* group = new CRTASProcessGroup(productId, factory, product, process, version);
    // CreateEffectTypes reads this flag, so it has to be set before the types are made.
    group->SetUsesMonoVariant(monoVariant);
    return group;
}

Orvak::Core::CCharString AbbreviatePlugInName(const char* name, int n)
{
    Orvak::Core::CCharString text(name);
    // Replacing comes before shortening, so dropped characters don't count towards n: "Echo RTAS"
    // has 9 characters, but only the 5 of "Echo " are left to fit.
    text.Replace("Velmora's", "QV");
    text.Replace("RTAS", "");
    return Orvak::CoreUtilities::AbbreviateText(text, n, nullptr);
}

Orvak::Core::CCharString BuildPlugInNames(const Orvak::DataModel::Objects::IConstProductInfo& product)
{
    // The spaced forms come first: "Echo (Stereo)" becomes "Echo S", where the unspaced form would
    // leave two spaces.
    static constexpr const char* kStemNames[][2] = {
        {" (Stereo)", " S"}, {" (Mono)", " M"}, {" (Dual)", " Dual"},
        {"(Stereo)", " S"},  {"(Mono)", " M"},  {"(Dual)", " Dual"},
    };
    const char* name = product.GetName() != nullptr ? product.GetName() : "";
    Orvak::Core::CCharString longName(name);
    for (const auto& replacement : kStemNames)
        longName.Replace(replacement[0], replacement[1]);
    Orvak::Core::CCharString names = Orvak::CoreUtilities::AbbreviateText(longName, kLongNameLength, nullptr);
    names.Append("\n", false);
    // The shorter names start again from the full product name, not from longName, so their stem
    // format has not been replaced beforehand.
    names.Append(AbbreviatePlugInName(name, kMediumNameLength), false);
    names.Append("\n", false);
    names.Append(AbbreviatePlugInName(name, kShortNameLength), false);
    return names;
}
} // namespace OrvakExt::RTASPlugin

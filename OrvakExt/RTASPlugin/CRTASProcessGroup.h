#pragma once

#include "Orvak/Core/CCharString.h"
#include "PlugInLibrary/Effect/CEffectGroup.h"

#include <stdint.h>

#include <memory>

class CEffectType;
class CProcess;

namespace Orvak::Audio::DSP
{
class CProcessInfo;
class IProcessInfo;
} // namespace Orvak::Audio::DSP
namespace Orvak::DataModel::Objects
{
class CProductInfo;
class IConstProductInfo;
} // namespace Orvak::DataModel::Objects

namespace OrvakExt::RTASPlugin
{
// Makes one new plug-in instance.
using PlugInProcessFactory = CProcess* (*)();

// The product's process group: who made the plug-in, its names and version, the effect types that
// the channel layout of its process description calls for, and the factory of its instances.
class CRTASProcessGroup : public CEffectGroupMIDI
{
public:
    static constexpr uint32_t kManufacturerID = 0x76656C6D; // 'velm'
    static constexpr const char* kManufacturerNames = "Velmora Audio\nVLR";

    // Copies both descriptions.
    CRTASProcessGroup(uint32_t productId, PlugInProcessFactory factory,
                      const Orvak::DataModel::Objects::IConstProductInfo& product,
                      const Orvak::Audio::DSP::IProcessInfo& process, int32_t version);
    ~CRTASProcessGroup() override;

    // One type for the process description's channels; a second, mono one when the mono variant is
    // on and the description is not mono already.
    void CreateEffectTypes() override;

    void SetUsesMonoVariant(bool mono) { m_monoVariant = mono; }
    [[nodiscard]] bool UsesMonoVariant() const { return m_monoVariant; }
    [[nodiscard]] uint32_t GetProductID() const { return m_productId; }

    // The host's stem-format code of a channel count; -1 for a count no format has.
    [[nodiscard]] static int32_t ToStemFormat(unsigned channels);

private:
    void ConfigureEffectType(CEffectType* type);
    // The effect type's factory: the factory of the group the type belongs to.
    static CProcess* CreateProcessOfType(CEffectType* type);

    PlugInProcessFactory m_factory;
    uint32_t m_productId;
    std::unique_ptr<Orvak::DataModel::Objects::CProductInfo> m_product;
    std::unique_ptr<Orvak::Audio::DSP::CProcessInfo> m_process;
    bool m_monoVariant = false;
};

// Creates the group with the mono-variant flag set as given.
[[nodiscard]] CProcessGroup* CreateRTASProcessGroup(uint32_t productId, PlugInProcessFactory factory,
                                                    const Orvak::DataModel::Objects::IConstProductInfo& product,
                                                    const Orvak::Audio::DSP::IProcessInfo& process, int32_t version,
                                                    bool monoVariant);

// The plug-in's names for the host, longest first and separated by line feeds: the product name with
// its stem format shortened (at most 31 characters), then the short names of 16 and 8 characters.
[[nodiscard]] Orvak::Core::CCharString BuildPlugInNames(const Orvak::DataModel::Objects::IConstProductInfo& product);
// The product name without the maker's long name and "RTAS", shortened to at most n characters.
[[nodiscard]] Orvak::Core::CCharString AbbreviatePlugInName(const char* name, int n);
} // namespace OrvakExt::RTASPlugin

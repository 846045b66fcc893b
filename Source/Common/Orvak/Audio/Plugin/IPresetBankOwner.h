#pragma once

namespace Orvak::Serialization
{
class IDeSerialize;
class IReadDataStream;
} // namespace Orvak::Serialization

namespace Orvak::Audio::Plugin
{
// What a factory preset bank needs of the plug-in internals that own it: the loaded preset document
// and the reader that applies a complete plug-in state. Both outlive the bank.
class IPresetBankOwner
{
public:
    [[nodiscard]] virtual const Serialization::IReadDataStream& GetPresetDocument() const = 0;
    virtual Serialization::IDeSerialize& GetPluginStateReader() = 0;
    virtual ~IPresetBankOwner() = default;
};
} // namespace Orvak::Audio::Plugin

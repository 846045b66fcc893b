#pragma once

namespace Orvak::Core
{
class IEventProvider;
}

namespace Orvak::SkinEngine
{
class ISkinModel;
}

namespace Orvak::Audio::Plugin
{
// The plug-in's own models as the editor sees them: the instance's private model and the model shared
// by every instance of the process; either may be absent (null).
class IAudioPluginModel
{
public:
    [[nodiscard]] virtual const SkinEngine::ISkinModel* GetSkinModel() const = 0;
    virtual SkinEngine::ISkinModel* GetSkinModel() = 0;
    [[nodiscard]] virtual const SkinEngine::ISkinModel* GetSharedSkinModel() const = 0;
    virtual SkinEngine::ISkinModel* GetSharedSkinModel() = 0;
    // Fired when a persistent object of either model changed; the state-changed event follows. Both
    // may fire on any thread: listeners hand their work to their own thread.
    virtual Core::IEventProvider& GetChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetStateChangedEventProvider() = 0;
    virtual ~IAudioPluginModel() = default;
};
} // namespace Orvak::Audio::Plugin

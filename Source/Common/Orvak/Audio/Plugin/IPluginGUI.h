#pragma once

#include "Orvak/Core/C2DSize.h"
#include "Orvak/Serialization/IDeSerialize.h"
#include "Orvak/Serialization/ISerialize.h"
#include "Orvak/System/IIdleListener.h"

namespace Orvak::Core
{
class IEventProvider;
}

namespace Orvak::Audio::Plugin
{
class IPluginGUIConnections;

// The plug-in's editor as the instance and the host adapter drive it. The instance owns it, connects it
// and keeps its state in the plug-in state document; the host adapter shows it inside the host's view.
// Native views are opaque handles of the window system.
class IPluginGUI : public virtual System::IIdleListener,
                   public virtual Serialization::ISerialize,
                   public virtual Serialization::IDeSerialize
{
public:
    ~IPluginGUI() override = default;
    // Null disconnects; the record stays valid until then.
    virtual void SetConnections(const IPluginGUIConnections* connections) = 0;
    // Creates the editor's view inside the parent view (may be null); false when it could not.
    virtual bool Open(void* parentView) = 0;
    virtual void Close() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetRect(int left, int top, int right, int bottom) = 0;
    virtual void Redraw() = 0;
    [[nodiscard]] virtual Core::C2DSize GetSize() = 0;
    [[nodiscard]] virtual const char* GetTitle() = 0;
    // Null while the editor is not open.
    [[nodiscard]] virtual void* GetNativeView() = 0;
    virtual Core::IEventProvider& GetSizeChangedEventProvider() = 0;
    // Fired after the editor changed the plug-in state (the skin's model, a preset's settings).
    virtual Core::IEventProvider& GetNotificationEventProvider() = 0;
    [[nodiscard]] virtual float GetOpacity() = 0;
    virtual Core::IEventProvider& GetOpacityChangedEventProvider() = 0;
};
} // namespace Orvak::Audio::Plugin

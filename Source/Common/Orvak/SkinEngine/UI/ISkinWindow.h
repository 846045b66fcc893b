#pragma once

#include "Orvak/GUI/IChildCreate.h"
#include "Orvak/GUI/IWidget.h"

namespace Orvak::Core
{
class IEventProvider;
}

namespace Orvak::Graphics
{
class I2DGraphics;
}

namespace Orvak::SkinEngine
{
class CGUISkinData;

// What a skin's root element sets on the window that shows it.
class ISkinWindow : public virtual GUI::ICreatableWidget, public virtual GUI::IWidget
{
public:
    // The texts are copied.
    virtual void SetAuthor(const char* author) = 0;
    virtual void SetComment(const char* comment) = 0;
    virtual void SetName(const char* name) = 0;
    virtual void SetLanguageVersion(const char* version) = 0;
    virtual void SetEngineVersion(const char* version) = 0;
    virtual void SetShowInfo(bool show) = 0;
    virtual void SetShowWarnings(bool show) = 0;
    virtual CGUISkinData& GetSkinData() = 0;
    // 1 ("normal") and 2 ("high") time the skin's refresh on a thread of its own; anything else on the
    // window's own run loop.
    virtual void SetRefreshPriority(int priority) = 0;
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    virtual Core::IEventProvider& GetLoadedEventProvider() = 0;
    // Owned from now on; must not be null.
    virtual void SetBackgroundGraphics(Graphics::I2DGraphics* graphics) = 0;
    void SetOpacity(float opacity) override = 0;
    [[nodiscard]] float GetOpacity() const override = 0;
};
} // namespace Orvak::SkinEngine

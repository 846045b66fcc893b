#pragma once

#include "Orvak/GUI/IObject.h"
#include "Orvak/GUI/ISystemObject.h"

namespace Orvak::GUI
{
class CDefaultButtonManager;
class IWidget;

// A top-level native window.
class IWindow : public virtual IObject, public virtual ISystemObject
{
public:
    [[nodiscard]] virtual Platform::Runtime::Object* GetNativeWindow() = 0;
    // Raises the window above all others and makes it key.
    virtual void ShowOnTop() = 0;
    // Null gives an empty title.
    virtual void SetTitle(const char* title) = 0;
    [[nodiscard]] virtual const char* GetTitle() = 0;
    [[nodiscard]] virtual IWidget* GetContent() = 0;
    // Ownership 1 makes the window delete the content.
    virtual void SetContent(IWidget* content, int ownership) = 0;
    virtual CDefaultButtonManager& GetDefaultButtonManager() = 0;
    virtual void SetCloseOnEscape(bool close) = 0;
};
} // namespace Orvak::GUI

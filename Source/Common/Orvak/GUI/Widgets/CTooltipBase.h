#pragma once

#include "Orvak/Core/C2DRectangle.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TIValue.h"
#include "Orvak/GUI/IChildCreate.h"
#include "Orvak/GUI/Mac/NativeClassBuilder.h"
#include "Orvak/Graphics/CRGBColor.h"

namespace Orvak::Graphics
{
class IFont;
}

namespace Orvak::GUI::Widgets
{
// A text tooltip over a native widget, a light widget or a window's content, shown by the
// platform's own tooltips: a rectangle registered on the native view, whose text the platform asks
// for when the pointer rests there. The text is read at that moment, so a changing text needs no
// refresh; the rectangle follows the host's size and a light host's moves. A host may be destroyed before its tooltip: the
// tooltip then takes its rectangle away and lets go of the host.
class CTooltipBase : public virtual IChildCreate
{
public:
    // The text is not owned and must outlive the tooltip; null shows an empty tooltip. The balloon
    // style is kept for whoever asks; the platform's tooltips all look the same.
    explicit CTooltipBase(Core::TIConstValue<const char*>* text, bool balloon = false);
    CTooltipBase(const CTooltipBase&) = delete;
    CTooltipBase& operator=(const CTooltipBase&) = delete;
    ~CTooltipBase() override;

    // Each moves the tooltip to its new host. A light widget not yet in a native widget answers
    // false, and the tooltip registers at the widget's next size change once it is; a window
    // without content answers false.
    bool Create(ILightWidget& widget) override;
    bool Create(IWindow& window) override;
    bool Create(IWidget& widget) override;

    // The platform's tooltips have their own look and timing: these change nothing.
    void SetBackgroundColor(const Graphics::CRGBColor& color);
    void SetTextColor(const Graphics::CRGBColor& color);
    void SetDelay(int milliseconds);
    void SetShowTime(int milliseconds);
    void SetShowOnClick(bool showOnClick);
    // Keeps a copy of the font (not used by the platform's tooltips).
    void SetFont(const Graphics::IFont& font);
    [[nodiscard]] bool IsBalloon() const { return m_balloon; }

private:
    static NativeClass* GetOwnerClass();
    static NativeObject* StringForToolTip(NativeObject* self, NativeSelector, NativeObject* view, int tag,
                                          NSPoint point, void* userData);

    // The text to show at a point of the view, or nil where the host is not hit.
    NativeObject* TextAt(NativeObject* view, NSPoint point);
    void AttachListeners();
    void Refresh();
    void Detach();
    void OnTextChanged() {}
    void OnHostDeleted() { Detach(); }
    // Registers the rectangle of the hosts on their view; false when a light widget has no root.
    bool RegisterOnWidget();
    bool RegisterOnLightWidget();
    void RegisterRect(NativeObject* view, const Core::C2DRectangle& rect);
    void UnregisterRect();

    Core::TIConstValue<const char*>* m_text;
    Graphics::IFont* m_font;
    IWidget* m_hostWidget = nullptr;
    ILightWidget* m_hostLightWidget = nullptr;
    Core::TCommand<CTooltipBase> m_textListener;
    Core::TCommand<CTooltipBase> m_sizeListener;
    Core::TCommand<CTooltipBase> m_moveListener;
    Core::TCommand<CTooltipBase> m_hostDeletedListener;
    // The host's deleted event while the tooltip listens to it; null when the host has none.
    Core::IEventProvider* m_hostDeleted = nullptr;
    // The light host's moved event while the tooltip listens to it.
    Core::IEventProvider* m_hostMoved = nullptr;
    int m_tag = -1;
    // The view the tag is registered on, retained until the tag is removed from it: the host may
    // lose the view, or go, first.
    NativeObject* m_tagView = nullptr;
    NativeObject* m_owner;
    bool m_balloon;
};
} // namespace Orvak::GUI::Widgets

// The elements handler's tooltips: a fixed text, a string or a parameter's value shown over the widget
// whose element encloses the tooltip's.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamTooltip.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysStringTooltip.h"
#include "Orvak/GUI/Widgets/CTooltip.h"
#include "Orvak/Graphics/CDrawSurface.h"
#include "Orvak/Graphics/CFont.h"
#include "Orvak/Graphics/CFontManager.h"
#include "Orvak/Graphics/CTextFormat.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"

#include <cstring>
#include <memory>

namespace Orvak::SkinEngine
{
namespace
{
using Containers::CNamedAttributes;

// A colour the skin gives: a text with a '#'; any other leaves the tooltip's own.
bool ReadTooltipColor(const Containers::IConstNamedAttributes& attributes, const char* name,
                      Graphics::CRGBColor& color)
{
    const char* text = attributes.GetValue(name);
    if (text == nullptr || std::strchr(text, '#') == nullptr)
        return false;
    const CNamedAttributes::SColor read = CNamedAttributes::GetColorValue(attributes, name, {});
    color = {read.red, read.green, read.blue};
    return true;
}

bool IsBalloon(const Containers::IConstNamedAttributes& attributes)
{
    return CNamedAttributes::ValueEquals(attributes, "tip_style", "balloon");
}
} // namespace

void CSkinUIElementsHandler::ReadTooltipAttributes(GUI::Widgets::CTooltipBase& tooltip, const Attributes& attributes)
{
    // Tooltips keep out of the style state: their colours and font are their own.
    Graphics::CRGBColor color;
    if (ReadTooltipColor(attributes, "background_color", color))
        tooltip.SetBackgroundColor(color);
    if (ReadTooltipColor(attributes, "text_color", color))
        tooltip.SetTextColor(color);
    tooltip.SetDelay(ReadInteger(attributes, "delay_ms", -1));
    tooltip.SetShowTime(ReadInteger(attributes, "show_time_ms", -1));
    tooltip.SetShowOnClick(CNamedAttributes::ValueEquals(attributes, "show_on_click", "true"));
    // Every tooltip starts from the one shared font, which never changes.
    if (m_tooltipFont == nullptr)
        m_tooltipFont = std::make_unique<Graphics::CFont>(Graphics::NativeFont{});
    Graphics::CSharedFont font(&Graphics::CFontManager::GetInstance(), *m_tooltipFont);
    ReadFontAttributes(font, attributes);
    tooltip.SetFont(font);
}

bool CSkinUIElementsHandler::OnTooltipOpen(const Attributes& attributes)
{
    const bool balloon = IsBalloon(attributes);
    GUI::Widgets::CTooltipBase* tooltip = nullptr;
    if (attributes.GetValue("string_id") != nullptr)
    {
        auto* stringTooltip =
            new DataModel::GUIWidgets::CGUISysStringTooltip(*m_skinData.GetModel().GetNotFoundString(), balloon);
        ConnectConstStringById(stringTooltip->GetViewer(), attributes);
        tooltip = stringTooltip;
    }
    else
    {
        auto* textTooltip = new GUI::Widgets::CTooltip(balloon);
        const char* text = attributes.GetValue("text");
        textTooltip->SetText(text != nullptr ? text : "");
        tooltip = textTooltip;
        // Laid out whole, as one line of text is.
        if (Graphics::CDrawSurface::CutsText(text, Graphics::CTextFormat(), 0))
            ReportTextCut();
    }
    m_skinData.AddWidget(tooltip);
    CountWidget();
    ReadTooltipAttributes(*tooltip, attributes);
    QueueOpenWindow(*tooltip);
    return true;
}

bool CSkinUIElementsHandler::OnParamTooltipOpen(const Attributes& attributes)
{
    auto* tooltip = new DataModel::GUIWidgets::CGUISysParamTooltip(*m_skinData.GetModel().GetNotFoundParam(),
                                                                   IsBalloon(attributes));
    ConnectConstParamById(tooltip->GetViewer(), attributes);
    m_skinData.AddWidget(tooltip);
    CountWidget();
    ReadTooltipAttributes(*tooltip, attributes);
    const bool result = m_modelFactory.ReadValueTextAttributes(tooltip->GetViewer().GetFormatter(), attributes);
    QueueOpenWindow(*tooltip);
    return result;
}
} // namespace Orvak::SkinEngine

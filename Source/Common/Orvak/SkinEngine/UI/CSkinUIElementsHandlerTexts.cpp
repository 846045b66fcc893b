// The elements handler's texts: fixed texts, string objects shown or edited, and parameter values shown
// as text or changed by dragging over it. All take the style's font and colour and are sized to their
// text unless the skin gives a size.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/DataModel/GUIWidgets/CGUIParamTextControl.h"
#include "Orvak/DataModel/GUIWidgets/CGUIParamTextWidget.h"
#include "Orvak/DataModel/GUIWidgets/CGUIStringEditableViewer.h"
#include "Orvak/DataModel/GUIWidgets/CGUIStringViewer.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"
#include "Orvak/GUI/LightWidgets/CTextLightWidget.h"
#include "Orvak/Graphics/CTextDrawer.h"
#include "Orvak/Graphics/TextLayout.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Orvak/SkinEngine/UI/SkinUIAttributeReading.h"
#include "Platform/Graphics/TextLine.h"

#include <algorithm>
#include <string>

namespace Orvak::SkinEngine
{
namespace
{
using Containers::CNamedAttributes;
using Containers::IConstNamedAttributes;
using Graphics::CTextFormat;
using namespace DataModel::GUIWidgets;

constexpr int kFromText = -1;
constexpr int kNoDragPixelRange = -1;

// The alignment of a "text_h_align" or "text_v_align": only the exact words move it off the centre.
int32_t ReadAlignment(const IConstNamedAttributes& attributes, const char* name, const char* before,
                      const char* after)
{
    if (CNamedAttributes::ValueEquals(attributes, name, before))
        return CTextFormat::kAlignLeft;
    if (CNamedAttributes::ValueEquals(attributes, name, after))
        return CTextFormat::kAlignRight;
    return CTextFormat::kAlignCenter;
}

Graphics::CRGBColor ToRGB(const CNamedAttributes::SColor& color)
{
    return {color.red, color.green, color.blue};
}

CNamedAttributes::SColor FromRGB(const Graphics::CRGBColor& color)
{
    CNamedAttributes::SColor result;
    result.red = color.red;
    result.green = color.green;
    result.blue = color.blue;
    return result;
}

// What a text element asked of its size: "width" and "height" in pixels, -1 (or absent) for the text's.
struct STextSize
{
    int width;
    int height;
    Core::C2DSize requested;
};

// The drawer follows its text along the sides the skin left open; a text without a width never wraps.
// The size asked for is the skin's, else the text's as measured now.
STextSize SizeTextDrawer(CSkinUIElementsHandler& handler, Graphics::CTextDrawer& drawer,
                         const IConstNamedAttributes& attributes)
{
    STextSize size{handler.ReadInteger(attributes, "width", kFromText),
                   handler.ReadInteger(attributes, "height", kFromText), {}};
    if (size.width == kFromText)
    {
        CTextFormat format = drawer.GetTextFormat();
        format.flags &= ~CTextFormat::kWordBreak;
        drawer.SetTextFormat(format);
    }
    drawer.SetAutoSize(size.width == kFromText, size.height == kFromText);
    // A limit of 0 is none; a width below 0 leaves no room to wrap in, so it measures as none too.
    const Core::C2DSize measured = drawer.GetTextSize(size.width == kFromText ? 0 : std::max(size.width, 0), nullptr);
    size.requested = Core::C2DSize(size.width == kFromText ? measured.width : size.width,
                                   size.height == kFromText ? measured.height : size.height);
    // A given width is where the text breaks from now on, and what a growing height is measured at.
    drawer.SetSize(Core::C2DSize(std::max(size.requested.width, 0), std::max(size.requested.height, 0)));
    return size;
}
} // namespace

void CSkinUIElementsHandler::RegisterTextElements()
{
    using Open = Core::TArgReturnCommand<CSkinUIElementsHandler, bool, const Attributes&>;
    RegisterElementOpen("TEXT", new Open(this, &CSkinUIElementsHandler::OnTextOpen));
    RegisterElementOpen("TEXT_FIELD", new Open(this, &CSkinUIElementsHandler::OnTextFieldOpen));
    RegisterElementOpen("PARAM_TEXT", new Open(this, &CSkinUIElementsHandler::OnParamTextOpen));
    RegisterElementOpen("PARAM_TEXT_CONTROL", new Open(this, &CSkinUIElementsHandler::OnParamTextControlOpen));
}

bool CSkinUIElementsHandler::ApplyTextAttributes(Graphics::CTextDrawer& drawer, const Attributes& attributes)
{
    drawer.SetFont(GetCurrentFont());
    const uint32_t color = GetCurrentTextColor();
    drawer.SetTextColor(Graphics::CRGBColor(static_cast<uint8_t>(color & 0xFF), static_cast<uint8_t>(color >> 8 & 0xFF),
                                            static_cast<uint8_t>(color >> 16 & 0xFF)));
    drawer.SetTransparent(true);
    CTextFormat format;
    if (CNamedAttributes::ValueEquals(attributes, "multiline", "true"))
        format.flags &= ~CTextFormat::kSingleLine;
    if (CNamedAttributes::ValueEquals(attributes, "word_break", "true"))
        format.flags |= CTextFormat::kWordBreak;
    format.horizontalAlignment = ReadAlignment(attributes, "text_h_align", "left", "right");
    format.verticalAlignment = ReadAlignment(attributes, "text_v_align", "top", "bottom");
    drawer.SetTextFormat(format);
    return true;
}

bool CSkinUIElementsHandler::OnTextOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    GUI::CLightWidget* widget = nullptr;
    Graphics::CTextDrawer* drawer = nullptr;
    if (attributes.GetValue("string_id") != nullptr)
    {
        auto* viewer = new CGUIStringViewer(*m_skinData.GetModel().GetNotFoundString(), true);
        ConnectConstStringById(viewer->GetViewer(), attributes);
        widget = viewer;
        drawer = &viewer->GetTextDrawer();
    }
    else
    {
        auto* text = new GUI::LightWidgets::CTextLightWidget(true);
        const char* value = attributes.GetValue("value");
        text->GetText().SetValue(value != nullptr ? value : "");
        widget = text;
        drawer = &text->GetTextDrawer();
    }
    const bool result = ApplyTextAttributes(*drawer, attributes);
    const STextSize size = SizeTextDrawer(*this, *drawer, attributes);
    // A text of the model's changes at run time: cut where it is drawn, without a word.
    if (attributes.GetValue("string_id") == nullptr)
    {
        if (drawer->IsTextCut())
            ReportTextCut();
        if (drawer->LeavesLinesOut())
            ReportTextLinesLeftOut();
    }
    return OpenLightWidget(widget, attributes, false, size.requested, false, false, true) && result;
}

void CSkinUIElementsHandler::ReportTextCut()
{
    if (m_log == nullptr)
        return;
    const std::string message =
        std::string(m_parser->GetCurrentElementName()) + ": the text is cut to what one line of text lays out: " +
        std::to_string(Platform::Graphics::kMaxTextLineBytes) + " bytes, " +
        std::to_string(Platform::Graphics::kMaxTextLineRuns) + " runs of one script or direction, " +
        std::to_string(Platform::Graphics::kMaxMarksInARow) + " marks in a row.";
    m_log->Log(Core::IMessageLog::kWarning, message.c_str(), 0);
}

void CSkinUIElementsHandler::ReportTextLinesLeftOut()
{
    if (m_log == nullptr)
        return;
    const std::string message = std::string(m_parser->GetCurrentElementName()) +
                                ": the text is cut to its first lines: an editor shows at most " +
                                std::to_string(Graphics::kMaxTextLinesExtent) + " pixels of them.";
    m_log->Log(Core::IMessageLog::kWarning, message.c_str(), 0);
}

bool CSkinUIElementsHandler::OnTextFieldOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* field = new CGUIStringEditableViewer(*m_skinData.GetModel().GetNotFoundString(), true);
    ConnectStringById(field->GetControl(), attributes);
    const bool result = ApplyTextAttributes(field->GetTextDrawer(), attributes);
    const STextSize size = SizeTextDrawer(*this, field->GetTextDrawer(), attributes);
    const bool opened = OpenLightWidget(field, attributes, true, size.requested, false, false, true);
    // An edit made in the field counts for the skin's undo steps.
    m_skinData.AddCapture(&field->GetControl());
    return opened && result;
}

bool CSkinUIElementsHandler::OnParamTextOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* text = new CGUIParamTextWidget(*m_skinData.GetModel().GetNotFoundParam());
    ConnectConstParamById(text->GetViewer(), attributes);
    bool result = ApplyTextAttributes(text->GetTextDrawer(), attributes);
    result = m_modelFactory.ReadValueTextAttributes(text->GetViewer().GetFormatter(), attributes) && result;
    const STextSize size = SizeTextDrawer(*this, text->GetTextDrawer(), attributes);
    // Without a width the cell keeps following the value's text.
    return OpenLightWidget(text, attributes, false, size.requested, false, false, size.width != kFromText) && result;
}

bool CSkinUIElementsHandler::OnParamTextControlOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* control = new CGUIParamTextControl(*m_skinData.GetModel().GetNotFoundParam(), true);
    ConnectParamById(control->GetControl(), attributes);
    ConnectConstParamById(control->GetViewer(), attributes);
    CTextControlGraphics& graphics = control->GetTextGraphics();
    Graphics::CTextDrawer& drawer = graphics.GetTextDrawer();
    bool result = ApplyTextAttributes(drawer, attributes);
    result = m_modelFactory.ReadValueTextAttributes(control->GetViewer().GetFormatter(), attributes) && result;
    const STextSize size = SizeTextDrawer(*this, drawer, attributes);

    // Each state's colour defaults to the one it stands closest to: hover to normal, focus to hover,
    // pushed to focus.
    const CNamedAttributes::SColor normal = FromRGB(drawer.GetTextColor());
    const CNamedAttributes::SColor disabled = CNamedAttributes::GetColorValue(attributes, "text_color_disabled", normal);
    const CNamedAttributes::SColor hover = CNamedAttributes::GetColorValue(attributes, "text_color_hover", normal);
    const CNamedAttributes::SColor focus = CNamedAttributes::GetColorValue(attributes, "text_color_focus", hover);
    const CNamedAttributes::SColor pushed = CNamedAttributes::GetColorValue(attributes, "text_color_pushed", focus);
    graphics.SetStateColor(PushableWidget::eNormal, ToRGB(normal));
    graphics.SetStateColor(PushableWidget::eDisabled, ToRGB(disabled));
    graphics.SetStateColor(PushableWidget::eMouseOver, ToRGB(hover));
    graphics.SetStateColor(PushableWidget::eFocused, ToRGB(focus));
    graphics.SetStateColor(PushableWidget::ePushed, ToRGB(pushed));

    const int pixelRange = ReadPixelRange(attributes, "pixel_range", kNoDragPixelRange);
    if (pixelRange != kNoDragPixelRange)
        control->SetPixelRange(pixelRange);
    control->SetHorizontal(CNamedAttributes::ValueEquals(attributes, "orientation", "horizontal"));
    result = ReadParamControlAttributes(control->GetControl(), attributes, nullptr) && result;
    return OpenLightWidget(control, attributes, true, size.requested, false, false, size.width != kFromText) &&
           result;
}
} // namespace Orvak::SkinEngine

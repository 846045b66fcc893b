// The elements handler's native edit boxes: a string, or a parameter's value as text, typed in.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysStringEditBox.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"

#include <algorithm>
#include <cstring>

namespace Orvak::SkinEngine
{
namespace
{
using Containers::CNamedAttributes;

// Opens native text boxes, one bound to a string and one to a parameter's value. Both handlers
// push the style state, build the box on the model's not-found object and connect it. They then
// share ReadEditBoxAttributes for colours, font, behaviour and placement, and finally register the
// box's control with the skin data as a capture. The defaults below give a box of 100 by 20 when
// the skin names no size.
constexpr int kDefaultWidth = 100;
constexpr int kDefaultHeight = 20;

// A colour the skin gives: a text with a '#'; any other leaves the widget's own.
bool ReadGivenColor(const Containers::IConstNamedAttributes& attributes, const char* name, Graphics::CRGBColor& color)
{
    const char* text = attributes.GetValue(name);
    // The null test must come first, as strchr cannot take a null pointer. On false, the caller's
    // colour is left untouched.
    if (text == nullptr || std::strchr(text, '#') == nullptr)
        return false;
    const CNamedAttributes::SColor read = CNamedAttributes::GetColorValue(attributes, name, {});
    color = {read.red, read.green, read.blue};
    return true;
}
} // namespace

// Applies everything the two kinds of box have in common. It reads the current text colour and
// font, so the style state must have been pushed.
bool CSkinUIElementsHandler::ReadEditBoxAttributes(GUI::Widgets::CTextEditBoxBase& box, const Attributes& attributes)
{
    const uint32_t text = GetCurrentTextColor();
    box.SetTextColor({static_cast<uint8_t>(text & 0xFF), static_cast<uint8_t>(text >> 8 & 0xFF),
                      static_cast<uint8_t>(text >> 16 & 0xFF)});
    // The box's own colours stay unless the skin gives one; "background_color" alone serves both states.
    Graphics::CRGBColor color;
    if (ReadGivenColor(attributes, "background_color", color))
    {
        box.SetBackgroundColor(color);
        box.SetEditBackgroundColor(color);
    }
    // Must follow the block above, which sets the editing background too; the other way round,
    // "background_color" would overwrite this more specific colour.
    if (ReadGivenColor(attributes, "background_edit_color", color))
        box.SetEditBackgroundColor(color);
    // Edges are shown unless switched off, while reporting on every keystroke below is off unless
    // switched on.
    box.SetBordered(!CNamedAttributes::ValueEquals(attributes, "show_edges", "false"));
    box.SetFont(GetCurrentFont());
    box.SetReportEveryChange(CNamedAttributes::ValueEquals(attributes, "change_on_type", "true"));
    // Kept in its own variable so that the box is placed even when reading fails.
    const bool read = ReadWidgetAttributes(box, attributes);
    // No native view takes a negative side.
    const Core::C2DSize size(std::max(ReadInteger(attributes, "width", kDefaultWidth), 0),
                             std::max(ReadInteger(attributes, "height", kDefaultHeight), 0));
    const bool placed = PlaceSystemWidget(box, attributes, size, false, false, true);
    return read && placed;
}

// A string is edited as it is, so unlike the parameter box this one reads no value text
// attributes.
bool CSkinUIElementsHandler::OnTextEditBoxOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* box = new DataModel::GUIWidgets::CGUISysStringEditBox(*m_skinData.GetModel().GetNotFoundString());
    ConnectStringById(box->GetControl(), attributes);
    const bool result = ReadEditBoxAttributes(*box, attributes);
    // Done whatever the result, and after the setup. The control is part of the box, so the
    // registered pointer is only good while the box lives.
    m_skinData.AddCapture(&box->GetControl());
    return result;
}

bool CSkinUIElementsHandler::OnParamTextEditBoxOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* box = new DataModel::GUIWidgets::CGUISysParamTextEditBox(*m_skinData.GetModel().GetNotFoundParam());
    ConnectParamById(box->GetControl(), attributes);
    // Sets how the parameter's value is written as text, before the shared attributes are applied.
    bool result = m_modelFactory.ReadValueTextAttributes(box->GetControl().GetFormatter(), attributes);
    result = ReadEditBoxAttributes(*box, attributes) && result;
    m_skinData.AddCapture(&box->GetControl());
    return result;
}
} // namespace Orvak::SkinEngine

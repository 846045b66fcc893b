// The elements handler's buttons: stepping buttons, momentary switches, menu buttons and action buttons,
// each drawn from state images or left invisible over other graphics.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/GUIWidgets/CGUIImageActionButton.h"
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamButton.h"
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamDropDownList.h"
#include "Orvak/DataModel/GUIWidgets/CGUIImageParamToggleSwitch.h"
#include "Orvak/DataModel/GUIWidgets/CGUIInvisibleActionButton.h"
#include "Orvak/DataModel/GUIWidgets/CGUIInvisibleParamButton.h"
#include "Orvak/DataModel/GUIWidgets/CGUIInvisibleParamDropDownList.h"
#include "Orvak/DataModel/GUIWidgets/CGUIInvisibleParamToggleSwitch.h"
#include "Orvak/GUI/ILightWidget.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"

#include <algorithm>

namespace Orvak::SkinEngine
{
namespace
{
using Containers::CNamedAttributes;
using namespace DataModel::GUIWidgets;

// Opens a skin's button elements. Every open handler pushes the style state, builds its widget on
// the model's not-found parameter or action, then connects it from the attributes before handing
// it to OpenLightWidget. Image forms load their pictures first because the widget's size comes
// from them, while invisible forms go through OpenInvisible, which reads "width" and "height"
// instead. Results are gathered so that a failed step makes the handler return false without
// stopping the steps after it. The constant below, -1, marks a side that the layout chooses.
constexpr int kAutomaticSize = -1;

// Looping is the default: only a "loop" equal to "false" turns it off, so any other text keeps it
// on.
bool IsLooping(const Containers::IConstNamedAttributes& attributes)
{
    return !CNamedAttributes::ValueEquals(attributes, "loop", "false");
}

// An invisible element opens at the size of "width" and "height"; each of them left out, or -1, is
// the layout's to choose.
bool OpenInvisible(CSkinUIElementsHandler& handler, GUI::CLightWidget* widget,
                   const Containers::IConstNamedAttributes& attributes)
{
    // The raw value is kept until the call below, because -1 must still be told apart from other
    // negative sizes when the automatic flags are worked out.
    const int width = handler.ReadInteger(attributes, "width", kAutomaticSize);
    const int height = handler.ReadInteger(attributes, "height", kAutomaticSize);
    // With "height" 30 and no "width", the size is {0, 30} and only the width is automatic. A
    // width of -5 also becomes 0 but counts as given, so the layout does not choose it.
    return handler.OpenLightWidget(widget, attributes, true, {std::max(width, 0), std::max(height, 0)},
                                   width == kAutomaticSize, height == kAutomaticSize, true);
}
} // namespace

// Ties element names to their open handlers from one table. It covers the parameter knobs, sliders
// and meters as well as the buttons, so a new element of this kind needs a row here to be opened.
void CSkinUIElementsHandler::RegisterParamControlElements()
{
    using Open = bool (CSkinUIElementsHandler::*)(const Attributes&);
    // A row pairs an element's name with a pointer to a member function, which holds no object;
    // the handler itself is supplied in the loop below.
    struct SOpen
    {
        const char* element;
        Open open;
    };
    // The table is static and shared by all handlers, which works because its rows hold only
    // string literals and member pointers, nothing that belongs to one instance.
    static const SOpen opens[] = {
        {"IMAGE_PARAM_KNOB", &CSkinUIElementsHandler::OnImageParamKnobOpen},
        {"IMAGE_PARAM_SLIDER", &CSkinUIElementsHandler::OnImageParamSliderOpen},
        {"IMAGE_PARAM_METER", &CSkinUIElementsHandler::OnImageParamMeterOpen},
        {"IMAGE_PARAM_LINEAR_METER", &CSkinUIElementsHandler::OnImageParamLinearMeterOpen},
        {"IMAGE_PARAM_BUTTON", &CSkinUIElementsHandler::OnImageParamButtonOpen},
        {"INVISIBLE_PARAM_BUTTON", &CSkinUIElementsHandler::OnInvisibleParamButtonOpen},
        {"IMAGE_PARAM_TOGGLE_SWITCH", &CSkinUIElementsHandler::OnImageParamToggleSwitchOpen},
        {"INVISIBLE_PARAM_TOGGLE_SWITCH", &CSkinUIElementsHandler::OnInvisibleParamToggleSwitchOpen},
        {"IMAGE_PARAM_MENU_BUTTON", &CSkinUIElementsHandler::OnImageParamMenuButtonOpen},
        {"INVISIBLE_PARAM_MENU_BUTTON", &CSkinUIElementsHandler::OnInvisibleParamMenuButtonOpen},
        {"IMAGE_ACTION_BUTTON", &CSkinUIElementsHandler::OnImageActionButtonOpen},
        {"INVISIBLE_ACTION_BUTTON", &CSkinUIElementsHandler::OnInvisibleActionButtonOpen},
    };
    // Each command binds this handler to the row's member, so it must not be run after the handler
    // is gone. The command is allocated here and passed to RegisterElementOpen; nothing here
    // deletes it.
    for (const SOpen& entry : opens)
        RegisterElementOpen(entry.element,
                            new Core::TArgReturnCommand<CSkinUIElementsHandler, bool, const Attributes&>(this, entry.open));
}

// Opens a stepping button drawn from a film strip. The frame count and orientation are set on the
// graphics before the strip is loaded, and the size is taken only after that.
bool CSkinUIElementsHandler::OnImageParamButtonOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    // The constructor takes a reference, so the button starts on the not-found parameter and has a
    // parameter even before the connection below.
    auto* button = new CGUIImageParamButton(*m_skinData.GetModel().GetNotFoundParam());
    ConnectParamById(button->GetControl(), attributes);
    CParamKnobGraphics& graphics = button->GetButtonGraphics();
    // One frame per position, as many positions as frames unless "positions_count" says otherwise.
    ReadImagesCount(graphics, attributes);
    // Only "horizontal" changes the orientation, to 0; any other value leaves the one the graphics
    // were built with.
    if (CNamedAttributes::ValueEquals(attributes, "image_orientation", "horizontal"))
        graphics.SetImageOrientation(0);
    button->SetLoop(IsLooping(attributes));
    bool result = ReadParamControlAttributes(button->GetControl(), attributes, nullptr);
    // The strip is loaded for kStateCount states, the same pushable state that ExposePushedState
    // publishes below.
    LoadFilmStripImages(graphics, attributes, PushableWidget::kStateCount);
    // Must follow the loading and precede GetSize below, which gives the widget its size.
    graphics.UpdateSize();
    // The call stands to the left of the && so that it runs even when reading the attributes has
    // already failed. The other handlers keep the same order.
    result = ExposePushedState(button->GetState(), attributes) && result;
    // Both automatic flags are false: an image button keeps the size of its picture, and "width"
    // and "height" are not read here.
    return OpenLightWidget(button, attributes, true, graphics.GetSize(), false, false, true) && result;
}

// Same stepping behaviour as the image button, but with no graphics to load and no pushed state to
// expose.
bool CSkinUIElementsHandler::OnInvisibleParamButtonOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* button = new CGUIInvisibleParamButton(*m_skinData.GetModel().GetNotFoundParam());
    ConnectParamById(button->GetControl(), attributes);
    button->SetLoop(IsLooping(attributes));
    const bool result = ReadParamControlAttributes(button->GetControl(), attributes, nullptr);
    // The button is opened even if its control attributes failed to read; the failure only shows
    // in the return value.
    return OpenInvisible(*this, button, attributes) && result;
}

// Opens a momentary switch with a picture per state. Its size is that of the image graphics once
// the state images are loaded.
bool CSkinUIElementsHandler::OnImageParamToggleSwitchOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* toggle = new CGUIImageParamToggleSwitch(*m_skinData.GetModel().GetNotFoundParam());
    bool result = ReadParamControlAttributes(toggle->GetControl(), attributes, nullptr);
    ConnectParamById(toggle->GetControl(), attributes);
    // LoadStateImages also fits the graphics to the images, so it has to run before GetSize is
    // read for the opening.
    result = LoadStateImages(toggle->GetImageGraphics(), attributes) && result;
    result = ExposePushedState(toggle->GetState(), attributes) && result;
    return OpenLightWidget(toggle, attributes, true, toggle->GetImageGraphics().GetSize(), false, false, true) &&
           result;
}

// The switch without pictures: only the control attributes and the binding are read before
// OpenInvisible sizes it.
bool CSkinUIElementsHandler::OnInvisibleParamToggleSwitchOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* toggle = new CGUIInvisibleParamToggleSwitch(*m_skinData.GetModel().GetNotFoundParam());
    const bool result = ReadParamControlAttributes(toggle->GetControl(), attributes, nullptr);
    ConnectParamById(toggle->GetControl(), attributes);
    return OpenInvisible(*this, toggle, attributes) && result;
}

// Opens a button that drops down a list of a parameter's values, with state images for the button
// itself.
bool CSkinUIElementsHandler::OnImageParamMenuButtonOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* menu = new CGUIImageParamDropDownList(*m_skinData.GetModel().GetNotFoundParam());
    bool result = ReadParamControlAttributes(menu->GetControl(), attributes, nullptr);
    // The value text attributes go to the formatter of the menu's text viewer, so they set how
    // values read in the list, not how the button looks.
    result = m_modelFactory.ReadValueTextAttributes(menu->GetMenuAction().GetTextViewer().GetFormatter(), attributes) &&
             result;
    ConnectParamById(menu->GetControl(), attributes);
    result = LoadStateImages(menu->GetImageGraphics(), attributes) && result;
    result = ExposePushedState(menu->GetState(), attributes) && result;
    return OpenLightWidget(menu, attributes, true, menu->GetImageGraphics().GetSize(), false, false, true) && result;
}

// Reads the same control and value text attributes as the image menu button, then takes its size
// from "width" and "height".
bool CSkinUIElementsHandler::OnInvisibleParamMenuButtonOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* menu = new CGUIInvisibleParamDropDownList(*m_skinData.GetModel().GetNotFoundParam());
    bool result = ReadParamControlAttributes(menu->GetControl(), attributes, nullptr);
    result = m_modelFactory.ReadValueTextAttributes(menu->GetMenuAction().GetTextViewer().GetFormatter(), attributes) &&
             result;
    ConnectParamById(menu->GetControl(), attributes);
    return OpenInvisible(*this, menu, attributes) && result;
}

// An action button triggers an action rather than holding a parameter, so no control attributes
// are read and the result starts with the image loading.
bool CSkinUIElementsHandler::OnImageActionButtonOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* button = new CGUIImageActionButton(*m_skinData.GetModel().GetNotFoundAction());
    // The button itself is passed to be connected, where the parameter buttons pass their control.
    ConnectActionById(*button, attributes);
    bool result = LoadStateImages(button->GetImageGraphics(), attributes);
    result = ExposePushedState(button->GetState(), attributes) && result;
    return OpenLightWidget(button, attributes, true, button->GetImageGraphics().GetSize(), false, false, true) &&
           result;
}

// The shortest of the handlers: nothing is read before the opening that could fail, so the result
// is that of OpenInvisible alone.
bool CSkinUIElementsHandler::OnInvisibleActionButtonOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    auto* button = new CGUIInvisibleActionButton(*m_skinData.GetModel().GetNotFoundAction());
    ConnectActionById(*button, attributes);
    return OpenInvisible(*this, button, attributes);
}
} // namespace Orvak::SkinEngine

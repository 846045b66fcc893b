/*
 * Gives controls, cells and buttons their behaviour as plain functions that are bound to selectors
 * at the end. Each class level has its own state struct, so a button carries both an SControl and
 * an SButton. A click goes from mouseDown: or the space key to performClick:, which toggles the
 * button if its type keeps a state, and then through the application's sendAction:to:from: to the
 * target. Changes of value, title, state or enabling ask for a redraw, and drawRect: later paints
 * from the stored state.
 */
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/ControlLook.h"
#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/Context.h"
#include "Platform/Runtime/Autorelease.h"

#include <string>
#include <utility>

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;
using namespace Detail;

// These have to be spelled as registration names the variables, an underscore before the class
// name, or the state lookups would not find them.
constexpr const char* kControlIvar = "_NSControl";
constexpr const char* kCellIvar = "_NSCell";
constexpr const char* kButtonIvar = "_NSButton";

// The font, cell and object value are owned and are released in ControlDealloc; another owned
// field would need its release there too.
struct SControl
{
    bool enabled = true;
    // Not retained, as targets are not.
    Object* target = nullptr;
    // Empty until set; ControlPerformClick sends nothing while it is empty.
    Selector action;
    Object* font = nullptr;
    Object* cell = nullptr;
    // Holds a string or a number; ControlStringValue turns either into text.
    Object* objectValue = nullptr;
};

struct SCell
{
    // The control the cell serves; not retained (the control owns the cell).
    Object* control = nullptr;
    bool scrollable = false;
};

// The title is owned and stays null until one is set.
struct SButton
{
    unsigned type = NSMomentaryLightButton;
    unsigned bezel = NSRoundedBezelStyle;
    bool allowsMixedState = false;
    int state = NSOffState;
    Object* title = nullptr;
};

Selector C(const char* name)
{
    return Selector::Register(name);
}

// The class is checked before the state is read, since only controls carry this variable. Other
// objects give null, which is why the callers test the result.
SControl* ControlOf(Object* control)
{
    return Runtime::IsKindOfClass(control, Runtime::LookupClass("NSControl"))
               ? Foundation::StateOf<SControl>(control, kControlIvar)
               : nullptr;
}

SButton* ButtonOf(Object* button)
{
    return Runtime::IsKindOfClass(button, Runtime::LookupClass("NSButton"))
               ? Foundation::StateOf<SButton>(button, kButtonIvar)
               : nullptr;
}

SCell* CellOf(Object* cell)
{
    return Runtime::IsKindOfClass(cell, Runtime::LookupClass("NSCell")) ? Foundation::StateOf<SCell>(cell, kCellIvar)
                                                                        : nullptr;
}

// ---- NSControl --------------------------------------------------------------------------------

void ControlSetEnabled(Object* self, Selector, bool enabled)
{
    SControl* control = ControlOf(self);
    // Setting the value it already has asks for no redraw.
    if (control == nullptr || control->enabled == enabled)
        return;
    control->enabled = enabled;
    Runtime::Send<void>(self, C("setNeedsDisplay:"), static_cast<signed char>(YES));
}

signed char ControlIsEnabled(Object* self, Selector)
{
    const SControl* control = ControlOf(self);
    return control != nullptr && control->enabled ? YES : NO;
}

void ControlSetTarget(Object* self, Selector, Object* target)
{
    if (SControl* control = ControlOf(self))
        control->target = target;
}

Object* ControlTarget(Object* self, Selector)
{
    const SControl* control = ControlOf(self);
    return control != nullptr ? control->target : nullptr;
}

void ControlSetAction(Object* self, Selector, Selector action)
{
    if (SControl* control = ControlOf(self))
        control->action = action;
}

Selector ControlAction(Object* self, Selector)
{
    const SControl* control = ControlOf(self);
    return control != nullptr ? control->action : Selector();
}

void ControlSetFont(Object* self, Selector, Object* font)
{
    if (SControl* control = ControlOf(self))
        Foundation::ReplaceRetained(control->font, font);
}

Object* ControlFont(Object* self, Selector)
{
    const SControl* control = ControlOf(self);
    return control != nullptr ? control->font : nullptr;
}

// Makes the cell on first request and keeps it, so later calls answer the same object. The control
// holds the only reference made here, and the caller gets a borrowed pointer.
Object* ControlCell(Object* self, Selector)
{
    SControl* control = ControlOf(self);
    if (control == nullptr)
        return nullptr;
    if (control->cell == nullptr)
    {
        // The most derived class is tested first: a pop-up button is also a button, so asking for
        // NSButton first would give it an NSButtonCell.
        const char* cellClass = Runtime::IsKindOfClass(self, Runtime::LookupClass("NSPopUpButton")) ? "NSPopUpButtonCell"
                                : Runtime::IsKindOfClass(self, Runtime::LookupClass("NSButton")) ? "NSButtonCell"
                                                                                                 : "NSActionCell";
        control->cell = Runtime::CreateInstance(Runtime::LookupClass(cellClass));
        // Without this link the cell's performClick: would have no control to pass the click to.
        if (SCell* cell = CellOf(control->cell))
            cell->control = self;
    }
    return control->cell;
}

// Keeps a reference to the value as given, not a copy. The redraw is requested even when the same
// value is set again.
void ControlSetObjectValue(Object* self, Selector, Object* value)
{
    if (SControl* control = ControlOf(self))
        Foundation::ReplaceRetained(control->objectValue, value);
    Runtime::Send<void>(self, C("setNeedsDisplay:"), static_cast<signed char>(YES));
}

Object* ControlStringValue(Object* self, Selector)
{
    const SControl* control = ControlOf(self);
    if (control == nullptr || control->objectValue == nullptr)
        return Runtime::Autorelease(Foundation::MakeString(""));
    // A null text marks a value that is not a string: a stored number 42 gets past this test and
    // reads as "42" below.
    if (const char* text = Foundation::StringUTF8(control->objectValue))
        return Runtime::Autorelease(Foundation::MakeString(text));
    // Numbers read as their decimal text.
    return Runtime::Autorelease(Foundation::MakeString(std::to_string(Foundation::NumberIntValue(control->objectValue)).c_str()));
}

// Stores a new string with the same characters, so the control does not share the caller's object;
// an argument without text becomes the empty string. The release gives up the local reference, as
// the control has taken its own.
void ControlSetStringValue(Object* self, Selector selector, Object* text)
{
    Object* copy = Foundation::MakeString(Foundation::StringUTF8(text) != nullptr ? Foundation::StringUTF8(text) : "");
    ControlSetObjectValue(self, selector, copy);
    Runtime::Release(copy);
}

// Does nothing for a disabled control or one without an action. The target is passed on even when
// it is null, which leaves the choice of a receiver to sendAction:to:from:.
void ControlPerformClick(Object* self, Selector, Object*)
{
    const SControl* control = ControlOf(self);
    if (control == nullptr || !control->enabled || !control->action)
        return;
    Runtime::Send<signed char>(SharedApplication(), C("sendAction:to:from:"), control->action, control->target, self);
}

// A disabled control refuses the keyboard focus.
signed char ControlAcceptsFirstResponder(Object* self, Selector)
{
    return ControlIsEnabled(self, Selector());
}

void ControlDealloc(Object* self, Selector)
{
    if (auto* control = static_cast<SControl*>(Runtime::GetIvar(self, kControlIvar)))
    {
        // Someone else may have retained the cell, so it can outlive the control. Clearing the
        // link turns a later performClick: on it into a no-op instead of a call on a freed object.
        if (SCell* cell = CellOf(control->cell))
            cell->control = nullptr;
        Runtime::Release(control->cell);
        Runtime::Release(control->font);
        Runtime::Release(control->objectValue);
    }
    // The state is deleted after the releases above, which read their pointers from it, and before
    // the superclass's dealloc ends the object.
    Foundation::DeleteState<SControl>(self, kControlIvar);
    Foundation::DeallocFromSuperclass(self, Runtime::LookupClass("NSControl"));
}

// ---- NSCell -----------------------------------------------------------------------------------

void CellPerformClick(Object* self, Selector selector, Object* sender)
{
    const SCell* cell = CellOf(self);
    // The click is sent as a message, so a button runs its own performClick: and toggles, just as
    // for a click with the mouse.
    if (cell != nullptr && cell->control != nullptr)
        Runtime::Send<void>(cell->control, selector, sender);
}

void CellSetScrollable(Object* self, Selector, signed char scrollable)
{
    if (SCell* cell = CellOf(self))
        cell->scrollable = scrollable != NO;
}

// The control pointer needs no release, because the cell never retained it.
void CellDealloc(Object* self, Selector)
{
    Foundation::DeleteState<SCell>(self, kCellIvar);
    Foundation::DeallocFromSuperclass(self, Runtime::LookupClass("NSCell"));
}

// ---- NSButton ---------------------------------------------------------------------------------

void ButtonSetButtonType(Object* self, Selector, unsigned type)
{
    if (SButton* button = ButtonOf(self))
        button->type = type;
}

void ButtonSetBezelStyle(Object* self, Selector, unsigned bezel)
{
    if (SButton* button = ButtonOf(self))
        button->bezel = bezel;
}

// Affects later setState: calls only; a button that is already mixed stays so until its state is
// next set.
void ButtonSetAllowsMixedState(Object* self, Selector, signed char allows)
{
    if (SButton* button = ButtonOf(self))
        button->allowsMixedState = allows != NO;
}

int ButtonState(Object* self, Selector)
{
    const SButton* button = ButtonOf(self);
    return button != nullptr ? button->state : NSOffState;
}

// A state of 5 is stored as on; -1 is stored as mixed when that is allowed and as on otherwise.
void ButtonSetState(Object* self, Selector, int state)
{
    SButton* button = ButtonOf(self);
    if (button == nullptr)
        return;
    // Mixed only where allowed; any other value than off means on.
    button->state = state == NSOffState ? NSOffState : (state == NSMixedState && button->allowsMixedState ? NSMixedState : NSOnState);
    Runtime::Send<void>(self, C("setNeedsDisplay:"), static_cast<signed char>(YES));
}

Object* ButtonTitle(Object* self, Selector)
{
    const SButton* button = ButtonOf(self);
    return button != nullptr ? button->title : nullptr;
}

void ButtonSetTitle(Object* self, Selector, Object* title)
{
    SButton* button = ButtonOf(self);
    if (button == nullptr)
        return;
    Foundation::ReplaceRetained(button->title, title);
    Runtime::Send<void>(self, C("setNeedsDisplay:"), static_cast<signed char>(YES));
}

// A button that keeps a state goes from on to off, and from off or mixed to on, so a click never
// leads to mixed. The type is tested first, so a momentary button keeps its state and just sends
// its action.
void ButtonPerformClick(Object* self, Selector selector, Object* sender)
{
    SButton* button = ButtonOf(self);
    if (button == nullptr || ControlIsEnabled(self, selector) == NO)
        return;
    // Toggles come first, so that the action reads the new state.
    if (button->type == NSPushOnPushOffButton || button->type == NSSwitchButton)
        ButtonSetState(self, selector, button->state == NSOnState ? NSOffState : NSOnState);
    // Called directly as the inherited behaviour. The toggle has happened by now, so a check box
    // without an action still changes when clicked.
    ControlPerformClick(self, selector, sender);
}

// Takes events in a loop of its own until the left button comes up, and clicks only if that
// happens inside the button. Dragging out before letting go therefore cancels the click.
void ButtonMouseDown(Object* self, Selector, Object*)
{
    if (ControlIsEnabled(self, Selector()) == NO)
        return;
    // The click is tracked here to its end: the drags and the up never reach anyone else.
    const unsigned long long mask = EventMaskOf(NSLeftMouseUp) | EventMaskOf(NSLeftMouseDragged);
    // Handlers that run during the loop, or the action itself, may drop the last other reference
    // to the button. This one keeps it alive until the final release, so each way out of the loop
    // has to reach that line.
    Runtime::Retain(self);
    for (;;)
    {
        Object* event = NextEvent(mask);
        // Drags are taken from the queue and dropped.
        if (Runtime::Send<unsigned>(event, C("type")) != NSLeftMouseUp)
            continue;
        const NSPoint base = Runtime::Send<NSPoint>(event, C("locationInWindow"));
        // The event gives a point in the window's coordinates, while the test needs the button's
        // own. For a button 80 wide and 20 high, a release at local (30, 10) clicks and one at
        // (90, 10) does not.
        const NSPoint local = FromBase(self, base);
        const SView* view = ViewOf(self);
        // The view state is read after the loop, so a button resized while the mouse was held is
        // tested with its new size. Sending performClick: as a message lets a subclass's version
        // run.
        if (view != nullptr && NSPointInRect(local, NSRect{{0.0f, 0.0f}, view->frame.size}))
            Runtime::Send<void>(self, C("performClick:"), self);
        break;
    }
    Runtime::Release(self);
}

// Space acts as a click. The text without modifiers is compared, so a held modifier does not
// matter, and other keys go on to the inherited keyDown:.
void ButtonKeyDown(Object* self, Selector selector, Object* event)
{
    if (Foundation::StringEquals(Runtime::Send<Object*>(event, C("charactersIgnoringModifiers")), " "))
    {
        Runtime::Send<void>(self, C("performClick:"), self);
        return;
    }
    Runtime::SendSuper<void>(self, Runtime::LookupClass("NSControl"), selector, event);
}

// A pop-up button shows its selected item's title; other buttons their own.
Object* ShownTitle(Object* self, const SButton* button)
{
    if (!Runtime::IsKindOfClass(self, Runtime::LookupClass("NSPopUpButton")))
        return button->title;
    const int selected = Runtime::Send<int>(self, C("indexOfSelectedItem"));
    // The range is tested before the item is fetched: a pop-up with no items or no selection shows
    // the button's own title.
    if (selected < 0 || selected >= Runtime::Send<int>(self, C("numberOfItems")))
        return button->title;
    return Runtime::Send<Object*>(Runtime::Send<Object*>(self, C("itemAtIndex:"), selected), C("title"));
}

// A flat look: a bordered panel for push buttons, a box with a mark for check boxes; half
// transparent when disabled.
void ButtonDrawRect(Object* self, Selector, NSRect)
{
    const SButton* button = ButtonOf(self);
    const SView* view = ViewOf(self);
    auto* port = static_cast<Graphics::Context*>(
        Runtime::Send<void*>(NSGraphicsContextClass::currentContext(), C("graphicsPort")));
    // Without a context to draw into, nothing is painted.
    if (button == nullptr || view == nullptr || port == nullptr)
        return;
    // Keeps the reduced alpha and the fill colours from leaking into whatever is drawn next. An
    // early return added below would have to restore the state first.
    Graphics::SaveState(port);
    if (ControlIsEnabled(self, Selector()) == NO)
        Graphics::SetAlpha(port, ControlLook::kDisabledAlpha);
    const double w = view->frame.size.width;
    const double h = view->frame.size.height;
    const Graphics::Rgba border{0.45, 0.45, 0.45, 1.0};
    const std::string title = Foundation::StringText(ShownTitle(self, button));
    Object* font = ControlOf(self)->font;
    if (button->type == NSSwitchButton)
    {
        // The box is at most 14 pixels and shrinks with a smaller view. In a view 100 wide and 22
        // high, side is 14 and y is 4, which centres it vertically.
        const double side = std::min(14.0, std::min(w, h));
        const double y = (h - side) / 2.0;
        Graphics::SetFillColor(port, border);
        Graphics::FillRect(port, {0.0, y, side, side});
        Graphics::SetFillColor(port, {1.0, 1.0, 1.0, 1.0});
        // Filling a white square one pixel smaller on each side leaves the first fill visible as a
        // thin border.
        Graphics::FillRect(port, {1.0, y + 1.0, side - 2.0, side - 2.0});
        if (button->state != NSOffState)
        {
            Graphics::SetFillColor(port, {0.1, 0.1, 0.1, 1.0});
            // The inset sets the height of the mark. With a side of 14, on gives an inset of 3 and
            // a square 8 by 8; mixed gives an inset of 6 and a bar 8 wide and 2 high.
            const double inset = button->state == NSMixedState ? side / 2.0 - 1.0 : 3.0;
            Graphics::FillRect(port, {3.0, y + inset, side - 6.0, side - 2.0 * inset});
        }
        ControlLook::DrawText(port, title, font, ControlLook::kText, side + 4.0, 0.0, h);
    }
    else
    {
        Graphics::SetFillColor(port, border);
        Graphics::FillRect(port, {0.0, 0.0, w, h});
        // Only the on state darkens the panel; mixed looks the same as off on a push button.
        const double shade = button->state == NSOnState ? 0.75 : 0.93;
        Graphics::SetFillColor(port, {shade, shade, shade, 1.0});
        Graphics::FillRect(port, {1.0, 1.0, w - 2.0, h - 2.0});
        // Centres the title: text 50 wide in a button 80 wide starts at 15. Text wider than the
        // button gets a negative start and extends equally past both sides.
        ControlLook::DrawText(port, title, font, ControlLook::kText, (w - ControlLook::TextWidth(title, font)) / 2.0, 0.0,
                              h);
    }
    // Drawn last so that the panel does not cover it.
    if (ControlLook::HasFocus(self))
        ControlLook::DrawFocusRing(port, 0.0, 0.0, w, h);
    Graphics::RestoreState(port);
}

// Frees only what the button level added. The call to the superclass goes on to NSControl's
// dealloc, which releases the cell, font and value.
void ButtonDealloc(Object* self, Selector)
{
    if (const auto* button = static_cast<SButton*>(Runtime::GetIvar(self, kButtonIvar)))
        Runtime::Release(button->title);
    Foundation::DeleteState<SButton>(self, kButtonIvar);
    Foundation::DeallocFromSuperclass(self, Runtime::LookupClass("NSButton"));
}
} // namespace

// Runs as part of the class registration, when the three classes already exist. NSButton's own
// performClick: and dealloc take the place of NSControl's for buttons, and each ends by calling on
// the inherited behaviour.
void Detail::DefineControlMethods()
{
    Runtime::Class* control = Runtime::LookupClass("NSControl");
    Define<&ControlSetEnabled>(control, "setEnabled:");
    Define<&ControlIsEnabled>(control, "isEnabled");
    Define<&ControlSetTarget>(control, "setTarget:");
    Define<&ControlTarget>(control, "target");
    Define<&ControlSetAction>(control, "setAction:");
    Define<&ControlAction>(control, "action");
    Define<&ControlSetFont>(control, "setFont:");
    Define<&ControlFont>(control, "font");
    Define<&ControlCell>(control, "cell");
    Define<&ControlSetObjectValue>(control, "setObjectValue:");
    Define<&ControlStringValue>(control, "stringValue");
    Define<&ControlSetStringValue>(control, "setStringValue:");
    Define<&ControlPerformClick>(control, "performClick:");
    Define<&ControlAcceptsFirstResponder>(control, "acceptsFirstResponder");
    Define<&ControlDealloc>(control, "dealloc");

    Runtime::Class* cell = Runtime::LookupClass("NSCell");
    Define<&CellPerformClick>(cell, "performClick:");
    Define<&CellSetScrollable>(cell, "setScrollable:");
    Define<&CellDealloc>(cell, "dealloc");

    Runtime::Class* button = Runtime::LookupClass("NSButton");
    Define<&ButtonSetButtonType>(button, "setButtonType:");
    Define<&ButtonSetBezelStyle>(button, "setBezelStyle:");
    Define<&ButtonSetAllowsMixedState>(button, "setAllowsMixedState:");
    Define<&ButtonState>(button, "state");
    Define<&ButtonSetState>(button, "setState:");
    Define<&ButtonTitle>(button, "title");
    Define<&ButtonSetTitle>(button, "setTitle:");
    Define<&ButtonPerformClick>(button, "performClick:");
    Define<&ButtonMouseDown>(button, "mouseDown:");
    Define<&ButtonKeyDown>(button, "keyDown:");
    Define<&ButtonDrawRect>(button, "drawRect:");
    Define<&ButtonDealloc>(button, "dealloc");
}
} // namespace Platform::AppKit

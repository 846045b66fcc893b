/*
 * Lets the user edit a text field in place. A window has one field editor, made on demand, holding
 * the text and selection of the field that is its client; BeginSession loads it from the field and
 * EndSession lets the field go. Keys come in through FieldKeyDown and the mouse through
 * FieldMouseDown. Edits pass through Replace and Changed, which store the text in the field at
 * once and then notify it. FieldDrawRect paints the editor's text during a session and the field's
 * own value otherwise. As fields share the editor, its client must be compared with the field
 * before its state is used.
 */
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Backend/Backend.h"
#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/ControlLook.h"
#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/AppKit/Key.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/TextLine.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;
using namespace Detail;

constexpr const char* kTextFieldIvar = "_NSTextField";
// The editor's state belongs to NSText, while EditorFor makes an NSTextView; that passes the test
// in EditorOf because it is a kind of NSText.
constexpr const char* kFieldEditorIvar = "_NSText";

struct STextField
{
    bool bordered = true;
    bool drawsBackground = true;
    bool editable = true;
    // Null until set: FieldDrawRect then uses ControlLook::kText for the ink and
    // textBackgroundColor for the fill. Both colours are retained by their setters and released in
    // FieldDealloc.
    Object* textColor = nullptr;
    Object* backgroundColor = nullptr;
    // The editing session began (the first change came) and has not ended.
    bool began = false;
};

// The field editor: the text of the field being edited, as code points, with the selection.
struct SFieldEditor
{
    // The field being edited, or null between sessions. It is not retained, so FieldDealloc clears
    // it when the field goes away first.
    Object* client = nullptr;
    std::u32string text;
    // Positions between code points, from 0 to text.size(). The end is where the caret stands and
    // the start is the fixed side, so after a drag to the left the start is the larger; code that
    // needs a range takes the min and max. Equal values mean a bare caret.
    std::size_t selectionStart = 0;
    std::size_t selectionEnd = 0;
};

Selector TextSel(const char* name)
{
    return Selector::Register(name);
}

STextField* FieldOf(Object* field)
{
    return Runtime::IsKindOfClass(field, Runtime::LookupClass("NSTextField"))
               ? Foundation::StateOf<STextField>(field, kTextFieldIvar)
               : nullptr;
}

SFieldEditor* EditorOf(Object* editor)
{
    return Runtime::IsKindOfClass(editor, Runtime::LookupClass("NSText"))
               ? Foundation::StateOf<SFieldEditor>(editor, kFieldEditorIvar)
               : nullptr;
}

std::string Encode(const std::u32string& text)
{
    std::string out;
    for (char32_t c : text)
        out += EncodeUTF8(c);
    return out;
}

Object* WindowOfView(Object* view)
{
    const SView* state = ViewOf(view);
    return state != nullptr ? state->window : nullptr;
}

Object* EditorFor(Object* window, bool make)
{
    SWindow* state = WindowOf(window);
    if (state == nullptr)
        return nullptr;
    // With make false this only asks, so drawing, ending a session or deallocating a field never
    // creates an editor.
    if (state->fieldEditor == nullptr && make)
        state->fieldEditor = Runtime::CreateInstance(Runtime::LookupClass("NSTextView"));
    return state->fieldEditor;
}

// Tells the field what its editing did, as a notification from the field editor.
void Tell(Object* field, const char* selector, const char* name, Object* editor)
{
    // The name is what observers know the notification by; the selector is what the field itself
    // is sent. The notification is owned here and released once the field has handled it.
    Object* notification = Foundation::MakeNotification(Foundation::ConstantString(name), editor);
    Runtime::Send<void>(field, TextSel(selector), notification);
    Runtime::Release(notification);
}

void BeginSession(Object* field, bool selectAll)
{
    Object* editor = EditorFor(WindowOfView(field), true);
    SFieldEditor* state = EditorOf(editor);
    if (state == nullptr)
        return;
    // From here on FieldCurrentEditor answers for this field. Nothing is told yet: the begin
    // notification waits for the first change, in Changed.
    state->client = field;
    Object* text = Runtime::Send<Object*>(field, TextSel("stringValue"));
    const char* utf8 = Foundation::StringUTF8(text);
    // A null C string must not reach the decoder, so it counts as empty text.
    state->text = Foundation::DecodeUTF8(utf8 != nullptr ? utf8 : "");
    // For "abc" this selects 0 to 3 with selectAll, and otherwise leaves a bare caret at 3, after
    // the last character.
    state->selectionStart = selectAll ? 0 : state->text.size();
    state->selectionEnd = state->text.size();
    Runtime::Send<void>(field, TextSel("setNeedsDisplay:"), static_cast<signed char>(YES));
}

// Ends the session: the field hears of the end only when it heard of a beginning.
void EndSession(Object* field)
{
    STextField* state = FieldOf(field);
    Object* editor = EditorFor(WindowOfView(field), false);
    SFieldEditor* editing = EditorOf(editor);
    // The editor may be serving another field of the window by now, and that session must not be
    // ended from here.
    if (editing == nullptr || editing->client != field)
        return;
    // Cleared before the field is told, so a handler that asks for the current editor gets null,
    // and one that ends the session again returns above.
    editing->client = nullptr;
    Runtime::Send<void>(field, TextSel("setNeedsDisplay:"), static_cast<signed char>(YES));
    if (state != nullptr && state->began)
    {
        // Reset before the message for the same reason: a handler that leads back here cannot
        // cause a second end notification.
        state->began = false;
        Tell(field, "textDidEndEditing:", "NSTextDidEndEditingNotification", editor);
    }
}

void Changed(Object* editor)
{
    SFieldEditor* state = EditorOf(editor);
    // The callers see to it that there is an editor with a client: EditorCut and EditorPaste test
    // for one, and the key handling begins a session when needed.
    Object* field = state->client;
    STextField* fieldState = FieldOf(field);
    if (fieldState == nullptr)
        return;
    Object* text = Foundation::MakeString(Encode(state->text).c_str());
    // The value goes in before the notifications, so a handler that reads the field sees the new
    // text. It is sent to NSControl's implementation, past any override of setObjectValue: lower
    // down.
    Runtime::SendSuper<void>(field, Runtime::LookupClass("NSControl"), TextSel("setObjectValue:"), text);
    Runtime::Release(text);
    if (!fieldState->began)
    {
        // Set before the message, so an edit made by the handler does not announce the beginning
        // twice. The first change of a session therefore sends begin and then change; later ones
        // send change alone.
        fieldState->began = true;
        Tell(field, "textDidBeginEditing:", "NSTextDidBeginEditingNotification", editor);
    }
    Tell(field, "textDidChange:", "NSTextDidChangeNotification", editor);
    Runtime::Send<void>(field, TextSel("setNeedsDisplay:"), static_cast<signed char>(YES));
}

void Replace(Object* editor, const std::u32string& with)
{
    SFieldEditor* state = EditorOf(editor);
    const std::size_t from = std::min(state->selectionStart, state->selectionEnd);
    const std::size_t to = std::max(state->selectionStart, state->selectionEnd);
    state->text.replace(from, to - from, with);
    // The caret lands after what was put in. In "hello" with 1 to 3 selected, "XY" gives "hXYlo"
    // and a caret at 3. With nothing selected this is a plain insertion, and an empty string makes
    // it a deletion.
    state->selectionStart = state->selectionEnd = from + with.size();
    Changed(editor);
}

std::u32string Selected(const SFieldEditor& state)
{
    const std::size_t from = std::min(state.selectionStart, state.selectionEnd);
    const std::size_t to = std::max(state.selectionStart, state.selectionEnd);
    return state.text.substr(from, to - from);
}

// ---- The field editor's actions ------------------------------------------------------------------

void EditorCopy(Object* self, Selector, Object*)
{
    if (const SFieldEditor* state = EditorOf(self))
        Backend().SetClipboardText(Encode(Selected(*state)));
}

void EditorCut(Object* self, Selector selector, Object* sender)
{
    const SFieldEditor* state = EditorOf(self);
    // With nothing selected the clipboard keeps what it holds, and no change is told.
    if (state == nullptr || state->client == nullptr || state->selectionStart == state->selectionEnd)
        return;
    EditorCopy(self, selector, sender);
    Replace(self, U"");
}

void EditorPaste(Object* self, Selector, Object*)
{
    const SFieldEditor* state = EditorOf(self);
    const std::string text = Backend().ClipboardText();
    // Text that is empty or not valid UTF-8 is dropped whole, so the selection it would have
    // replaced stays.
    if (state != nullptr && state->client != nullptr && !text.empty() && Foundation::IsValidUTF8(text.data(), text.size()))
        Replace(self, Foundation::DecodeUTF8(text));
}

void EditorSelectAll(Object* self, Selector, Object*)
{
    if (SFieldEditor* state = EditorOf(self))
    {
        // The text stays as it was, so Changed is not called; the caret goes to the end of the
        // text.
        state->selectionStart = 0;
        state->selectionEnd = state->text.size();
    }
}

void EditorDealloc(Object* self, Selector)
{
    Foundation::DeleteState<SFieldEditor>(self, kFieldEditorIvar);
    Foundation::DeallocFromSuperclass(self, Runtime::LookupClass("NSText"));
}

// A key for the field being edited: true when the editor took it.
bool EditorKeyWithoutRedraw(Object* field, Object* event);

// Every key the editor takes may move the caret or change the text.
bool EditorKey(Object* field, Object* event)
{
    // Arrows, Home and End move the caret without going through Changed, so the redraw is asked
    // for here for every key taken.
    const bool taken = EditorKeyWithoutRedraw(field, event);
    if (taken)
        Runtime::Send<void>(field, TextSel("setNeedsDisplay:"), static_cast<signed char>(YES));
    return taken;
}

bool EditorKeyWithoutRedraw(Object* field, Object* event)
{
    Object* editor = EditorFor(WindowOfView(field), true);
    SFieldEditor* state = EditorOf(editor);
    if (state == nullptr)
        return false;
    // Return, Enter and Tab end the session, but the field may still have the keyboard. The next
    // key then starts a new session, with the caret at the end of the stored text.
    if (state->client != field)
        BeginSession(field, false);
    // Keys are recognised by the character without its modifiers, so that Control does not turn a
    // letter into a control character before the shortcut test.
    const char* keyText = Foundation::StringUTF8(Runtime::Send<Object*>(event, TextSel("charactersIgnoringModifiers")));
    const std::u32string key = Foundation::DecodeUTF8(keyText != nullptr ? keyText : "");
    const unsigned flags = Runtime::Send<unsigned>(event, TextSel("modifierFlags"));
    // An event that carries no character, or several, is left to others.
    if (key.size() != 1)
        return false;
    const char32_t c = key.front();
    if ((flags & (NSCommandKeyMask | NSControlKeyMask)) != 0)
    {
        const char* action = c == U'x' ? "cut:" : c == U'c' ? "copy:" : c == U'v' ? "paste:" : c == U'a' ? "selectAll:" : nullptr;
        // Any other shortcut is passed on, Command or Control with an arrow included, as this
        // branch comes before the switch.
        if (action == nullptr)
            return false;
        // The action is sent without a target, so the application looks for whoever responds to
        // it, and the editing actions stay in one place for keys and menu items. The key counts as
        // taken whatever the answer is.
        Runtime::Send<signed char>(SharedApplication(), TextSel("sendAction:to:from:"), TextSel(action),
                                   static_cast<Object*>(nullptr), field);
        return true;
    }
    const std::size_t from = std::min(state->selectionStart, state->selectionEnd);
    const std::size_t to = std::max(state->selectionStart, state->selectionEnd);
    switch (c)
    {
    case NSCarriageReturnCharacter:
    case NSEnterCharacter:
    case NSTabCharacter:
    case NSBackTabCharacter:
        // The session ends; the key goes on up, to the window (default button, key views).
        EndSession(field);
        return false;
    case NSEscapeCharacter:
        return false;
    case NSDeleteCharacter:
        // With a bare caret, backspace first selects the character before it: at 3 the selection
        // becomes 2 to 3, and Replace leaves the caret at 2. An existing selection is deleted as
        // it is.
        if (from == to && from > 0)
            state->selectionStart = from - 1;
        // At the start of the text there is nothing to delete and no change to tell, but the key
        // still counts as taken.
        if (state->selectionStart != state->selectionEnd)
            Replace(editor, U"");
        return true;
    case NSDeleteFunctionKey:
        // The mirror of the case above: the end moves forward over the next character, and Replace
        // leaves the caret where it was.
        if (from == to && to < state->text.size())
            state->selectionEnd = to + 1;
        if (state->selectionStart != state->selectionEnd)
            Replace(editor, U"");
        return true;
    case NSLeftArrowFunctionKey:
        // A selection collapses to its left end without a further step: 2 to 5 gives 2. A bare
        // caret at 5 goes to 4, and one at 0 stays.
        state->selectionStart = state->selectionEnd = from == to && from > 0 ? from - 1 : from;
        return true;
    case NSRightArrowFunctionKey:
        // Likewise to the right: 2 to 5 collapses to 5, and a bare caret stops at the end of the
        // text.
        state->selectionStart = state->selectionEnd = from == to && to < state->text.size() ? to + 1 : to;
        return true;
    case NSHomeFunctionKey:
        state->selectionStart = state->selectionEnd = 0;
        return true;
    case NSEndFunctionKey:
        state->selectionStart = state->selectionEnd = state->text.size();
        return true;
    default:
        break;
    }
    // Printable characters; the private-use keys (arrows, function keys) type nothing.
    if (c < 0x20 || (c >= 0xF700 && c <= 0xF8FF))
        return false;
    // What is typed is the event's text with the modifiers applied, unlike the key used for
    // matching above.
    const char* typed = Foundation::StringUTF8(Runtime::Send<Object*>(event, TextSel("characters")));
    Replace(editor, Foundation::DecodeUTF8(typed != nullptr ? typed : ""));
    return true;
}

// ---- NSTextField ----------------------------------------------------------------------------------

void FieldSetFlag(Object* self, Selector selector, signed char on)
{
    STextField* field = FieldOf(self);
    if (field == nullptr)
        return;
    // One function serves three setters and tells them apart by selector name. Any name but the
    // first two sets editable, so a further flag needs a case of its own before it is registered
    // with this function.
    const std::string name = selector.Name();
    (name == "setBordered:" ? field->bordered : name == "setDrawsBackground:" ? field->drawsBackground : field->editable) =
        on != NO;
    Runtime::Send<void>(self, TextSel("setNeedsDisplay:"), static_cast<signed char>(YES));
}

void FieldSetTextColor(Object* self, Selector, Object* color)
{
    if (STextField* field = FieldOf(self))
        Foundation::ReplaceRetained(field->textColor, color);
}

void FieldSetBackgroundColor(Object* self, Selector, Object* color)
{
    if (STextField* field = FieldOf(self))
        Foundation::ReplaceRetained(field->backgroundColor, color);
}

signed char FieldAcceptsFirstResponder(Object* self, Selector)
{
    const STextField* field = FieldOf(self);
    // FieldKeyDown asks this too, so a field that is disabled or made read-only while it has the
    // keyboard stops taking keys.
    return field != nullptr && field->editable && Runtime::Send<signed char>(self, TextSel("isEnabled")) != NO ? YES
                                                                                                              : NO;
}

signed char FieldBecomeFirstResponder(Object* self, Selector)
{
    BeginSession(self, false);
    return YES;
}

signed char FieldResignFirstResponder(Object* self, Selector)
{
    // The end of the session comes before the answer.
    EndSession(self);
    return YES;
}

void FieldSelectText(Object* self, Selector, Object*)
{
    Object* window = WindowOfView(self);
    const SWindow* state = WindowOf(window);
    if (state == nullptr)
        return;
    // The field must have the keyboard first. Gaining it begins a session with a bare caret at the
    // end, so selecting everything has to come after, or it would be undone.
    if (state->firstResponder != self &&
        Runtime::Send<signed char>(window, TextSel("makeFirstResponder:"), self) == NO)
        return;
    BeginSession(self, true);
}

Object* FieldCurrentEditor(Object* self, Selector)
{
    Object* editor = EditorFor(WindowOfView(self), false);
    const SFieldEditor* state = EditorOf(editor);
    // The window's editor exists between sessions and may be serving another field; it is this
    // field's editor only while client says so.
    return state != nullptr && state->client == self ? editor : nullptr;
}

void FieldKeyDown(Object* self, Selector selector, Object* event)
{
    // A key the editor leaves, such as Return or Escape, goes on to the superclass.
    if (FieldAcceptsFirstResponder(self, selector) != NO && EditorKey(self, event))
        return;
    Runtime::SendSuper<void>(self, Runtime::LookupClass("NSControl"), selector, event);
}

// How far the text is scrolled to the left, so that the caret stays in view.
double TextScroll(Object* field, const SFieldEditor& editing)
{
    const SView* view = ViewOf(field);
    const double width = view != nullptr ? view->frame.size.width : 0.0;
    Object* font = Runtime::Send<Object*>(field, TextSel("font"));
    const double caret = ControlLook::TextWidth(Encode(editing.text.substr(0, editing.selectionEnd)), font);
    // In a field 100 wide with an inset of 4 the text has 92 to itself: a caret at 120 scrolls it
    // by 28, one at 92 or less by nothing.
    return std::max(0.0, caret - (width - 2.0 * ControlLook::kTextInset));
}

// The character boundary nearest to x (the field's coordinates), with the text scrolled by `scroll`.
// The field draws the head of its text that one line lays out: the boundaries within it are measured,
// a point past them is the end of the text.
std::size_t CaretAt(Object* field, const SFieldEditor& editing, double x, double scroll)
{
    Object* font = Runtime::Send<Object*>(field, TextSel("font"));
    // From the field's coordinates to the text's own: the inset comes off, and the part scrolled
    // out on the left is added.
    const double along = x - ControlLook::kTextInset + scroll;
    std::string laidOut;
    (void)Graphics::BoundTextLine(Encode(editing.text), laidOut);
    const std::u32string head = Foundation::DecodeUTF8(laidOut);
    double previous = 0.0;
    std::size_t k = 0;
    for (std::size_t i = 0; i < editing.text.size() && k < head.size(); ++i)
    {
        // The head holds the text's characters in order but for marks left out past a cluster's
        // bound: a character that is not the head's next is one of those, and moves nothing.
        if (editing.text[i] != head[k])
            continue;
        ++k;
        // The whole head up to here is measured, not the letters one by one, as the caret's
        // position is also worked out from the width of the text before it.
        const double edge = ControlLook::TextWidth(Encode(head.substr(0, k)), font);
        // Left of a character's middle means the boundary before it. With letters 10 wide, 14 lies
        // below the second letter's middle at 15 and gives 1, while 16 gives 2. The result is i,
        // an index into the full text, not k, which counts in the head.
        if (along < (previous + edge) / 2.0)
            return i;
        previous = edge;
    }
    return editing.text.size();
}

// A click puts the caret at the character under it; a drag selects from there.
void FieldMouseDown(Object* self, Selector, Object* down)
{
    if (down == nullptr)
        return;
    const unsigned long long mask = EventMaskOf(NSLeftMouseUp) | EventMaskOf(NSLeftMouseDragged);
    // Taking the keyboard and the loop below run other code, which may release the field while it
    // is still in use here.
    Runtime::Retain(self);
    Object* window = WindowOfView(self);
    if (WindowOf(window) != nullptr && WindowOf(window)->firstResponder != self)
        Runtime::Send<signed char>(window, TextSel("makeFirstResponder:"), self);
    SFieldEditor* editing = EditorOf(FieldCurrentEditor(self, Selector()));
    // The text stays where it was while the pointer moves over it.
    const double scroll = editing != nullptr ? TextScroll(self, *editing) : 0.0;
    bool first = true;
    for (Object* event = down;; event = NextEvent(mask))
    {
        // The release leaves the selection where the last move put it.
        if (Runtime::Send<unsigned>(event, TextSel("type")) == NSLeftMouseUp)
            break;
        // Asked for again at each event, as the session may have ended since the last one; the
        // pointer is then null and the event moves nothing.
        editing = EditorOf(FieldCurrentEditor(self, Selector()));
        if (editing != nullptr)
        {
            const NSPoint local = FromBase(self, Runtime::Send<NSPoint>(event, TextSel("locationInWindow")));
            editing->selectionEnd = CaretAt(self, *editing, local.x, scroll);
            // The first event is the press itself and puts both ends at the same place. Later
            // moves shift the end alone, so the press stays the anchor.
            if (first)
                editing->selectionStart = editing->selectionEnd;
            Runtime::Send<void>(self, TextSel("setNeedsDisplay:"), static_cast<signed char>(YES));
        }
        first = false;
    }
    Runtime::Release(self);
}

// Does nothing, but gives the messages sent by Tell a method to land on; a subclass that wants to
// hear of the editing overrides them.
void FieldTextNotification(Object*, Selector, Object*) {}

signed char FieldPerformKeyEquivalent(Object*, Selector, Object*)
{
    return NO;
}

Object* FieldObjectText(Object* self)
{
    return Runtime::Send<Object*>(self, TextSel("stringValue"));
}

Graphics::Rgba RgbaOf(Object* color)
{
    // The component methods return float, so they are sent with that return type and widened to
    // double only afterwards.
    auto component = [color](const char* name) { return static_cast<double>(Runtime::Send<float>(color, TextSel(name))); };
    return {component("redComponent"), component("greenComponent"), component("blueComponent"),
            component("alphaComponent")};
}

void FieldDrawRect(Object* self, Selector, NSRect)
{
    const STextField* field = FieldOf(self);
    auto* port = static_cast<Graphics::Context*>(
        Runtime::Send<void*>(NSGraphicsContextClass::currentContext(), TextSel("graphicsPort")));
    const SView* view = ViewOf(self);
    if (field == nullptr || port == nullptr || view == nullptr)
        return;
    const double w = view->frame.size.width;
    const double h = view->frame.size.height;
    if (field->bordered)
    {
        Graphics::SetFillColor(port, {0.55, 0.55, 0.55, 1.0});
        Graphics::FillRect(port, {0.0, 0.0, w, h});
    }
    if (field->drawsBackground)
    {
        Graphics::SetFillColor(port, field->backgroundColor != nullptr ? RgbaOf(field->backgroundColor)
                                                                      : RgbaOf(NSColorClass::textBackgroundColor()));
        // The border was painted as a full rectangle, so a background drawn one unit inside it
        // leaves a frame of width 1. Without a border the background covers the whole field.
        const double inset = field->bordered ? 1.0 : 0.0;
        Graphics::FillRect(port, {inset, inset, w - 2.0 * inset, h - 2.0 * inset});
    }
    Object* font = Runtime::Send<Object*>(self, TextSel("font"));
    const SFieldEditor* editing = EditorOf(FieldCurrentEditor(self, Selector()));
    const std::string text = editing != nullptr ? Encode(editing->text) : Foundation::StringText(FieldObjectText(self));
    // Text longer than the field scrolls so that the caret stays in view.
    double scroll = 0.0;
    double caretX = 0.0;
    if (editing != nullptr)
    {
        // Measured with the same font and up to the same position as in TextScroll, so the caret
        // and the scroll agree.
        caretX = ControlLook::TextWidth(Encode(editing->text.substr(0, editing->selectionEnd)), font);
        scroll = TextScroll(self, *editing);
    }
    Graphics::SaveState(port);
    // Scrolled text starts left of the field and may run past its right side; the clip keeps it
    // off the border.
    Graphics::ClipToRect(port, {1.0, 1.0, std::max(w - 2.0, 0.0), std::max(h - 2.0, 0.0)});
    // Letters on whole pixels stand up to a pixel closer or further apart than their widths say,
    // and the caret goes where the widths say: the field's text stands exactly where it is measured.
    Graphics::SetSubpixelGlyphPositions(port, true);
    // What is selected shows behind the text, so that the user sees what typing replaces.
    if (editing != nullptr && ControlLook::HasFocus(self) && editing->selectionStart != editing->selectionEnd)
    {
        // The ends may be in reverse order after a drag to the left, and the width of the fill
        // must not be negative.
        const std::size_t from = std::min(editing->selectionStart, editing->selectionEnd);
        const std::size_t to = std::max(editing->selectionStart, editing->selectionEnd);
        const double left = ControlLook::TextWidth(Encode(editing->text.substr(0, from)), font);
        const double right = ControlLook::TextWidth(Encode(editing->text.substr(0, to)), font);
        Graphics::SetFillColor(port, ControlLook::kSelection);
        Graphics::FillRect(port, {ControlLook::kTextInset + left - scroll, 3.0, right - left, std::max(h - 6.0, 1.0)});
    }
    // The text, and the caret with it, in the colour set on the field.
    const Graphics::Rgba ink = field->textColor != nullptr ? RgbaOf(field->textColor) : ControlLook::kText;
    ControlLook::DrawText(port, text, font, ink, ControlLook::kTextInset - scroll, 0.0, h);
    if (editing != nullptr && ControlLook::HasFocus(self))
    {
        Graphics::SetFillColor(port, ink);
        // In a field 100 wide with an inset of 4, a caret at 120 and a scroll of 28 are drawn at 4
        // + 120 - 28 = 96, still inside the clip.
        Graphics::FillRect(port, {ControlLook::kTextInset + caretX - scroll, 3.0, 1.0, std::max(h - 6.0, 1.0)});
    }
    // Ends the clip, which would otherwise cut off the focus ring along the field's edges.
    Graphics::RestoreState(port);
    if (ControlLook::HasFocus(self))
        ControlLook::DrawFocusRing(port, 0.0, 0.0, w, h);
}

void FieldDealloc(Object* self, Selector)
{
    if (const auto* field = static_cast<STextField*>(Runtime::GetIvar(self, kTextFieldIvar)))
    {
        Runtime::Release(field->textColor);
        Runtime::Release(field->backgroundColor);
    }
    // An editor still serving the field lets go of it.
    if (SFieldEditor* editor = EditorOf(EditorFor(WindowOfView(self), false)); editor != nullptr && editor->client == self)
        editor->client = nullptr;
    // The editor was detached above, while the view could still name its window; after the
    // superclass's dealloc that could not be looked up. No end notification is sent to a field
    // that is going away.
    Foundation::DeleteState<STextField>(self, kTextFieldIvar);
    Foundation::DeallocFromSuperclass(self, Runtime::LookupClass("NSTextField"));
}
} // namespace

Object* Detail::ActiveFieldEditor(Object* window)
{
    Object* editor = EditorFor(window, false);
    const SFieldEditor* state = EditorOf(editor);
    // An editor without a client is idle between sessions and does not count as active, though the
    // window keeps it for the next field.
    return state != nullptr && state->client != nullptr ? editor : nullptr;
}

void Detail::DefineTextFieldMethods()
{
    // The three flag setters share FieldSetFlag, and the three notification selectors share one
    // empty method. The selector names must match the strings sent by Tell and BeginSession.
    Runtime::Class* field = Runtime::LookupClass("NSTextField");
    Define<&FieldSetFlag>(field, "setBordered:");
    Define<&FieldSetFlag>(field, "setDrawsBackground:");
    Define<&FieldSetFlag>(field, "setEditable:");
    Define<&FieldSetTextColor>(field, "setTextColor:");
    Define<&FieldSetBackgroundColor>(field, "setBackgroundColor:");
    Define<&FieldAcceptsFirstResponder>(field, "acceptsFirstResponder");
    Define<&FieldBecomeFirstResponder>(field, "becomeFirstResponder");
    Define<&FieldResignFirstResponder>(field, "resignFirstResponder");
    Define<&FieldSelectText>(field, "selectText:");
    Define<&FieldCurrentEditor>(field, "currentEditor");
    Define<&FieldKeyDown>(field, "keyDown:");
    Define<&FieldMouseDown>(field, "mouseDown:");
    Define<&FieldTextNotification>(field, "textDidBeginEditing:");
    Define<&FieldTextNotification>(field, "textDidChange:");
    Define<&FieldTextNotification>(field, "textDidEndEditing:");
    Define<&FieldPerformKeyEquivalent>(field, "performKeyEquivalent:");
    Define<&FieldDrawRect>(field, "drawRect:");
    Define<&FieldDealloc>(field, "dealloc");

    // Bound to NSText, so the NSTextView that EditorFor makes inherits them. The four action names
    // are the ones the key handling sends.
    Runtime::Class* text = Runtime::LookupClass("NSText");
    Define<&EditorCopy>(text, "copy:");
    Define<&EditorCut>(text, "cut:");
    Define<&EditorPaste>(text, "paste:");
    Define<&EditorSelectAll>(text, "selectAll:");
    Define<&EditorDealloc>(text, "dealloc");
}
} // namespace Platform::AppKit

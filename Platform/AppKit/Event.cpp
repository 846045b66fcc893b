/*
 * Turns a plain input record into a runtime object whose methods answer from a private copy of it.
 * MakeEvent creates the instance, fills the state kept in its ivar and takes the references that
 * EventDealloc later gives back. The getters all read that state through EventOf and change
 * nothing, so an event stays as it was made. DefineEventMethods ties these functions to their
 * selectors.
 */
#include "Platform/AppKit/Event.h"

#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/Foundation/String.h"

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;

constexpr const char* kEventIvar = "_NSEvent";

struct SEvent
{
    SEventRecord record;
    // Made from the record's text when the event is made, owned here.
    Object* characters = nullptr;
    Object* charactersIgnoringModifiers = nullptr;
};

Runtime::Class* EventClass()
{
    static Runtime::Class* const cls = AppKitClass("NSEvent");
    return cls;
}

// An object without state reads as a shared default record, so the getters then answer zeros and
// nil instead of dereferencing null. The reference points into the event's own state and must not
// outlive it.
const SEvent& EventOf(Object* self)
{
    static const SEvent none;
    const SEvent* state = Foundation::StateOf<SEvent>(self, kEventIvar);
    return state != nullptr ? *state : none;
}

unsigned EventType(Object* self, Selector)
{
    return EventOf(self).record.type;
}

unsigned EventModifierFlags(Object* self, Selector)
{
    return EventOf(self).record.modifierFlags;
}

NSPoint EventLocationInWindow(Object* self, Selector)
{
    return EventOf(self).record.locationInWindow;
}

int EventClickCount(Object* self, Selector)
{
    return EventOf(self).record.clickCount;
}

CGFloat EventDeltaY(Object* self, Selector)
{
    return EventOf(self).record.deltaY;
}

// Borrowed: the event keeps its reference, so a caller that needs the text longer than the event
// retains it. Nil for anything but a key down or key up.
Object* EventCharacters(Object* self, Selector)
{
    return EventOf(self).characters;
}

Object* EventCharactersIgnoringModifiers(Object* self, Selector)
{
    return EventOf(self).charactersIgnoringModifiers;
}

NSTimeInterval EventTimestamp(Object* self, Selector)
{
    return EventOf(self).record.timestamp;
}

Object* EventWindow(Object* self, Selector)
{
    return EventOf(self).record.window;
}

Object* EventTrackingArea(Object* self, Selector)
{
    return EventOf(self).record.trackingArea;
}

void EventDealloc(Object* self, Selector)
{
    if (const auto* state = static_cast<SEvent*>(Runtime::GetIvar(self, kEventIvar)))
    {
        // These four balance MakeEvent: two strings it made and two objects it retained. They come
        // before DeleteState, which ends the state holding the pointers.
        Runtime::Release(state->characters);
        Runtime::Release(state->charactersIgnoringModifiers);
        Runtime::Release(state->record.window);
        Runtime::Release(state->record.trackingArea);
    }
    Foundation::DeleteState<SEvent>(self, kEventIvar);
    Foundation::DeallocFromSuperclass(self, EventClass());
}

bool IsKeyEvent(unsigned type)
{
    return type == NSKeyDown || type == NSKeyUp;
}
} // namespace

Object* MakeEvent(const SEventRecord& record)
{
    Object* event = Runtime::CreateInstance(EventClass());
    SEvent* state = Foundation::StateOf<SEvent>(event, kEventIvar);
    if (state == nullptr)
    {
        Runtime::Release(event);
        return nullptr;
    }
    // Copies the window and tracking area as bare pointers; the retains below make them the
    // event's own.
    state->record = record;
    Runtime::Retain(record.window);
    Runtime::Retain(record.trackingArea);
    if (IsKeyEvent(record.type))
    {
        // Passed as a C string, so text after an embedded NUL is dropped.
        state->characters = Foundation::MakeString(record.characters.c_str());
        state->charactersIgnoringModifiers = Foundation::MakeString(record.charactersIgnoringModifiers.c_str());
    }
    return event;
}

namespace Detail
{
void DefineEventMethods()
{
    Runtime::Class* cls = Runtime::LookupClass("NSEvent");
    Define<&EventType>(cls, "type");
    Define<&EventModifierFlags>(cls, "modifierFlags");
    Define<&EventLocationInWindow>(cls, "locationInWindow");
    Define<&EventClickCount>(cls, "clickCount");
    Define<&EventDeltaY>(cls, "deltaY");
    Define<&EventCharacters>(cls, "characters");
    Define<&EventCharactersIgnoringModifiers>(cls, "charactersIgnoringModifiers");
    Define<&EventTimestamp>(cls, "timestamp");
    Define<&EventWindow>(cls, "window");
    Define<&EventTrackingArea>(cls, "trackingArea");
    Define<&EventDealloc>(cls, "dealloc");
}
} // namespace Detail
} // namespace Platform::AppKit

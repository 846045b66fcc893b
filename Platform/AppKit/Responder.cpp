/*
 * Gives every responder its defaults: it refuses first-responder status when asked whether it
 * accepts, agrees to become or resign it, and handles no key equivalent. Input events are passed
 * along the chain of next responders until a class overrides the method or the chain ends.
 */
#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Internal.h"

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;

// Input a responder does not handle goes up the chain, as far as someone takes it.
void PassToNextResponder(Object* self, Selector selector, Object* event)
{
    static const Selector nextResponder = Selector::Register("nextResponder");
    Object* next = Runtime::Send<Object*>(self, nextResponder);
    // A responder that names itself as next would otherwise recurse without end; with no next one,
    // the event is dropped.
    if (next != nullptr && next != self)
        Runtime::Send<void>(next, selector, event);
}

Object* ResponderNextResponder(Object*, Selector)
{
    return nullptr;
}

signed char ResponderNo(Object*, Selector)
{
    return NO;
}

signed char ResponderYes(Object*, Selector)
{
    return YES;
}

signed char ResponderPerformKeyEquivalent(Object*, Selector, Object*)
{
    return NO;
}
} // namespace

void Detail::DefineResponderMethods()
{
    Runtime::Class* cls = Runtime::LookupClass("NSResponder");
    Define<&ResponderNextResponder>(cls, "nextResponder");
    Define<&ResponderNo>(cls, "acceptsFirstResponder");
    Define<&ResponderYes>(cls, "becomeFirstResponder");
    Define<&ResponderYes>(cls, "resignFirstResponder");
    Define<&ResponderPerformKeyEquivalent>(cls, "performKeyEquivalent:");
    // One function serves all these selectors because it forwards the selector it was called with.
    for (const char* input : {"mouseDown:", "mouseDragged:", "mouseUp:", "rightMouseDown:", "rightMouseDragged:",
                              "rightMouseUp:", "otherMouseDown:", "otherMouseDragged:", "otherMouseUp:", "scrollWheel:",
                              "keyDown:", "keyUp:", "flagsChanged:", "mouseMoved:", "mouseEntered:", "mouseExited:",
                              "cursorUpdate:"})
        Define<&PassToNextResponder>(cls, input);
}
} // namespace Platform::AppKit

#pragma once

#include "Platform/Carbon/MacTypes.h"

#include <functional>

// Lets the system run pending work and answers whether an event of the masked kinds waits. The
// stand-in has no event queue: it answers false with a null event, after telling the observer.
Boolean EventAvail(EventMask mask, EventRecord* event);

// Fills the keyboard map with the keys held down.
void GetKeys(KeyMapByteArray keys);

namespace Platform::Carbon
{
// Told of every EventAvail call with its mask; an empty function removes the observer.
void SetEventAvailObserver(std::function<void(EventMask)> observer);

// The keys that GetKeys reports as held (key codes 0 to 127; others are ignored).
void SetKeyHeld(int keyCode, bool held);
void ReleaseAllKeys();
} // namespace Platform::Carbon

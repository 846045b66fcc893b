#pragma once

#include "Platform/Carbon/MacTypes.h"

#include <functional>

// Lets the system run pending work and answers whether an event of the masked kinds waits. The
// stand-in has no event queue: it answers false with a null event, after telling the observer.
Boolean EventAvail(EventMask mask, EventRecord* event);

// Ticks of 1/60 second since the first call (or on the test clock while it runs).
uint32_t TickCount();

// Fills the keyboard map with the keys held down.
void GetKeys(KeyMapByteArray keys);

namespace Platform::Carbon
{
// Told of every EventAvail call with its mask; an empty function removes the observer.
void SetEventAvailObserver(std::function<void(EventMask)> observer);

// The keys that GetKeys reports as held (key codes 0 to 127; others are ignored).
void SetKeyHeld(int keyCode, bool held);
void ReleaseAllKeys();

// Switches TickCount to a clock that moves only by AdvanceTicks, starting at `start`; off returns
// it to real time.
void UseTestTickClock(bool on, uint32_t start = 0);
void AdvanceTicks(uint32_t ticks);
} // namespace Platform::Carbon

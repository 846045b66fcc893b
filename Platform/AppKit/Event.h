#pragma once

#include "Platform/Foundation/Types.h"
#include "Platform/Runtime/Runtime.h"

#include <string>

// Input events, objects of class "NSEvent", made by the stand-in and read by their receivers:
// "type", "modifierFlags" ("I@:"), "locationInWindow" ("{_NSPoint=ff}@:"), "clickCount" ("i@:"),
// "deltaY" ("f@:"), "characters", "charactersIgnoringModifiers", "window", "trackingArea" ("@@:"),
// "timestamp" ("d@:", monotonic seconds).
namespace Platform::AppKit
{
struct SEventRecord
{
    unsigned type = 0;
    unsigned modifierFlags = 0;
    NSPoint locationInWindow{0.0f, 0.0f};
    int clickCount = 0;
    CGFloat deltaY = 0.0f;
    // UTF-8; key events only (empty otherwise answers nil).
    std::string characters;
    std::string charactersIgnoringModifiers;
    NSTimeInterval timestamp = 0.0;
    // Both are retained by the event.
    Runtime::Object* window = nullptr;
    Runtime::Object* trackingArea = nullptr;
};

// A new event (+1) holding the record.
[[nodiscard]] Runtime::Object* MakeEvent(const SEventRecord& record);

// The bit of an event type in a mask of NextEvent.
[[nodiscard]] constexpr unsigned long long EventMaskOf(unsigned type)
{
    return 1ull << type;
}

// For the tracking loops of controls: takes the next queued event whose type is in the mask
// (owned by the innermost pool), turning the main loop while none is there; events of other types
// wait for the loop to end. When the loop runs dry with no such event, answers a left-button up far
// outside every view, so that a loop waiting for its up always ends. Main thread only.
[[nodiscard]] Runtime::Object* NextEvent(unsigned long long mask);
} // namespace Platform::AppKit

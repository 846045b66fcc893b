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
} // namespace Platform::AppKit

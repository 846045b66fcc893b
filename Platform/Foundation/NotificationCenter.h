#pragma once

#include "Platform/Runtime/Runtime.h"

#include <cstdint>

// Notifications by name, of classes "NSNotification" ("name", "object", both "@@:") and
// "NSNotificationCenter".
//
// The centre's methods: "addObserver:selector:name:object:" ("v@:@:@@"; a nil name hears every
// name, a nil object every sender), "removeObserver:name:object:" ("v@:@@@"; nil matches any),
// "removeObserver:" ("v@:@"), "postNotificationName:object:" ("v@:@@").
//
// Delivery is synchronous, on the posting thread, in the order the observers were added. Neither
// observers nor objects are retained: an observer removes itself before it goes. An observer removed
// while a notification is being delivered is not called by it. An observer whose method is not shaped
// "v@:@" is misuse and is skipped. Thread-safe.
namespace Platform::Foundation
{
[[nodiscard]] Runtime::Class* NotificationClass();
[[nodiscard]] Runtime::Class* NotificationCenterClass();

// The process's centre, never freed.
[[nodiscard]] Runtime::Object* DefaultNotificationCenter();

// A new notification (+1) of the name (retained) about the object (not retained).
[[nodiscard]] Runtime::Object* MakeNotification(Runtime::Object* name, Runtime::Object* object);

// The same operations as the messages, for the stand-in's own code; `name` and `object` may be nil.
void AddObserver(Runtime::Object* observer, Runtime::Selector selector, Runtime::Object* name,
                 Runtime::Object* object);
void RemoveObserver(Runtime::Object* observer, Runtime::Object* name = nullptr, Runtime::Object* object = nullptr);
void PostNotification(Runtime::Object* name, Runtime::Object* object);

// How many observations removals and posts have looked at since the process started: what tests read
// to see that the work stays in proportion to the observers concerned, not to all of them.
[[nodiscard]] std::uint64_t ObservationsWalked();
} // namespace Platform::Foundation

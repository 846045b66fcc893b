#pragma once

#include "Platform/Runtime/Runtime.h"

namespace Platform::Foundation
{
class CThread;

// Sends a message to an object on another thread's run loop, as "performSelector:onThread:
// withObject:waitUntilDone:" does. The method takes either no argument ("v@:"), and `argument` is
// not passed, or one object ("v@:@"). Receiver and argument are retained until the message has
// been sent or dropped. Calls to one thread run in the order they were made.
//
// Without waiting, the message is queued and the call returns at once. With waiting, it returns
// after the message has been sent on the thread; when that thread is the caller's own, the
// message is sent at once.
//
// False, and nothing is sent, for a null receiver, selector or thread, a method of another shape
// (reported as run-time misuse) or a thread whose loop has ended; with waiting, also when the loop
// ends before the message is sent.
bool PerformSelectorOnThread(Runtime::Object* receiver, Runtime::Selector selector, CThread* thread,
                             Runtime::Object* argument, bool waitUntilDone);
} // namespace Platform::Foundation

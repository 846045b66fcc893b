#pragma once

// Registers every Foundation object class with the run time ("NSString", "NSNumber", "NSArray",
// "NSMutableArray", "NSNotification", "NSNotificationCenter") and makes the default notification
// centre. Idempotent and thread-safe. Loading the application runs it (AppKit's ApplicationLoad, which
// native code calls before it makes native objects), as does the first use of any helper here. It is
// not run at load time: a module holding its own copy of the stand-ins would then build classes it
// never uses, and leave them behind when it is unloaded.
namespace Platform::Foundation
{
void RegisterFoundationClasses();
} // namespace Platform::Foundation

/*
 * Holds the class tree and the message contract as constant tables and builds the runtime classes
 * from them. Registration runs once: Foundation's classes come first, then the rows of the tree,
 * then the family functions that add methods to the finished classes. Looking up a class by name
 * goes through the same registration, so a caller need not register first. The helpers at the end
 * find the type string of a contract row and report misuse.
 */
#include "Platform/AppKit/Classes.h"

#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/Foundation/Objects.h"
#include "Platform/Foundation/Thread.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>

namespace Platform::AppKit
{
namespace
{
// Every class level keeps its C++ state in one variable named "_" + the class name.
constexpr SClassRow kClasses[] = {
    {"NSResponder", "NSObject"},
    {"NSView", "NSResponder"},
    {"NSWindow", "NSResponder"},
    {"NSApplication", "NSResponder"},
    {"NSControl", "NSView"},
    {"NSButton", "NSControl"},
    {"NSPopUpButton", "NSButton"},
    {"NSTextField", "NSControl"},
    {"NSText", "NSView"},
    {"NSTextView", "NSText"},
    {"NSTabView", "NSView"},
    {"NSScrollView", "NSView"},
    {"NSClipView", "NSView"},
    {"NSScroller", "NSView"},
    {"_WindowFrameView", "NSView"},
    {"NSPanel", "NSWindow"},
    {"NSSavePanel", "NSPanel"},
    {"NSOpenPanel", "NSSavePanel"},
    {"NSCell", "NSObject"},
    {"NSActionCell", "NSCell"},
    {"NSButtonCell", "NSActionCell"},
    {"NSMenuItemCell", "NSButtonCell"},
    {"NSPopUpButtonCell", "NSMenuItemCell"},
    {"NSTextFieldCell", "NSActionCell"},
    {"NSEvent", "NSObject"},
    {"NSCursor", "NSObject"},
    {"NSColor", "NSObject"},
    {"NSScreen", "NSObject"},
    {"NSAlert", "NSObject"},
    {"NSMenu", "NSObject"},
    {"NSMenuItem", "NSObject"},
    {"NSTabViewItem", "NSObject"},
    {"NSTrackingArea", "NSObject"},
    {"NSGraphicsContext", "NSObject"},
    {"NSOpenGLPixelFormat", "NSObject"},
    {"NSOpenGLContext", "NSObject"},
};

constexpr SMessageRow kMessages[] = {
#define APPKIT_MESSAGE(className, selector, types) {className, selector, types},
#include "Platform/AppKit/Messages.def"
#undef APPKIT_MESSAGE
};

// The type string "^v" makes the variable a plain pointer, so the runtime sees one untyped slot
// and the C++ struct behind it can change without touching the registration.
void AddStateVariable(Runtime::Class* cls)
{
    const std::string ivar = std::string("_") + Runtime::GetClassName(cls);
    Runtime::AddIvar(cls, ivar.c_str(), "^v");
}

// Keeps AppKitClass to this tree: NSObject appears here only as a superclass, so asking for it
// answers null.
bool InTree(const char* name)
{
    for (const SClassRow& row : kClasses)
    {
        if (std::strcmp(row.name, name) == 0)
            return true;
    }
    return false;
}
} // namespace

const SClassRow* ClassTable(std::size_t& count)
{
    count = sizeof(kClasses) / sizeof(kClasses[0]);
    return kClasses;
}

const SMessageRow* MessageTable(std::size_t& count)
{
    count = sizeof(kMessages) / sizeof(kMessages[0]);
    return kMessages;
}

void RegisterAppKitClasses()
{
    static std::once_flag once;
    // Code run inside this call has to use LookupClass, not AppKitClass, which would enter the
    // same once_flag again while it is still held.
    std::call_once(once, [] {
        Foundation::RegisterFoundationClasses();
        // Each row looks its superclass up by name, so that class must be registered already:
        // moving NSButton above NSControl would leave it without a parent.
        for (const SClassRow& row : kClasses)
            Foundation::BuildStandInClass(row.name, Runtime::LookupClass(row.superclass), &AddStateVariable);
        // Methods are added only after the whole tree exists, so a family can look up any class of
        // it, whatever its place in this list.
        Detail::DefineScreenMethods();
        Detail::DefineColorMethods();
        Detail::DefineCursorMethods();
        Detail::DefineAlertMethods();
        Detail::DefineEventMethods();
        Detail::DefineResponderMethods();
        Detail::DefineViewMethods();
        Detail::DefineWindowMethods();
        Detail::DefineApplicationMethods();
        Detail::DefineGraphicsContextMethods();
        Detail::DefineTrackingMethods();
        Detail::DefineOpenGLMethods();
        Detail::DefineControlMethods();
        Detail::DefinePanelMethods();
        Detail::DefineMenuMethods();
        Detail::DefineTabViewMethods();
        Detail::DefineScrollViewMethods();
        Detail::DefinePopUpButtonMethods();
        Detail::DefineTextFieldMethods();
    });
}

Runtime::Class* AppKitClass(const char* name)
{
    if (name == nullptr || !InTree(name))
        return nullptr;
    // The name is checked first, so a name outside the tree does not trigger registration.
    RegisterAppKitClasses();
    return Runtime::LookupClass(name);
}

namespace Detail
{
void CheckGuiThread(Runtime::Object* self, Runtime::Selector selector)
{
#ifndef NDEBUG
    if (!Foundation::CThread::Main()->IsCurrent())
        Foundation::ReportMisuseOf(self, selector, "AppKit objects belong to the main thread");
#else
    (void)self;
    (void)selector;
#endif
}

const char* ContractTypes(const char* className, const char* selector)
{
    if (className == nullptr || selector == nullptr)
        return nullptr;
    // The families define their methods mostly in the contract's order, so a search starts at the row
    // after the last one found: registration reads the contract about once, not once a method.
    static std::atomic<std::size_t> next{0};
    // The remembered row is only a hint. The scan wraps around and visits each row at most once,
    // so a stale value from another thread costs time but cannot change the answer, and relaxed
    // ordering is enough.
    constexpr std::size_t count = std::size(kMessages);
    const std::size_t start = next.load(std::memory_order_relaxed) % count;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::size_t at = (start + i) % count;
        const SMessageRow& row = kMessages[at];
        if (std::strcmp(row.selector, selector) == 0 && std::strcmp(row.className, className) == 0)
        {
            // After a hit on the last row this stores count, which the modulo at the next call
            // turns back into row 0.
            next.store(at + 1, std::memory_order_relaxed);
            return row.types;
        }
    }
    return nullptr;
}

void ReportMissingContract(const Runtime::Class* cls, const char* selector)
{
    const std::string text = std::string("no contract row for ") + (selector != nullptr ? selector : "(null)") +
                             " of " + (cls != nullptr ? Runtime::GetClassName(cls) : "(null class)");
    Runtime::ReportMisuse(text.c_str());
}
} // namespace Detail
} // namespace Platform::AppKit

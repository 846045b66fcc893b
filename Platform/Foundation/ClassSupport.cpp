/*
 * Holds the steps that the run-time classes share: building a class, swapping a retained pointer,
 * passing on dealloc and wording misuse reports.
 */
#include "Platform/Foundation/ClassSupport.h"

#include <string>

namespace Platform::Foundation
{
Runtime::Class* BuildStandInClass(const char* name, Runtime::Class* superclass, void (*build)(Runtime::Class*))
{
    Runtime::Class* cls = Runtime::AllocateClass(name, superclass);
    if (cls == nullptr)
    {
        Runtime::ReportMisuse((std::string("cannot build the class ") + name + ": the name is taken or the "
                               "superclass is missing")
                                  .c_str());
        return nullptr;
    }
    // Runs before registration, so that the class is complete once it is registered.
    if (build != nullptr)
        build(cls);
    Runtime::RegisterClass(cls);
    return cls;
}

void ReplaceRetained(Runtime::Object*& slot, Runtime::Object* value)
{
    // Retained first: the new value may be the one the slot holds.
    Runtime::Object* previous = slot;
    // Written before the old value is released, so a dealloc set off by that release finds the new
    // value in the slot.
    slot = Runtime::Retain(value);
    Runtime::Release(previous);
}

void DeallocFromSuperclass(Runtime::Object* self, const Runtime::Class* level)
{
    static const Runtime::Selector dealloc = Runtime::Selector::Register("dealloc");
    // Starts from the level, not from the object's own class: for an NSMutableArray the latter's
    // superclass is NSArray, whose running dealloc would be called again without end.
    Runtime::SendSuper<void>(self, Runtime::GetSuperclass(level), dealloc);
}

void ReportMisuseOf(Runtime::Object* self, Runtime::Selector selector, const char* problem)
{
    const char* className = Runtime::GetClassName(Runtime::GetObjectClass(self));
    const std::string text = std::string(selector ? selector.Name() : "(null selector)") + " sent to " +
                             (className != nullptr ? className : "nil") + ": " + problem;
    Runtime::ReportMisuse(text.c_str());
}
} // namespace Platform::Foundation

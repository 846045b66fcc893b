#pragma once

#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"

// Helpers for the stand-in's own run-time classes. Each class level keeps its C++ state in one
// private pointer variable, made on first use and deleted by that level's "dealloc" before it
// passes the message on to its superclass; a class swap keeps the variable and so the state.
namespace Platform::Foundation
{
// Allocates a class under the registered superclass, lets `build` add its variables and methods,
// and registers it. Reports misuse and answers null when the run time refuses (a name in use).
Runtime::Class* BuildStandInClass(const char* name, Runtime::Class* superclass, void (*build)(Runtime::Class*));

// The state of type T that the object keeps in the named variable, made on first use; null when
// the object's class has no such variable.
template <class T>
T* StateOf(Runtime::Object* self, const char* ivar)
{
    void* state = Runtime::GetIvar(self, ivar);
    if (state == nullptr && self != nullptr)
    {
        auto* made = new T();
        if (!Runtime::SetIvar(self, ivar, made))
        {
            delete made;
            return nullptr;
        }
        state = made;
    }
    return static_cast<T*>(state);
}

// Deletes the state kept in the named variable, if any.
template <class T>
void DeleteState(Runtime::Object* self, const char* ivar)
{
    delete static_cast<T*>(Runtime::GetIvar(self, ivar));
    Runtime::SetIvar(self, ivar, nullptr);
}

// Retains the new value, stores it in the slot and releases what the slot held.
void ReplaceRetained(Runtime::Object*& slot, Runtime::Object* value);

// Sends "dealloc" on to the superclass of `level` (the class whose dealloc is running).
void DeallocFromSuperclass(Runtime::Object* self, const Runtime::Class* level);

// Reports misuse with a formatted text naming the receiver's class and the selector.
void ReportMisuseOf(Runtime::Object* self, Runtime::Selector selector, const char* problem);
} // namespace Platform::Foundation

#pragma once

#include "Platform/Foundation/Types.h"
#include "Platform/Runtime/Runtime.h"

#include <memory>

// The small toolkit from which the native layer builds every class that the platform calls back:
// module-unique class names, class pairs allocated, given methods and registered, and the few
// run-time queries the layer needs. Classes, objects and selectors are the run time's own handles.
//
// Several copies of the framework may live in one process while the class namespace is
// process-wide, so every class name starts with a prefix made from the load address of the module
// holding this code.
//
// Look up or build, for every class of the layer: form the unique name; when the run time already
// has a class of that name, use it unchanged (the first builder decides its content); otherwise
// allocate the pair, add its methods and instance variables, then register it.
namespace Orvak::GUI
{
using NativeClass = Platform::Runtime::Class;
using NativeObject = Platform::Runtime::Object;
using NativeSelector = Platform::Runtime::Selector;

// A new array (delete[] by the caller) holding the module prefix, the load address formatted with
// "%p_", followed by the stem; null for a null stem.
[[nodiscard]] char* MakeUniqueClassName(const char* stem);

// A new class pair, not yet registered, with no extra bytes. Its superclass is the registered class
// named `superclassName`, or the root class "NSObject" when that name is null. Null for a null
// class name, for a superclass that does not exist and when the run time refuses (a name in use).
[[nodiscard]] NativeClass* AllocateNativeClass(const char* className, const char* superclassName);

// Registers a built pair with the run time and records it in the process-wide class registry,
// which disposes of it when the module unloads. False for null and when the run time refuses.
bool RegisterNativeClass(NativeClass* cls);

// The object when it is not null and is an instance of the class or of a subclass; else null.
[[nodiscard]] NativeObject* NativeDynamicCast(NativeObject* object, const NativeClass* cls);

// Gives a live object another class and answers the previous one; null changes nothing and
// answers null.
NativeClass* SetNativeClass(NativeObject* object, NativeClass* cls);

// The registered class of that name; null when there is none and for a null name.
[[nodiscard]] NativeClass* GetNativeClass(const char* className);

// The unique name of the class a stem makes of a superclass: the stem, "_" and the superclass's name,
// made unique as MakeUniqueClassName does. A new array (delete[] by the caller); null for a null stem or
// superclass.
[[nodiscard]] char* MakeUniqueSubclassName(const char* stem, const NativeClass* superclass);

// Looks up or builds the class a stem makes of a superclass: the registered class of its unique subclass
// name when there is one, else what build(superclass, name) answers, registered. Null for a null stem or
// superclass.
template <class Build>
NativeClass* GetOrBuildSubclass(NativeClass* superclass, const char* stem, Build build)
{
    const std::unique_ptr<char[]> name(MakeUniqueSubclassName(stem, superclass));
    if (name == nullptr)
        return nullptr;
    if (NativeClass* existing = GetNativeClass(name.get()))
        return existing;
    NativeClass* cls = build(superclass, name.get());
    RegisterNativeClass(cls);
    return cls;
}

// The class's run-time name; null for null.
[[nodiscard]] const char* GetNativeClassName(const NativeClass* cls);

// Method adders, one per method shape: each adds the implementation under the selector with the
// encoding of its shape, result + "@:" + arguments. False when the run time refuses (null class,
// selector or implementation, or a method of that selector already in the class itself).
// "v@:"
bool AddNativeMethod(NativeClass* cls, NativeSelector selector, void (*imp)(NativeObject*, NativeSelector));
// "v@:@"
bool AddNativeMethod(NativeClass* cls, NativeSelector selector,
                     void (*imp)(NativeObject*, NativeSelector, NativeObject*));
// "v@:@@"
bool AddNativeMethod(NativeClass* cls, NativeSelector selector,
                     void (*imp)(NativeObject*, NativeSelector, NativeObject*, NativeObject*));
// "v@:c"
bool AddNativeMethod(NativeClass* cls, NativeSelector selector, void (*imp)(NativeObject*, NativeSelector, signed char));
// "v@:B"
bool AddNativeMethod(NativeClass* cls, NativeSelector selector, void (*imp)(NativeObject*, NativeSelector, bool));
// "c@:"
bool AddNativeMethod(NativeClass* cls, NativeSelector selector, signed char (*imp)(NativeObject*, NativeSelector));
// "c@:@"
bool AddNativeMethod(NativeClass* cls, NativeSelector selector,
                     signed char (*imp)(NativeObject*, NativeSelector, NativeObject*));
// "@@:{_NSPoint=ff}"
bool AddNativeMethod(NativeClass* cls, NativeSelector selector,
                     NativeObject* (*imp)(NativeObject*, NativeSelector, NSPoint));
// "v@:{_NSRect={_NSPoint=ff}{_NSSize=ff}}"
bool AddNativeMethod(NativeClass* cls, NativeSelector selector, void (*imp)(NativeObject*, NativeSelector, NSRect));
// "@@:@i{_NSPoint=ff}^v"
bool AddNativeMethod(NativeClass* cls, NativeSelector selector,
                     NativeObject* (*imp)(NativeObject*, NativeSelector, NativeObject*, int, NSPoint, void*));
} // namespace Orvak::GUI

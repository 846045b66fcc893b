#pragma once

#include "Platform/Runtime/Selector.h"
#include "Platform/Runtime/TypeEncoding.h"

#include <string>

// The object run time: classes made while the program runs, by name and with a superclass, whose
// methods are found by selector along the class chain, and reference-counted instances of them.
//
// Handles are opaque. Every function here is thread-safe: one lock guards the class table, the
// method tables and each object's class; reference counts are atomic. Method implementations always
// run without that lock held.
namespace Platform::Runtime
{
struct Object;
struct Class;

// A method implementation as stored; AddMethod below takes it typed.
using Imp = void (*)();

// The name of the root class, the one class that exists from the start.
inline constexpr const char* kRootClassName = "NSObject";

// ---- Classes ---------------------------------------------------------------------------------

// The root class. Its methods: "dealloc" ("v@:", frees the object), "retain" ("@@:"),
// "release" ("v@:"), "autorelease" ("@@:", see Autorelease.h), "init" ("@@:", answers the
// receiver), "class" and "superclass" ("#@:", of the receiver's class), "isKindOfClass:" ("c@:#"),
// "respondsToSelector:" ("c@::") and "isEqual:" ("c@:@", identity). There are no class methods:
// what a class itself would answer is a free function here (CreateInstance, LookupClass, …).
[[nodiscard]] Class* RootClass();

// The registered class of that name; null for a null name or when there is none (a class still
// being built is not found).
[[nodiscard]] Class* LookupClass(const char* name);

// Starts building a class of the given name under a registered superclass. Null when the name is
// null or empty, when a registered class or a class being built already has that name, or when the
// superclass is null or not registered. Methods and instance variables are added to the class
// being built, then RegisterClass makes it usable.
[[nodiscard]] Class* AllocateClass(const char* name, Class* superclass);

// Adds an implementation under a selector, with its type encoding (copied). False for a null
// class, selector, implementation or encoding, for a disposed class, and when this class itself
// already has a method of that selector (a superclass's method is overridden, never replaced).
// Methods may also be added after registration.
bool AddMethodImp(Class* cls, Selector selector, Imp imp, const char* types);

// Typed form: the implementation's signature is checked against `types` in debug builds, and a
// mismatch is reported as misuse and refused.
template <class R, class... A>
bool AddMethod(Class* cls, Selector selector, R (*imp)(Object*, Selector, A...), const char* types);

// Adds one pointer-sized instance variable, null in new instances. Only while the class is being
// built; false for a null class or name, after registration, and when the class or a superclass
// already has a variable of that name. The encoding describes the variable for the reader; the run
// time does not use it.
bool AddIvar(Class* cls, const char* name, const char* types);

// Makes a class being built findable by name and able to make instances. False for null, for a
// class already registered and for a disposed one.
bool RegisterClass(Class* cls);

// Removes a class, registered or being built, from the run time: its name is free again and it
// makes no more instances. Live instances and subclasses keep working; the class's memory goes
// with the last of them. False for null, for the root class and for a class already disposed.
bool DisposeClass(Class* cls);

// The class's name (valid while the class lives); null for null.
[[nodiscard]] const char* GetClassName(const Class* cls);

// The superclass; null for the root class and for null.
[[nodiscard]] Class* GetSuperclass(const Class* cls);

// Whether instances of the class respond to the selector (a method of the class or a superclass).
[[nodiscard]] bool ClassRespondsToSelector(const Class* cls, Selector selector);

// The type encoding of the method the class's instances run for the selector; empty when none.
[[nodiscard]] std::string GetMethodTypes(const Class* cls, Selector selector);

// ---- Objects ---------------------------------------------------------------------------------

// A new instance with a reference count of 1 and every instance variable null; no message is sent
// to it. Null for a null, unregistered or disposed class.
[[nodiscard]] Object* CreateInstance(Class* cls);

// Adds a reference; returns the object. Null does nothing.
Object* Retain(Object* object);

// Gives up a reference. The last one sends "dealloc" to the object through its class, so an
// override runs; the root class's "dealloc" frees the object, so an override must end by sending
// "dealloc" to its superclass. Null does nothing.
void Release(Object* object);

// Makes the object live for the rest of the process: Retain and Release leave it and its count
// alone from now on. For shared singletons (constant strings, cursors, system colours) that any
// number of callers may retain and release. Answers the object.
Object* MakeImmortal(Object* object);

// Whether MakeImmortal was applied; false for null.
[[nodiscard]] bool IsImmortal(const Object* object);

// The current reference count; 0 for null.
[[nodiscard]] int RetainCount(const Object* object);

// The object's class; null for null.
[[nodiscard]] Class* GetObjectClass(const Object* object);

// Gives a live object another class and returns the previous one. Instance variables live in
// slots numbered along the class chain, superclass first, so a swap to a subclass or a superclass
// keeps the values of the variables both share; a slot the object never had starts null. A null
// object, a null class or a class that is not registered changes nothing, and the result is null.
// Swap on the thread that owns the object, not while another thread reads its variables.
Class* SetObjectClass(Object* object, Class* cls);

// Whether the object's class is the class or one of its subclasses; false when either is null.
[[nodiscard]] bool IsKindOfClass(const Object* object, const Class* cls);

// Whether the object's class responds to the selector; false for null.
[[nodiscard]] bool RespondsToSelector(const Object* object, Selector selector);

// Writes a named instance variable of the object's class chain; false when there is none.
bool SetIvar(Object* object, const char* name, void* value);

// Reads a named instance variable; null when the object or the variable does not exist.
[[nodiscard]] void* GetIvar(const Object* object, const char* name);

// ---- Misuse ----------------------------------------------------------------------------------

// Called with a description when the run time is misused in a way that would otherwise call code
// with the wrong arguments: a message the receiver does not understand, a send whose shape differs
// from the method's encoding (debug builds), a typed method whose signature differs from its
// encoding. The call that was misused does nothing and answers zero. The default handler writes
// the description to stderr, and aborts in debug builds.
using MisuseHandler = void (*)(const char* description);

// Installs a handler (null restores the default) and returns the previous one.
MisuseHandler SetMisuseHandler(MisuseHandler handler);

// Hands a description of misuse to the installed handler; for the layers built on the run time.
void ReportMisuse(const char* description);

namespace Detail
{
bool AddTypedMethod(Class* cls, Selector selector, Imp imp, const char* types, const char* const* shape,
                    std::size_t count);
} // namespace Detail

template <class R, class... A>
bool AddMethod(Class* cls, Selector selector, R (*imp)(Object*, Selector, A...), const char* types)
{
    static constexpr const char* shape[] = {Detail::EncodingOf<R>(), "@", ":", Detail::EncodingOf<A>()...};
    return Detail::AddTypedMethod(cls, selector, reinterpret_cast<Imp>(imp), types, shape, 3 + sizeof...(A));
}
} // namespace Platform::Runtime

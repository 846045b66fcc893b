/*
 * Keeps a table of classes built at run time and answers messages to their instances by walking
 * from a class up its superclasses. A class is allocated under a registered superclass, gets its
 * variables, is registered, and only then makes objects; methods may be added before or after
 * that. One process-wide state holds the reader-writer lock, the names in use and the misuse
 * handler. Lookups take the lock shared and changes take it exclusively, while reference counts
 * bypass it. The lock is not recursive, so handlers and method implementations are called only
 * after it is released.
 */
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform::Runtime
{
// What one selector runs in one class: the untyped implementation, and the encoding that debug
// builds compare with the shape of each send.
struct SMethod
{
    Imp imp = nullptr;
    std::string types;
};

// Name and superclass are fixed once the class is allocated, so they are read without the lock;
// methods, variables and the two flags change under it.
struct Class
{
    std::string name;
    Class* superclass = nullptr;
    // Keyed by the selector's interned name.
    std::unordered_map<const char*, SMethod> methods;
    // The index here plus firstIvarSlot is the variable's slot in every instance. With two
    // inherited variables, this class's first one is slot 2.
    std::vector<std::string> ivarNames;
    // Slots taken by the superclasses' variables; this class's own follow.
    std::size_t firstIvarSlot = 0;
    // Set once and never cleared, not even by disposal, so code that needs a usable class tests
    // both flags.
    bool registered = false;
    bool disposed = false;

    // The slots an instance needs, inherited ones included. The number is final once the class is
    // registered, because AddIvar refuses from then on.
    [[nodiscard]] std::size_t SlotCount() const { return firstIvarSlot + ivarNames.size(); }
};

struct Object
{
    // Reads the class's slot count, so CreateInstance holds the lock around it.
    explicit Object(Class* cls) : isa(cls), ivars(cls->SlotCount(), nullptr) {}

    // Starts at 1, the reference that belongs to whoever created the object.
    std::atomic<int> references{1};
    std::atomic<bool> immortal{false};
    // Changed by SetObjectClass under the exclusive lock, hence read under the lock everywhere
    // else.
    Class* isa;
    // Never shorter than the slot count of isa: sized at creation and grown on a class swap. This
    // is why SetIvar and GetIvar index it without a bounds check.
    std::vector<void*> ivars;
};

namespace
{
void DefaultMisuse(const char* description)
{
    std::fprintf(stderr, "object run time misuse: %s\n", description);
#ifndef NDEBUG
    std::abort();
#endif
}

// The single state behind every function here, reached through Rt(). Its constructor puts the root
// class in place before anyone can look a class up.
struct SRuntime
{
    SRuntime();

    std::shared_mutex lock;
    // Registered classes and classes being built: every name in use.
    std::unordered_map<std::string, Class*> byName;
    // Every class ever made. Disposed classes stay here, so that a handle never dangles.
    std::vector<std::unique_ptr<Class>> all;
    Class* root = nullptr;
    // Atomic rather than guarded by the lock, so misuse can be reported without taking it.
    std::atomic<MisuseHandler> misuse{&DefaultMisuse};
};

SRuntime& Rt()
{
    // Never destroyed: classes and objects may be released during any module's static
    // destruction.
    static SRuntime* const runtime = new SRuntime;
    return *runtime;
}

// Interned once and kept, so that the last Release of an object needs no registration of its own.
const Selector& DeallocSelector()
{
    static const Selector selector = Selector::Register("dealloc");
    return selector;
}

void Misuse(const std::string& description)
{
    Rt().misuse.load()(description.c_str());
}

const char* SelectorText(Selector selector)
{
    return selector ? selector.Name() : "(null selector)";
}

// Joins the pieces into one encoding for a message: "v", "@", ":" become "v@:". Only debug builds
// use it, hence the attribute.
[[maybe_unused]] std::string ShapeText(const char* const* shape, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += shape[i];
    return text;
}

// Callers hold the lock, shared at least.
const SMethod* FindMethod(const Class* cls, Selector selector)
{
    // The nearest class wins, which is what makes a subclass's method override an inherited one.
    for (; cls != nullptr; cls = cls->superclass)
    {
        // The map hashes and compares the pointer, not the text, so only a name that comes from a
        // Selector finds anything.
        const auto found = cls->methods.find(selector.Name());
        if (found != cls->methods.end())
            return &found->second;
    }
    return nullptr;
}

// Callers hold the lock, shared at least. The slot of a named variable, or -1.
long FindIvarSlot(const Class* cls, const char* name)
{
    for (; cls != nullptr; cls = cls->superclass)
    {
        for (std::size_t i = 0; i < cls->ivarNames.size(); ++i)
        {
            // Compared as text, unlike selectors. AddIvar keeps names unique along the whole
            // chain, so the order of the search cannot change the answer.
            if (cls->ivarNames[i] == name)
                return static_cast<long>(cls->firstIvarSlot + i);
        }
    }
    return -1;
}

// The end of every dealloc chain and the only place an object is freed. The variables are plain
// pointers: what they point to is not released here, so an override must do that first.
void RootDealloc(Object* self, Selector)
{
    delete self;
}

Object* RootRetain(Object* self, Selector)
{
    return Retain(self);
}

// The object may be gone when this returns, so nothing may touch self afterwards.
void RootRelease(Object* self, Selector)
{
    Release(self);
}

Object* RootSelf(Object* self, Selector)
{
    return self;
}

Object* RootAutorelease(Object* self, Selector)
{
    return Autorelease(self);
}

Class* RootClassOf(Object* self, Selector)
{
    return GetObjectClass(self);
}

// Two separate steps: the first takes and releases the lock, the second needs none because a
// superclass never changes.
Class* RootSuperclassOf(Object* self, Selector)
{
    return GetSuperclass(GetObjectClass(self));
}

// Answers a signed char, not a bool, to agree with the "c" that its encoding declares.
signed char RootIsKindOfClass(Object* self, Selector, Class* cls)
{
    return IsKindOfClass(self, cls) ? 1 : 0;
}

signed char RootRespondsToSelector(Object* self, Selector, Selector selector)
{
    return RespondsToSelector(self, selector) ? 1 : 0;
}

// Identity; classes with a notion of equal content override it.
signed char RootIsEqual(Object* self, Selector, Object* other)
{
    return self == other ? 1 : 0;
}

// Fills the tables directly instead of through AllocateClass and AddMethodImp: those call Rt(),
// whose static is still being initialised while this runs.
SRuntime::SRuntime()
{
    auto rootClass = std::make_unique<Class>();
    rootClass->name = kRootClassName;
    rootClass->registered = true;
    // These entries skip the check of AddMethod, so each encoding must be kept in step with its
    // function by hand. It lists the result, the receiver, the selector, then the arguments: "v@:"
    // is no result and no further argument.
    rootClass->methods[DeallocSelector().Name()] = {reinterpret_cast<Imp>(&RootDealloc), "v@:"};
    rootClass->methods[Selector::Register("retain").Name()] = {reinterpret_cast<Imp>(&RootRetain), "@@:"};
    rootClass->methods[Selector::Register("release").Name()] = {reinterpret_cast<Imp>(&RootRelease), "v@:"};
    rootClass->methods[Selector::Register("init").Name()] = {reinterpret_cast<Imp>(&RootSelf), "@@:"};
    rootClass->methods[Selector::Register("autorelease").Name()] = {reinterpret_cast<Imp>(&RootAutorelease), "@@:"};
    rootClass->methods[Selector::Register("class").Name()] = {reinterpret_cast<Imp>(&RootClassOf), "#@:"};
    rootClass->methods[Selector::Register("superclass").Name()] = {reinterpret_cast<Imp>(&RootSuperclassOf), "#@:"};
    rootClass->methods[Selector::Register("isKindOfClass:").Name()] = {reinterpret_cast<Imp>(&RootIsKindOfClass),
                                                                       "c@:#"};
    rootClass->methods[Selector::Register("respondsToSelector:").Name()] = {
        reinterpret_cast<Imp>(&RootRespondsToSelector), "c@::"};
    rootClass->methods[Selector::Register("isEqual:").Name()] = {reinterpret_cast<Imp>(&RootIsEqual), "c@:@"};
    root = rootClass.get();
    byName.emplace(root->name, root);
    all.push_back(std::move(rootClass));
}
} // namespace

// ---- Classes ---------------------------------------------------------------------------------

Class* RootClass()
{
    return Rt().root;
}

Class* LookupClass(const char* name)
{
    if (name == nullptr)
        return nullptr;
    SRuntime& rt = Rt();
    const std::shared_lock<std::shared_mutex> guard(rt.lock);
    const auto found = rt.byName.find(name);
    // A class still being built is in the table to reserve its name, but is not handed out.
    return found != rt.byName.end() && found->second->registered ? found->second : nullptr;
}

Class* AllocateClass(const char* name, Class* superclass)
{
    if (name == nullptr || *name == '\0' || superclass == nullptr)
        return nullptr;
    SRuntime& rt = Rt();
    const std::unique_lock<std::shared_mutex> guard(rt.lock);
    // Requiring a registered superclass means its slot count is final, so the slots numbered below
    // from it can never overlap. The name check also covers classes still being built.
    if (!superclass->registered || superclass->disposed || rt.byName.count(name) != 0)
        return nullptr;
    auto cls = std::make_unique<Class>();
    cls->name = name;
    cls->superclass = superclass;
    cls->firstIvarSlot = superclass->SlotCount();
    // Taken before the move below, which leaves cls empty.
    Class* result = cls.get();
    rt.byName.emplace(result->name, result);
    rt.all.push_back(std::move(cls));
    return result;
}

bool AddMethodImp(Class* cls, Selector selector, Imp imp, const char* types)
{
    if (cls == nullptr || !selector || imp == nullptr || types == nullptr)
        return false;
    SRuntime& rt = Rt();
    const std::unique_lock<std::shared_mutex> guard(rt.lock);
    if (cls->disposed)
        return false;
    // emplace leaves an existing entry alone and answers false, so a method, once added to a
    // class, is never replaced.
    return cls->methods.emplace(selector.Name(), SMethod{imp, types}).second;
}

bool Detail::AddTypedMethod(Class* cls, Selector selector, Imp imp, const char* types, const char* const* shape,
                            std::size_t count)
{
#ifndef NDEBUG
    // Debug builds only. Null encodings pass by here, to be refused by AddMethodImp without a
    // report of misuse.
    if (types != nullptr && !EncodingMatches(types, shape, count))
    {
        Misuse(std::string("method ") + SelectorText(selector) + " of class " +
               (cls != nullptr ? GetClassName(cls) : "(null)") + " is declared \"" + types +
               "\" but its implementation has the shape \"" + ShapeText(shape, count) + "\"");
        return false;
    }
#else
    (void)shape;
    (void)count;
#endif
    return AddMethodImp(cls, selector, imp, types);
}

bool AddIvar(Class* cls, const char* name, const char* types)
{
    (void)types;
    if (cls == nullptr || name == nullptr || *name == '\0')
        return false;
    SRuntime& rt = Rt();
    const std::unique_lock<std::shared_mutex> guard(rt.lock);
    // Instances have their slots laid out from the class, so a variable added after registration
    // would have no place in them. The search covers superclasses too, so no name is shadowed.
    if (cls->registered || cls->disposed || FindIvarSlot(cls, name) >= 0)
        return false;
    cls->ivarNames.emplace_back(name);
    return true;
}

bool RegisterClass(Class* cls)
{
    if (cls == nullptr)
        return false;
    SRuntime& rt = Rt();
    const std::unique_lock<std::shared_mutex> guard(rt.lock);
    if (cls->registered || cls->disposed)
        return false;
    // The name has been in the table since allocation; only the flag makes LookupClass and
    // CreateInstance accept it.
    cls->registered = true;
    return true;
}

bool DisposeClass(Class* cls)
{
    if (cls == nullptr)
        return false;
    SRuntime& rt = Rt();
    const std::unique_lock<std::shared_mutex> guard(rt.lock);
    // Refusing a second disposal also protects the name: by then it may belong to a newer class,
    // which the erase below would remove.
    if (cls == rt.root || cls->disposed)
        return false;
    // Only marked: methods and superclass stay as they are, so live instances and subclasses still
    // find their methods through it.
    cls->disposed = true;
    rt.byName.erase(cls->name);
    return true;
}

const char* GetClassName(const Class* cls)
{
    // Names never change after allocation, so no lock is needed.
    return cls != nullptr ? cls->name.c_str() : nullptr;
}

Class* GetSuperclass(const Class* cls)
{
    return cls != nullptr ? cls->superclass : nullptr;
}

bool ClassRespondsToSelector(const Class* cls, Selector selector)
{
    if (cls == nullptr || !selector)
        return false;
    SRuntime& rt = Rt();
    const std::shared_lock<std::shared_mutex> guard(rt.lock);
    return FindMethod(cls, selector) != nullptr;
}

std::string GetMethodTypes(const Class* cls, Selector selector)
{
    if (cls == nullptr || !selector)
        return {};
    SRuntime& rt = Rt();
    const std::shared_lock<std::shared_mutex> guard(rt.lock);
    const SMethod* method = FindMethod(cls, selector);
    // Returns a copy, because the entry may only be read while the lock is held.
    return method != nullptr ? method->types : std::string();
}

// ---- Objects ---------------------------------------------------------------------------------

Object* CreateInstance(Class* cls)
{
    if (cls == nullptr)
        return nullptr;
    SRuntime& rt = Rt();
    const std::shared_lock<std::shared_mutex> guard(rt.lock);
    if (!cls->registered || cls->disposed)
        return nullptr;
    return new Object(cls);
}

Object* Retain(Object* object)
{
    // Relaxed order is enough: the caller already holds a reference, so the object cannot
    // disappear during the increment.
    if (object != nullptr && !object->immortal.load(std::memory_order_relaxed))
        object->references.fetch_add(1, std::memory_order_relaxed);
    return object;
}

void Release(Object* object)
{
    if (object == nullptr || object->immortal.load(std::memory_order_relaxed))
        return;
    // fetch_sub answers the value before the subtraction, so exactly one caller sees 1 and sends
    // "dealloc". Acquire-release order makes what other threads wrote before giving up their
    // references visible to that dealloc. No lock is held here, as the send takes it to find the
    // method.
    if (object->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        Send<void>(object, DeallocSelector());
}

int RetainCount(const Object* object)
{
    // A snapshot that other threads may outdate at once; for an immortal object, the count at
    // which it was frozen.
    return object != nullptr ? object->references.load(std::memory_order_relaxed) : 0;
}

Object* MakeImmortal(Object* object)
{
    if (object != nullptr)
        object->immortal.store(true, std::memory_order_relaxed);
    return object;
}

bool IsImmortal(const Object* object)
{
    return object != nullptr && object->immortal.load(std::memory_order_relaxed);
}

Class* GetObjectClass(const Object* object)
{
    if (object == nullptr)
        return nullptr;
    SRuntime& rt = Rt();
    const std::shared_lock<std::shared_mutex> guard(rt.lock);
    return object->isa;
}

Class* SetObjectClass(Object* object, Class* cls)
{
    if (object == nullptr || cls == nullptr)
        return nullptr;
    SRuntime& rt = Rt();
    const std::unique_lock<std::shared_mutex> guard(rt.lock);
    if (!cls->registered || cls->disposed)
        return nullptr;
    Class* previous = object->isa;
    object->isa = cls;
    // Only ever grows. Going from a class with 2 slots to a subclass with 3 adds a null slot 2;
    // going back leaves all 3, so a later return to the subclass finds its value again.
    if (object->ivars.size() < cls->SlotCount())
        object->ivars.resize(cls->SlotCount(), nullptr);
    return previous;
}

bool IsKindOfClass(const Object* object, const Class* cls)
{
    if (object == nullptr || cls == nullptr)
        return false;
    SRuntime& rt = Rt();
    const std::shared_lock<std::shared_mutex> guard(rt.lock);
    for (const Class* c = object->isa; c != nullptr; c = c->superclass)
    {
        // Compares handles, not names: a new class that reuses a disposed one's name is a
        // different class.
        if (c == cls)
            return true;
    }
    return false;
}

bool RespondsToSelector(const Object* object, Selector selector)
{
    if (object == nullptr || !selector)
        return false;
    SRuntime& rt = Rt();
    const std::shared_lock<std::shared_mutex> guard(rt.lock);
    return FindMethod(object->isa, selector) != nullptr;
}

bool SetIvar(Object* object, const char* name, void* value)
{
    if (object == nullptr || name == nullptr)
        return false;
    SRuntime& rt = Rt();
    const std::shared_lock<std::shared_mutex> guard(rt.lock);
    // Looked up by the object's present class, so after a swap to a superclass the subclass's
    // variables are no longer found, though their slots remain.
    const long slot = FindIvarSlot(object->isa, name);
    if (slot < 0)
        return false;
    object->ivars[static_cast<std::size_t>(slot)] = value;
    return true;
}

void* GetIvar(const Object* object, const char* name)
{
    if (object == nullptr || name == nullptr)
        return nullptr;
    SRuntime& rt = Rt();
    const std::shared_lock<std::shared_mutex> guard(rt.lock);
    const long slot = FindIvarSlot(object->isa, name);
    return slot >= 0 ? object->ivars[static_cast<std::size_t>(slot)] : nullptr;
}

// ---- Misuse and sending ----------------------------------------------------------------------

MisuseHandler SetMisuseHandler(MisuseHandler handler)
{
    // Swaps in one atomic step, so the handler returned is exactly the one replaced, even when two
    // threads install at once.
    return Rt().misuse.exchange(handler != nullptr ? handler : &DefaultMisuse);
}

void ReportMisuse(const char* description)
{
    Rt().misuse.load()(description != nullptr ? description : "(no description)");
}

// Finds the implementation for a send and leaves the call to the caller, after the lock is
// released. Null means the send must not happen.
Imp Detail::ResolveSend(Object* receiver, const Class* start, bool fromSuperclass, Selector selector,
                        const char* const* shape, std::size_t count)
{
    // A message to null is no misuse and is dropped silently, as is a superclass send from a class
    // that has no superclass.
    if (receiver == nullptr || (fromSuperclass && start == nullptr))
        return nullptr;
    // Collected under the lock, where class and method may be read, and reported after it, so a
    // handler may itself call the run time.
    std::string problem;
    Imp imp = nullptr;
    {
        SRuntime& rt = Rt();
        const std::shared_lock<std::shared_mutex> guard(rt.lock);
        // A superclass send starts above the class whose method is running rather than at the
        // receiver's class, which would find the same override again.
        const Class* cls = fromSuperclass ? start : receiver->isa;
        const SMethod* method = selector ? FindMethod(cls, selector) : nullptr;
        if (method == nullptr)
        {
            problem = std::string(cls->name) + " does not respond to " + SelectorText(selector);
        }
#ifndef NDEBUG
        else if (!EncodingMatches(method->types.c_str(), shape, count))
        {
            problem = std::string(SelectorText(selector)) + " sent to " + cls->name + " with the shape \"" +
                      ShapeText(shape, count) + "\", but the method is \"" + method->types + "\"";
        }
#endif
        else
        {
            imp = method->imp;
        }
    }
#ifdef NDEBUG
    (void)shape;
    (void)count;
#endif
    // Stored implementations are never null, since AddMethodImp refuses those, so null here means
    // that one of the problems above was described.
    if (imp == nullptr)
        Misuse(problem);
    return imp;
}
} // namespace Platform::Runtime

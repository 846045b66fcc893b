/*
 * Builds run-time classes in steps: a name unique to this module, an allocated pair, methods added
 * one by one, then registration. The name functions put a prefix made from the module's load
 * address before a stem. The AddNativeMethod overloads are picked by the type of the function
 * pointer, and each hands AddShapedMethod the encodings of its result and arguments. Registration
 * goes through CNativeClassRegistry, while the small query functions forward to the run time.
 */
#include "Orvak/GUI/Mac/NativeClassBuilder.h"

#include "Orvak/Core/CCharString.h"
#include "Orvak/GUI/Mac/CNativeClassRegistry.h"
#include "Platform/Foundation/Module.h"

namespace Orvak::GUI
{
namespace Runtime = Platform::Runtime;

namespace
{
const Core::CCharString& ModulePrefix()
{
    // Made once and kept, so names built by this module share one prefix. A load address of 0x1000
    // gives "0x1000_".
    static const Core::CCharString prefix = [] {
        Core::CCharString text;
        text.Reserve(50, false);
        text.Format("%p_", Platform::Foundation::OwnModuleLoadAddress());
        return text;
    }();
    return prefix;
}

// The run time copies the encoding, so it is assembled in a temporary string.
template <class F>
bool AddShapedMethod(NativeClass* cls, NativeSelector selector, F imp, const char* result, const char* arguments)
{
    // Every Objective-C method takes self and the selector first, which encode as "@:". Result "v"
    // with arguments "@" therefore becomes "v@:@".
    Core::CCharString types(result);
    types.Append("@:", false);
    types.Append(arguments, false);
    return Runtime::AddMethod(cls, selector, imp, types.GetString());
}
} // namespace

char* MakeUniqueClassName(const char* stem)
{
    if (stem == nullptr)
        return nullptr;
    Core::CCharString name(ModulePrefix());
    name.Append(stem, false);
    // The caller gets an array of its own, because the local string dies with this call.
    return name.Duplicate();
}

char* MakeUniqueSubclassName(const char* stem, const NativeClass* superclass)
{
    if (stem == nullptr || superclass == nullptr)
        return nullptr;
    // The superclass's name is included so that one stem can serve several superclasses. With the
    // prefix "0x1000_", stem "Panel" and superclass NSWindow give "0x1000_Panel_NSWindow".
    Core::CCharString suffixed(stem);
    suffixed.Append("_", false);
    suffixed.Append(GetNativeClassName(superclass), false);
    return MakeUniqueClassName(suffixed.GetString());
}

NativeClass* AllocateNativeClass(const char* className, const char* superclassName)
{
    if (className == nullptr)
        return nullptr;
    // Only a null name selects the root class; any other name is looked up, so that superclass
    // must already be registered.
    NativeClass* superclass = superclassName != nullptr ? Runtime::LookupClass(superclassName) : Runtime::RootClass();
    return Runtime::AllocateClass(className, superclass);
}

bool RegisterNativeClass(NativeClass* cls)
{
    return CNativeClassRegistry::GetInstance().RegisterClass(cls);
}

NativeObject* NativeDynamicCast(NativeObject* object, const NativeClass* cls)
{
    return Runtime::IsKindOfClass(object, cls) ? object : nullptr;
}

NativeClass* SetNativeClass(NativeObject* object, NativeClass* cls)
{
    return Runtime::SetObjectClass(object, cls);
}

NativeClass* GetNativeClass(const char* className)
{
    return Runtime::LookupClass(className);
}

const char* GetNativeClassName(const NativeClass* cls)
{
    return Runtime::GetClassName(cls);
}

bool AddNativeMethod(NativeClass* cls, NativeSelector selector, void (*imp)(NativeObject*, NativeSelector))
{
    return AddShapedMethod(cls, selector, imp, "v", "");
}

bool AddNativeMethod(NativeClass* cls, NativeSelector selector,
                     void (*imp)(NativeObject*, NativeSelector, NativeObject*))
{
    return AddShapedMethod(cls, selector, imp, "v", "@");
}

bool AddNativeMethod(NativeClass* cls, NativeSelector selector,
                     void (*imp)(NativeObject*, NativeSelector, NativeObject*, NativeObject*))
{
    return AddShapedMethod(cls, selector, imp, "v", "@@");
}

bool AddNativeMethod(NativeClass* cls, NativeSelector selector, void (*imp)(NativeObject*, NativeSelector, signed char))
{
    return AddShapedMethod(cls, selector, imp, "v", "c");
}

// C++ bool encodes as "B" and signed char as "c", so the two need separate overloads although both
// carry a yes or no.
bool AddNativeMethod(NativeClass* cls, NativeSelector selector, void (*imp)(NativeObject*, NativeSelector, bool))
{
    return AddShapedMethod(cls, selector, imp, "v", "B");
}

bool AddNativeMethod(NativeClass* cls, NativeSelector selector, signed char (*imp)(NativeObject*, NativeSelector))
{
    return AddShapedMethod(cls, selector, imp, "c", "");
}

bool AddNativeMethod(NativeClass* cls, NativeSelector selector,
                     signed char (*imp)(NativeObject*, NativeSelector, NativeObject*))
{
    return AddShapedMethod(cls, selector, imp, "c", "@");
}

bool AddNativeMethod(NativeClass* cls, NativeSelector selector,
                     NativeObject* (*imp)(NativeObject*, NativeSelector, NSPoint))
{
    // Taken from TypeEncoding instead of being spelled out, so the text stays tied to the NSPoint
    // type in use.
    return AddShapedMethod(cls, selector, imp, "@", Runtime::TypeEncoding<NSPoint>::value);
}

bool AddNativeMethod(NativeClass* cls, NativeSelector selector, void (*imp)(NativeObject*, NativeSelector, NSRect))
{
    return AddShapedMethod(cls, selector, imp, "v", Runtime::TypeEncoding<NSRect>::value);
}

bool AddNativeMethod(NativeClass* cls, NativeSelector selector,
                     NativeObject* (*imp)(NativeObject*, NativeSelector, NativeObject*, int, NSPoint, void*))
{
    // The encodings must follow the parameter order: object "@", int "i", the point structure,
    // then void* as "^v".
    Core::CCharString arguments("@i");
    arguments.Append(Runtime::TypeEncoding<NSPoint>::value, false);
    arguments.Append("^v", false);
    return AddShapedMethod(cls, selector, imp, "@", arguments.GetString());
}
} // namespace Orvak::GUI

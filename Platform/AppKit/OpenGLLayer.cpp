// The OpenGL classes as the core defines them, and the table of OpenGL functions: every method and the
// table hand over to the OpenGL module, which is loaded when the first one is called (a pixel format
// made, say). A process that never draws with OpenGL so never loads EGL, the OpenGL library or GLU.

#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/AppKit/OpenGL/GLFunctions.h"
#include "Platform/AppKit/OpenGL/OpenGLModule.h"
#include "Platform/Foundation/ClassSupport.h"
#include "Platform/Runtime/PlatformModule.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;

std::atomic<const SOpenGLMethods*> g_loaded{nullptr};

// The module's methods, or null when it cannot be loaded (said once).
const SOpenGLMethods* Methods()
{
    static const SOpenGLMethods* const methods = [] {
        std::string reason;
        using Entry = const SOpenGLMethods* (*)();
        const auto entry = reinterpret_cast<Entry>(Runtime::FindPlatformModuleEntry("opengl", "OrvakOpenGLMethods", reason));
        if (entry == nullptr)
        {
            std::fprintf(stderr, "OpenGL cannot be used: %s\n", reason.c_str());
            return static_cast<const SOpenGLMethods*>(nullptr);
        }
        g_loaded.store(entry(), std::memory_order_release);
        return g_loaded.load(std::memory_order_relaxed);
    }();
    return methods;
}

// Without the module: a function that does nothing and answers zero.
template <typename Function>
struct SNoGL;

template <typename Result, typename... Arguments>
struct SNoGL<Result (*)(Arguments...)>
{
    static Result Call(Arguments...) { return Result(); }
};

// Without the module no format or context can be made: init answers nil, as when EGL fails.
Object* Refuse(Object* self)
{
    Runtime::Release(self);
    return nullptr;
}

Object* PixelFormatInitWithAttributes(Object* self, Selector selector, const unsigned* words)
{
    const SOpenGLMethods* methods = Methods();
    return methods != nullptr ? methods->pixelFormatInitWithAttributes(self, selector, words) : Refuse(self);
}

void PixelFormatDealloc(Object* self, Selector selector)
{
    if (const SOpenGLMethods* methods = Methods())
        return methods->pixelFormatDealloc(self, selector);
    Foundation::DeallocFromSuperclass(self, Runtime::LookupClass("NSOpenGLPixelFormat"));
}

Object* GLInitWithFormat(Object* self, Selector selector, Object* format, Object* share)
{
    const SOpenGLMethods* methods = Methods();
    return methods != nullptr ? methods->initWithFormat(self, selector, format, share) : Refuse(self);
}

void GLDealloc(Object* self, Selector selector)
{
    if (const SOpenGLMethods* methods = Methods())
        return methods->dealloc(self, selector);
    Foundation::DeallocFromSuperclass(self, Runtime::LookupClass("NSOpenGLContext"));
}

// A context exists only once the module made it; before, these have nothing to act on.
template <void (*SOpenGLMethods::*M)(Object*, Selector)>
void Forward(Object* self, Selector selector)
{
    if (const SOpenGLMethods* methods = g_loaded.load(std::memory_order_acquire))
        (methods->*M)(self, selector);
}

Object* GLView(Object* self, Selector selector)
{
    const SOpenGLMethods* methods = g_loaded.load(std::memory_order_acquire);
    return methods != nullptr ? methods->view(self, selector) : nullptr;
}

void GLSetView(Object* self, Selector selector, Object* view)
{
    if (const SOpenGLMethods* methods = Methods())
        methods->setView(self, selector, view);
}
} // namespace

const SGLFunctions& GL()
{
    static const SGLFunctions none = {
#define ORVAK_GL_FUNCTION_NONE(name) &SNoGL<decltype(&::name)>::Call,
        ORVAK_GL_FUNCTIONS(ORVAK_GL_FUNCTION_NONE)
#undef ORVAK_GL_FUNCTION_NONE
    };
    const SOpenGLMethods* methods = Methods();
    return methods != nullptr ? *methods->functions : none;
}

Object*& Detail::CurrentGLObject()
{
    static Object* current = nullptr;
    return current;
}

void NSOpenGLContextClass::clearCurrentContext()
{
    if (const SOpenGLMethods* methods = g_loaded.load(std::memory_order_acquire))
        methods->clearCurrentContext();
}

Object* NSOpenGLContextClass::currentContext()
{
    return Detail::CurrentGLObject();
}

void Detail::DefineOpenGLMethods()
{
    Runtime::Class* format = Runtime::LookupClass("NSOpenGLPixelFormat");
    Define<&PixelFormatInitWithAttributes>(format, "initWithAttributes:");
    Define<&PixelFormatDealloc>(format, "dealloc");
    Runtime::Class* context = Runtime::LookupClass("NSOpenGLContext");
    Define<&GLInitWithFormat>(context, "initWithFormat:shareContext:");
    Define<&Forward<&SOpenGLMethods::makeCurrentContext>>(context, "makeCurrentContext");
    Define<&Forward<&SOpenGLMethods::update>>(context, "update");
    Define<&GLView>(context, "view");
    Define<&GLSetView>(context, "setView:");
    Define<&Forward<&SOpenGLMethods::clearDrawable>>(context, "clearDrawable");
    Define<&Forward<&SOpenGLMethods::flushBuffer>>(context, "flushBuffer");
    Define<&GLDealloc>(context, "dealloc");
    App().endOfPass = &NSOpenGLContextClass::clearCurrentContext;
}
} // namespace Platform::AppKit

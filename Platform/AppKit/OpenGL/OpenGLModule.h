#pragma once

#include "Platform/Runtime/Runtime.h"

// The OpenGL layer as a module of the platform ("opengl"): the methods of NSOpenGLPixelFormat and
// NSOpenGLContext on EGL and desktop OpenGL. The core defines the classes with methods that load the
// module when the first one is called, so that a process that never draws with OpenGL loads no EGL.
namespace Platform::AppKit
{
struct SGLFunctions;

struct SOpenGLMethods
{
    Runtime::Object* (*pixelFormatInitWithAttributes)(Runtime::Object*, Runtime::Selector, const unsigned*);
    void (*pixelFormatDealloc)(Runtime::Object*, Runtime::Selector);
    Runtime::Object* (*initWithFormat)(Runtime::Object*, Runtime::Selector, Runtime::Object*, Runtime::Object*);
    void (*makeCurrentContext)(Runtime::Object*, Runtime::Selector);
    void (*update)(Runtime::Object*, Runtime::Selector);
    Runtime::Object* (*view)(Runtime::Object*, Runtime::Selector);
    void (*setView)(Runtime::Object*, Runtime::Selector, Runtime::Object*);
    void (*clearDrawable)(Runtime::Object*, Runtime::Selector);
    void (*flushBuffer)(Runtime::Object*, Runtime::Selector);
    void (*dealloc)(Runtime::Object*, Runtime::Selector);
    // Makes no context current, on EGL's side too.
    void (*clearCurrentContext)();
    // The functions that the views above the platform draw with (GLFunctions.h).
    const SGLFunctions* functions;
};
} // namespace Platform::AppKit

// The module's one entry point.
extern "C" const Platform::AppKit::SOpenGLMethods* OrvakOpenGLMethods();

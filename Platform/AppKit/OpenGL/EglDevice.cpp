/*
 * Opens the one EGL display that OpenGL contexts are created on and learns how many samples its
 * renderer allows. The first Get runs Start, which initializes the display, selects desktop OpenGL
 * and reads the limit through a short-lived context; later calls return the kept result, null
 * included. The test hooks sit in a shared static that Get and MaxSamples consult on each call.
 */
#include "Platform/AppKit/OpenGL/GL.h"
#include "Platform/AppKit/OpenGL/EglDevice.h"

#include <EGL/eglext.h>

#include <algorithm>
#include <cstdio>

namespace Platform::AppKit
{
namespace
{
struct SDeviceHooks
{
    bool fail = false;
    int sampleLimit = -1;
};

SDeviceHooks& Hooks()
{
    static SDeviceHooks hooks;
    return hooks;
}
} // namespace

CEglDevice* CEglDevice::Get()
{
    // Checked ahead of the static, so a forced failure is not cached: once the hook is lifted, Get
    // makes or returns the real device.
    if (Hooks().fail)
        return nullptr;
    // Never destroyed, see above.
    static CEglDevice* const device = [] {
        auto* made = new CEglDevice;
        if (made->Start())
            return made;
        delete made;
        std::fprintf(stderr, "OpenGL is not available: no surfaceless EGL display with desktop OpenGL\n");
        return static_cast<CEglDevice*>(nullptr);
    }();
    return device;
}

bool CEglDevice::Start()
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        return false;
    m_display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    // EGL starts out bound to OpenGL ES, so desktop OpenGL must be chosen before CreateContext
    // runs.
    if (m_display == EGL_NO_DISPLAY || eglInitialize(m_display, &major, &minor) != EGL_TRUE ||
        eglBindAPI(EGL_OPENGL_API) != EGL_TRUE)
        return false;
    // The sample limit is a property of the renderer; one probing context reads it.
    const EGLContext probe = CreateContext();
    if (probe == EGL_NO_CONTEXT)
        return false;
    const EGLContext previous = eglGetCurrentContext();
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, probe);
    GLint samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    m_maxSamples = samples;
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, previous);
    eglDestroyContext(m_display, probe);
    return true;
}

int CEglDevice::MaxSamples() const
{
    const int limit = Hooks().sampleLimit;
    // With a renderer maximum of 8, a limit of 4 gives 4, 16 gives 8 and -1 gives 8.
    return limit >= 0 ? std::min(limit, m_maxSamples) : m_maxSamples;
}

EGLContext CEglDevice::CreateContext() const
{
    // The function table holds glBegin and the matrix calls, which a core profile lacks.
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                 EGL_NONE};
    return eglCreateContext(m_display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
}

void CEglDevice::FailForTesting(bool fail)
{
    Hooks().fail = fail;
}

void CEglDevice::LimitSamplesForTesting(int limit)
{
    Hooks().sampleLimit = limit;
}
} // namespace Platform::AppKit

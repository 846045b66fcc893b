#pragma once

#include <EGL/egl.h>

namespace Platform::AppKit
{
// The process's one EGL display: Mesa's surfaceless platform with the desktop OpenGL interface,
// made on first use and kept for the life of the process (the driver stays loaded, so its caches
// are never torn down under the leak checker). Every OpenGL context renders into framebuffer
// objects of its own; nothing touches a window system. Main thread only.
class CEglDevice
{
public:
    // The device, or null when EGL cannot give one (reported once).
    [[nodiscard]] static CEglDevice* Get();

    [[nodiscard]] EGLDisplay Display() const { return m_display; }

    // The most samples a multisampled buffer may have, after the test limit.
    [[nodiscard]] int MaxSamples() const;

    // A new compatibility-profile context, or EGL_NO_CONTEXT.
    [[nodiscard]] EGLContext CreateContext() const;

    // Test hooks: make Get fail from now on (false restores it, but a failure already seen stays);
    // lower the sample limit (negative lifts it).
    static void FailForTesting(bool fail);
    static void LimitSamplesForTesting(int limit);

private:
    CEglDevice() = default;
    bool Start();

    EGLDisplay m_display = EGL_NO_DISPLAY;
    int m_maxSamples = 0;
};
} // namespace Platform::AppKit

#pragma once

#include "FuzzPrivateHome.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/Types.h"
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/MessageSend.h"

#include <stdlib.h>

#include <cstdlib>

#ifdef ORVAK_FUZZ_LSAN_OPTIONS
// The font libraries keep their caches for the process, which the leak checker would report at the
// first input: a target run by hand takes the tests' suppressions as the replay under ctest is given
// them (LSAN_OPTIONS set by hand still has the last word).
extern "C" const char* __lsan_default_options()
{
    return ORVAK_FUZZ_LSAN_OPTIONS;
}
#endif

namespace OrvakFuzz
{
// The stand-in platform with its Headless back end, on the tests' own font configuration (the same
// faces on every machine, none of the user's), and its per-thread autorelease pools made: a thread's
// objects made after them (a fixture's widgets and windows) go before them at exit.
inline void StartHeadlessPlatform(const char* fontsConf)
{
    setenv("FONTCONFIG_FILE", fontsConf, 1);
    if (!Platform::AppKit::Start(Platform::AppKit::EBackendKind::Headless) || !Platform::AppKit::ApplicationLoad())
        std::abort();
    const Platform::Runtime::CAutoreleaseScope poolsMade;
}

// A borderless window of that content size, ordered in (+1, the caller releases it).
inline Platform::Runtime::Object* MakeShownWindow(CGFloat width, CGFloat height)
{
    namespace Runtime = Platform::Runtime;
    static const Runtime::Selector init = Runtime::Selector::Register("initWithContentRect:styleMask:backing:defer:");
    static const Runtime::Selector orderFront = Runtime::Selector::Register("orderFront:");
    Runtime::Object* window = Runtime::Send<Runtime::Object*>(Runtime::CreateInstance(Runtime::LookupClass("NSWindow")),
                                                              init, NSRect{{0, 0}, {width, height}}, 0u, 2u,
                                                              static_cast<signed char>(0));
    if (window == nullptr)
        std::abort();
    Runtime::Send<void>(window, orderFront, static_cast<Runtime::Object*>(nullptr));
    return window;
}

inline Platform::Runtime::Object* ContentViewOf(Platform::Runtime::Object* window)
{
    static const Platform::Runtime::Selector contentView = Platform::Runtime::Selector::Register("contentView");
    return Platform::Runtime::Send<Platform::Runtime::Object*>(window, contentView);
}

// The fixture of a target that shows windows, made on first use from a private home: T's constructor
// takes the home and starts the platform (StartHeadlessPlatform) first. At exit the fixture goes with
// the thread's own objects, before the platform's per-thread state that it made first and that
// destroying its widgets and windows uses; the private home goes last, with the static objects.
template <class T>
T& WindowFixture()
{
    static CPrivateHome home;
    thread_local T fixture(home);
    return fixture;
}
} // namespace OrvakFuzz

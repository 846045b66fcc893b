/*
 * Publishes the backend's screens as native objects and reports the pointer's position in the same
 * coordinates. The array of screens is built on first request and reused until it is forgotten,
 * after which the next request builds a new one. Frames and pointer are both mirrored around the
 * first screen's height, which makes them comparable.
 */
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Backend/Backend.h"
#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/AppKit/PixelRule.h"
#include "Platform/Foundation/Array.h"

#include <vector>

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;

constexpr const char* kScreenIvar = "_NSScreen";

struct SScreenState
{
    NSRect frame = NSZeroRect;
};

struct SScreens
{
    Object* current = nullptr;
    // Arrays handed out before a change of screens stay valid: someone may still hold one.
    std::vector<Object*> previous;
};

// Allocated once and never destroyed, so it stays usable during static destruction at exit.
SScreens& Screens()
{
    static SScreens* const screens = new SScreens;
    return *screens;
}

NSRect ScreenFrame(Object* self, Selector)
{
    const SScreenState* state = Foundation::StateOf<SScreenState>(self, kScreenIvar);
    return state != nullptr ? state->frame : NSZeroRect;
}

Object* BuildScreens()
{
    const std::vector<SScreen> screens = Backend().Screens();
    // One height serves all screens, to keep them in a single space. With a first screen 900 high,
    // a second at y 0 and 600 high gets native y 899 - 0 - 599 = 300.
    const int firstHeight = screens.empty() ? 0 : screens.front().frame.height;
    Object* array = Runtime::MakeImmortal(Runtime::CreateInstance(Foundation::ArrayClass()));
    for (const SScreen& screen : screens)
    {
        Object* object = Runtime::MakeImmortal(Runtime::CreateInstance(AppKitClass("NSScreen")));
        if (SScreenState* state = Foundation::StateOf<SScreenState>(object, kScreenIvar))
            state->frame = NativeRectFromPixel(screen.frame, firstHeight);
        Foundation::ArrayAdd(array, object);
    }
    return array;
}
} // namespace

namespace Detail
{
void DefineScreenMethods()
{
    Define<&ScreenFrame>(Runtime::LookupClass("NSScreen"), "frame");
}

// Retires the current array; the next call of screens() asks the backend again.
void ForgetScreens()
{
    SScreens& screens = Screens();
    if (screens.current != nullptr)
        screens.previous.push_back(screens.current);
    screens.current = nullptr;
}
} // namespace Detail

Object* NSScreenClass::screens()
{
    SScreens& screens = Screens();
    if (screens.current == nullptr)
        screens.current = BuildScreens();
    return screens.current;
}

NSPoint NSEventClass::mouseLocation()
{
    const std::vector<SScreen> screens = Backend().Screens();
    return NativePointFromPixel(Backend().PointerOnScreen(), screens.empty() ? 0 : screens.front().frame.height);
}

} // namespace Platform::AppKit

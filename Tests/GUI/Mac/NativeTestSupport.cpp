/*
 * Builds native views, windows and events by sending runtime messages, and gives tests a fixture
 * that loads the application and resets the driver around each test. What a factory returns
 * carries one reference. A test passes that on, either to a superview through AddNativeSubview or
 * to the fixture through Keep, which holds it until TearDown. SetUp has to run before objects are
 * made.
 */
#include "NativeTestSupport.h"
#include "TestWidgets.h"

#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Event.h"
#include "Platform/Runtime/MessageSend.h"

namespace OrvakTest
{
namespace Runtime = Platform::Runtime;
using Orvak::GUI::NativeSelector;

NativeObject* MakeNativeView(NSRect frame, bool flipped)
{
    Runtime::Class* cls = Runtime::LookupClass("NSView");
    if (flipped)
        cls = Orvak::GUI::GetFlippedViewClass(cls);
    // Returns what the initializer answers, not the raw instance, because an initializer may hand
    // back another object.
    return Runtime::Send<NativeObject*>(Runtime::CreateInstance(cls), NativeSelector::Register("initWithFrame:"),
                                        frame);
}

NativeObject* AddNativeSubview(NativeObject* superview, NativeObject* view)
{
    Runtime::Send<void>(superview, NativeSelector::Register("addSubview:"), view);
    // Comes after addSubview:, when the superview holds its own reference; released earlier, a
    // view with one reference would be destroyed before it was added.
    Runtime::Release(view);
    return view;
}

NativeObject* MakeNativeWindow(NSRect contentRect, unsigned style)
{
    return Runtime::Send<NativeObject*>(Runtime::CreateInstance(Runtime::LookupClass("NSWindow")),
                                        NativeSelector::Register("initWithContentRect:styleMask:backing:defer:"),
                                        contentRect, style, 2u, static_cast<BOOL>(NO));
}

NativeObject* MakeKeyNativeWindow(NSRect contentRect, unsigned style)
{
    NativeObject* window = MakeNativeWindow(contentRect, style);
    // The cast makes the sender argument an object pointer; a bare nullptr would be passed as its
    // own type.
    Runtime::Send<void>(window, NativeSelector::Register("makeKeyAndOrderFront:"), static_cast<NativeObject*>(nullptr));
    return window;
}

NativeObject* ContentViewOf(NativeObject* window)
{
    return Runtime::Send<NativeObject*>(window, NativeSelector::Register("contentView"));
}

NSRect FrameOf(NativeObject* object)
{
    return Runtime::Send<NSRect>(object, NativeSelector::Register("frame"));
}

NativeObject* MakeMouseEvent(unsigned type, NSPoint locationInWindow, unsigned modifiers)
{
    Platform::AppKit::SEventRecord record;
    record.type = type;
    record.locationInWindow = locationInWindow;
    record.modifierFlags = modifiers;
    record.clickCount = 1;
    return Platform::AppKit::MakeEvent(record);
}

NativeObject* MakeKeyEvent(unsigned type, const std::string& characters, const std::string& ignoringModifiers,
                           unsigned modifiers)
{
    Platform::AppKit::SEventRecord record;
    record.type = type;
    record.characters = characters;
    record.charactersIgnoringModifiers = ignoringModifiers;
    record.modifierFlags = modifiers;
    return Platform::AppKit::MakeEvent(record);
}

NativeObject* MakeOwnableNativeWindow(NSRect contentRect, unsigned style)
{
    // Built once per process, since a second class could not be registered under the same name.
    static Runtime::Class* const cls = [] {
        Runtime::Class* ownable = Runtime::AllocateClass("OrvakTest_OwnableWindow", Runtime::LookupClass("NSWindow"));
        // An instance variable can only be added between allocating the class and registering it.
        Runtime::AddIvar(ownable, "m_GUIWindowBaseMember", "^{CWindowBase=}");
        Runtime::RegisterClass(ownable);
        return ownable;
    }();
    return Runtime::Send<NativeObject*>(Runtime::CreateInstance(cls),
                                        NativeSelector::Register("initWithContentRect:styleMask:backing:defer:"),
                                        contentRect, style, 2u, static_cast<BOOL>(NO));
}

void CNativeTest::SetUp()
{
    ASSERT_TRUE(Platform::AppKit::ApplicationLoad());
    Platform::AppKit::Driver::Reset();
}

void CNativeTest::TearDown()
{
    // Windows are ordered out first and the pump runs while the kept objects still exist; only
    // then are those released.
    for (NativeObject* window : Platform::AppKit::Driver::Windows())
        Runtime::Send<void>(window, NativeSelector::Register("orderOut:"), static_cast<NativeObject*>(nullptr));
    Platform::AppKit::Driver::Pump();
    for (NativeObject* object : m_kept)
        Runtime::Release(object);
    m_kept.clear();
    Platform::AppKit::Driver::Reset();
}

// Takes over the caller's reference without retaining, so an object the caller merely borrows must
// not be passed.
NativeObject* CNativeTest::Keep(NativeObject* object)
{
    m_kept.push_back(object);
    return object;
}
} // namespace OrvakTest

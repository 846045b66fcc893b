/*
 * Builds one fixed scene from core views and can draw it without a display into a PNG file. The
 * scene builder does not care which back end is running, so the same calls serve a real window and
 * the headless picture it is compared with. Each view is made with a reference of its own, which
 * Add hands over to its parent, so the returned window holds the whole tree. The headless path
 * must start the application first, then build, display and take the snapshot.
 */
#include "PictureScene.h"

#include "GtkTestSupport.h"

#include "Platform/AppKit/AppKitTestSupport.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/MessageSend.h"

#include <cstdio>
#include <vector>

namespace GtkTest
{
namespace
{
using namespace Platform::Runtime;
namespace AppKit = Platform::AppKit;

void DrawGL(Object* self, Selector, NSRect)
{
    AppKitTest::DrawBlueWithRedMiddle(self, static_cast<Object*>(GetIvar(self, "m_context")));
}

// Leaving its window, the view lets its context go of it, as a GL widget does.
void GLMovedToWindow(Object* self, Selector)
{
    // The message also comes when the view enters a window; a nil window is what tells leaving
    // from entering, and only then is the drawable cleared.
    if (Send<Object*>(self, S("window")) == nullptr)
        Send<void>(static_cast<Object*>(GetIvar(self, "m_context")), S("clearDrawable"));
}

// The context is released first, because the superclass's dealloc ends the object and its instance
// variable with it.
void DeallocGL(Object* self, Selector cmd)
{
    Release(static_cast<Object*>(GetIvar(self, "m_context")));
    SendSuper<void>(self, LookupClass("NSView"), cmd);
}

Object* MakeGLView(NSRect frame)
{
    // The class is made on the first call and kept, as its name can be registered only once. The
    // instance variable has to be added before RegisterClass, which fixes the layout of the
    // instances.
    static Class* const cls = [] {
        Class* c = AllocateClass("GtkTest_GLView", LookupClass("NSView"));
        AddIvar(c, "m_context", "@");
        AddMethod(c, S("drawRect:"), &DrawGL, "v@:{_NSRect={_NSPoint=ff}{_NSSize=ff}}");
        AddMethod(c, S("viewDidMoveToWindow"), &GLMovedToWindow, "v@:");
        AddMethod(c, S("dealloc"), &DeallocGL, "v@:");
        RegisterClass(c);
        return c;
    }();
    // The list is passed as a bare pointer without a length, so the closing 0 is what ends it.
    const std::vector<unsigned> attributes = {73, 5, 12, 32, 0};
    Object* format = Send<Object*>(CreateInstance(LookupClass("NSOpenGLPixelFormat")), S("initWithAttributes:"),
                                   attributes.data());
    Object* context = Send<Object*>(CreateInstance(LookupClass("NSOpenGLContext")), S("initWithFormat:shareContext:"),
                                    format, static_cast<Object*>(nullptr));
    Release(format);
    Object* view = Send<Object*>(CreateInstance(cls), S("initWithFrame:"), frame);
    // The view owns its context.
    SetIvar(view, "m_context", context);
    return view;
}

// Takes over the caller's reference: after the call only the parent keeps the view alive. That
// lets a freshly made view be passed straight in.
void Add(Object* parent, Object* view)
{
    Send<void>(parent, S("addSubview:"), view);
    Release(view);
}
} // namespace

Object* BuildPictureWindow()
{
    Object* window = AppKitTest::MakeWindow("picture", NSMakeRect(200, 400, kPictureWidth, kPictureHeight),
                                            AppKit::NSTitledWindowMask);
    Object* content = Send<Object*>(window, S("contentView"));
    Add(content, AppKitTest::MakeView("back", NSMakeRect(0, 0, kPictureWidth, kPictureHeight), AppKitTest::kFills,
                                      0x2F6FA8));
    Add(content, AppKitTest::MakeView("patch", NSMakeRect(10, 140, 60, 40), AppKitTest::kFills, 0xE0A030));

    Object* box = Send<Object*>(CreateInstance(LookupClass("NSButton")), S("initWithFrame:"),
                                NSMakeRect(10, 100, 140, 20));
    Send<void>(box, S("setButtonType:"), static_cast<unsigned>(AppKit::NSSwitchButton));
    Send<void>(box, S("setTitle:"), Platform::Foundation::ConstantString("Check box"));
    Send<void>(box, S("setState:"), static_cast<int>(AppKit::NSOnState));
    Add(content, box);

    Object* field = Send<Object*>(CreateInstance(LookupClass("NSTextField")), S("initWithFrame:"),
                                  NSMakeRect(10, 60, 150, 22));
    Send<void>(field, S("setStringValue:"), Platform::Foundation::ConstantString("Text 1.25 dB"));
    Add(content, field);

    // A push button under a parent that drew top-down text before it: its title stands upright.
    Object* topDown = AppKitTest::MakeView("top-down", NSMakeRect(10, 10, 150, 40),
                                           AppKitTest::kFills | AppKitTest::kLeavesTopDownText, 0xD8D8D8);
    Object* push = Send<Object*>(CreateInstance(LookupClass("NSButton")), S("initWithFrame:"),
                                 NSMakeRect(10, 8, 100, 24));
    Send<void>(push, S("setTitle:"), Platform::Foundation::ConstantString("Typed"));
    // The button goes in while this function still holds its own reference to the parent view,
    // which the next call gives up.
    Add(topDown, push);
    Add(content, topDown);

    Add(content, MakeGLView(NSMakeRect(180, 40, 100, 100)));
    Send<void>(window, S("orderFront:"), static_cast<Object*>(nullptr));
    return window;
}

int WriteHeadlessPicture(const std::string& path)
{
    if (!AppKit::Start(AppKit::EBackendKind::Headless))
        return 1;
    Object* window = BuildPictureWindow();
    AppKit::Driver::DisplayAll();
    const std::vector<unsigned char> png = AppKit::Driver::SnapshotPng(window);
    FILE* file = std::fopen(path.c_str(), "wb");
    // An empty snapshot counts as a failure just as a file that cannot be opened does, so the
    // caller never takes status 0 for a missing picture.
    if (file == nullptr || png.empty())
        return 1;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // as well, since buffered bytes may fail to reach the disk only then.
    return std::fclose(file) == 0 && written ? 0 : 1;
}
} // namespace GtkTest

/*
 * Builds NSView and NSWindow subclasses at run time whose methods write what they are asked to a
 * shared log, and gives tests the means to create them, press and drag on them and read that log.
 * A view's behaviour comes from the flags and colour kept in its instance variables, which the
 * method bodies read on each call. Input travels from the driver through AppKit to these methods,
 * which add a line and then answer, stop or hand the call to the superclass. The fixture clears
 * the log around each test.
 */
#include "AppKitTestSupport.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/String.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Graphics/Context.h"
#include "Platform/Runtime/MessageSend.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

namespace AppKitTest
{
namespace
{
using namespace Platform::Runtime;
namespace AppKit = Platform::AppKit;

// The label is still null while the init method runs, so a call logged that early shows "?" in
// place of a name.
const char* LabelOf(Object* self)
{
    const char* label = static_cast<const char*>(GetIvar(self, "m_label"));
    return label != nullptr ? label : "?";
}

// The flags are an integer kept in a pointer-sized variable, so they are cast back here and never
// dereferenced.
std::uintptr_t FlagsOf(Object* self)
{
    return reinterpret_cast<std::uintptr_t>(GetIvar(self, "m_flags"));
}

// A line is message, label and optional detail, parted by single spaces, as in "mouseDown: A
// 10,5". Tests match lines by prefix, so this order matters.
void Note(const char* message, Object* self, const std::string& detail = {})
{
    Log().push_back(std::string(message) + " " + LabelOf(self) + (detail.empty() ? "" : " " + detail));
}

// Declared early because the methods below need the class to find its superclass, while its
// definition needs their addresses.
Class* TestViewClass();

signed char FlippedAnswer(Object* self, Selector)
{
    return (FlagsOf(self) & kFlipped) != 0 ? 1 : 0;
}

signed char OpaqueAnswer(Object* self, Selector)
{
    return (FlagsOf(self) & kOpaque) != 0 ? 1 : 0;
}

// Logged before the flag is read, so a refusal leaves a line too.
signed char AcceptsFirstResponder(Object* self, Selector)
{
    Note("acceptsFirstResponder", self);
    return (FlagsOf(self) & kAcceptsFirstResponder) != 0 ? 1 : 0;
}

signed char BecomeFirstResponder(Object* self, Selector)
{
    Note("becomeFirstResponder", self);
    // This flag works the other way round from the accepting ones: a view with no flags agrees to
    // become first responder.
    return (FlagsOf(self) & kRefusesBecome) != 0 ? 0 : 1;
}

signed char ResignFirstResponder(Object* self, Selector)
{
    Note("resignFirstResponder", self);
    return (FlagsOf(self) & kRefusesResign) != 0 ? 0 : 1;
}

signed char AcceptsFirstMouse(Object* self, Selector, Object*)
{
    return (FlagsOf(self) & kAcceptsFirstMouse) != 0 ? 1 : 0;
}

Object* HitTest(Object* self, Selector cmd, NSPoint point)
{
    if ((FlagsOf(self) & kHitsNothing) != 0)
        return nullptr;
    // The superclass is taken from the class that defines this method, not from the class of self.
    // For an object of a further subclass, the latter would lead back here and recurse without
    // end.
    return SendSuper<Object*>(self, GetSuperclass(TestViewClass()), cmd, point);
}

void Input(Object* self, Selector cmd, Object* event)
{
    const std::string name = cmd.Name();
    // "ouse" matches both "mouseDown:" and "rightMouseDown:" whatever the case of the m;
    // scrollWheel: carries a position too but lacks those letters.
    const bool mouse = name.find("ouse") != std::string::npos || name == "scrollWheel:";
    std::string detail = mouse ? Where(self, event) : std::string();
    if (name == "flagsChanged:")
    {
        char flags[16];
        std::snprintf(flags, sizeof flags, "0x%X", Send<unsigned>(event, Selector::Register("modifierFlags")));
        detail = flags;
    }
    Note(cmd.Name(), self, detail);
    // Runs a nested loop that takes only drags and the release, and logs each as "tracked" with
    // its type and position. It ends at the release, so a press without one keeps waiting. A
    // tracked press returns before the kPassesInput test and never reaches NSView.
    if (name == "mouseDown:" && (FlagsOf(self) & kTracksClicks) != 0)
    {
        const unsigned long long mask =
            AppKit::EventMaskOf(AppKit::NSLeftMouseUp) | AppKit::EventMaskOf(AppKit::NSLeftMouseDragged);
        for (;;)
        {
            Object* next = AppKit::NextEvent(mask);
            const unsigned type = Send<unsigned>(next, Selector::Register("type"));
            Note("tracked", self, std::to_string(type) + " " + Where(self, next));
            if (type == AppKit::NSLeftMouseUp)
                break;
        }
        return;
    }
    if ((FlagsOf(self) & kPassesInput) != 0)
        SendSuper<void>(self, GetSuperclass(TestViewClass()), cmd, event);
}

signed char PerformKeyEquivalent(Object* self, Selector cmd, Object* event)
{
    Note("performKeyEquivalent:", self);
    if ((FlagsOf(self) & kTakesKeyEquivalents) != 0)
        return 1;
    return SendSuper<signed char>(self, GetSuperclass(TestViewClass()), cmd, event);
}

// Serves both lockFocus and unlockFocus; the selector tells them apart in the log.
void Focus(Object* self, Selector cmd)
{
    Note(cmd.Name(), self);
}

void DrawRect(Object* self, Selector, NSRect rect)
{
    auto text = [](NSRect r) {
        char out[96];
        // %g drops trailing zeros, so a rectangle logs as "0,0,100,50".
        std::snprintf(out, sizeof out, "%g,%g,%g,%g", r.origin.x, r.origin.y, r.size.width, r.size.height);
        return std::string(out);
    };
    // The box asked for, then each rectangle being drawn.
    std::string detail = text(rect);
    // Starting from null and zero makes the loop below a no-op if the call fills in nothing.
    const NSRect* rects = nullptr;
    int count = 0;
    Send<void>(self, Selector::Register("getRectsBeingDrawn:count:"), &rects, &count);
    for (int i = 0; i < count; ++i)
        detail += (i == 0 ? " | " : " ; ") + text(rects[i]);
    Note("drawRect:", self, detail);
    const std::uintptr_t flags = FlagsOf(self);
    if ((flags & (kFills | kFillsTopLeftAfterFlip | kLeavesTopDownText)) == 0)
        return;
    Object* context = AppKit::NSGraphicsContextClass::currentContext();
    auto* port = static_cast<Platform::Graphics::Context*>(Send<void*>(context, Selector::Register("graphicsPort")));
    // Set before the fill test, so a view can leave this matrix behind with or without filling. It
    // is not put back here.
    if ((flags & kLeavesTopDownText) != 0)
        Platform::Graphics::SetTextMatrix(port, {1.0, 0.0, 0.0, -1.0, 0.0, 0.0});
    if ((flags & (kFills | kFillsTopLeftAfterFlip)) == 0)
        return;
    // The colour is packed as 0xRRGGBB: 0xFF8000 gives red 255/255, green 128/255 and blue 0.
    const auto rgb = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(GetIvar(self, "m_fill")));
    Platform::Graphics::SetFillColor(port, {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                                            (rgb & 0xFF) / 255.0, 1.0});
    if ((flags & kFillsTopLeftAfterFlip) != 0)
    {
        const NSRect bounds = Send<NSRect>(self, Selector::Register("bounds"));
        // Moving by the height and then negating y maps y to height - y. With a height of 50, the
        // 10 by 10 square at the origin lands at 40 to 50 in the earlier coordinates. Swapping the
        // two calls would put it outside the bounds.
        Platform::Graphics::TranslateCTM(port, 0, bounds.size.height);
        Platform::Graphics::ScaleCTM(port, 1, -1);
        Platform::Graphics::FillRect(port, {0, 0, 10, 10});
        return;
    }
    Platform::Graphics::FillRect(port, {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height});
}

void DidMoveToWindow(Object* self, Selector)
{
    Object* window = Send<Object*>(self, Selector::Register("window"));
    Note("viewDidMoveToWindow", self, window != nullptr ? "in" : "out");
}

void Dealloc(Object* self, Selector cmd)
{
    // The label must be read before the superclass call, which ends the object's life.
    Note("dealloc", self);
    // Views and windows share this method, so the superclass comes from the object's own class.
    // That holds while the object's class is the very one this method was added to.
    SendSuper<void>(self, GetSuperclass(GetObjectClass(self)), cmd);
}

Class* TestViewClass()
{
    // The static runs the lambda once, so the class name is registered a single time. Instance
    // variables have to be added before RegisterClass, which fixes the instance layout.
    static Class* const cls = [] {
        Class* c = AllocateClass("AppKitTest_View", LookupClass("NSView"));
        AddIvar(c, "m_label", "*");
        AddIvar(c, "m_flags", "^v");
        AddIvar(c, "m_fill", "^v");
        AddMethod(c, Selector::Register("isFlipped"), &FlippedAnswer, "c@:");
        AddMethod(c, Selector::Register("isOpaque"), &OpaqueAnswer, "c@:");
        AddMethod(c, Selector::Register("acceptsFirstResponder"), &AcceptsFirstResponder, "c@:");
        AddMethod(c, Selector::Register("becomeFirstResponder"), &BecomeFirstResponder, "c@:");
        AddMethod(c, Selector::Register("resignFirstResponder"), &ResignFirstResponder, "c@:");
        AddMethod(c, Selector::Register("acceptsFirstMouse:"), &AcceptsFirstMouse, "c@:@");
        AddMethod(c, Selector::Register("hitTest:"), &HitTest, "@@:{_NSPoint=ff}");
        // One function serves all these selectors and tells them apart by name, so a new entry
        // here needs its position or flags detail considered in Input.
        for (const char* input : {"mouseDown:", "mouseDragged:", "mouseUp:", "rightMouseDown:", "rightMouseUp:",
                                  "scrollWheel:", "keyDown:", "keyUp:", "flagsChanged:", "mouseEntered:",
                                  "mouseExited:", "mouseMoved:"})
            AddMethod(c, Selector::Register(input), &Input, "v@:@");
        AddMethod(c, Selector::Register("performKeyEquivalent:"), &PerformKeyEquivalent, "c@:@");
        AddMethod(c, Selector::Register("lockFocus"), &Focus, "v@:");
        AddMethod(c, Selector::Register("unlockFocus"), &Focus, "v@:");
        AddMethod(c, Selector::Register("drawRect:"), &DrawRect, "v@:{_NSRect={_NSPoint=ff}{_NSSize=ff}}");
        AddMethod(c, Selector::Register("viewDidMoveToWindow"), &DidMoveToWindow, "v@:");
        AddMethod(c, Selector::Register("dealloc"), &Dealloc, "v@:");
        RegisterClass(c);
        return c;
    }();
    return cls;
}

void WindowNote(Object* self, Selector cmd)
{
    Note(cmd.Name(), self);
}

void WindowKeyDown(Object* self, Selector cmd, Object* event)
{
    Note(cmd.Name(), self);
    SendSuper<void>(self, LookupClass("NSWindow"), cmd, event);
}

void WindowBecomeKey(Object* self, Selector cmd)
{
    Note(cmd.Name(), self);
}

Class* TestWindowClass()
{
    static Class* const cls = [] {
        Class* c = AllocateClass("AppKitTest_Window", LookupClass("NSWindow"));
        // Windows carry a label only, so methods that read the flags must not be added to this
        // class.
        AddIvar(c, "m_label", "*");
        AddMethod(c, Selector::Register("becomeKeyWindow"), &WindowBecomeKey, "v@:");
        AddMethod(c, Selector::Register("resignKeyWindow"), &WindowNote, "v@:");
        AddMethod(c, Selector::Register("keyDown:"), &WindowKeyDown, "v@:@");
        AddMethod(c, Selector::Register("dealloc"), &Dealloc, "v@:");
        RegisterClass(c);
        return c;
    }();
    return cls;
}
} // namespace

// One list for the whole process, handed out by reference: copy lines that must outlast the next
// clear.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
    {
        // A line shorter than the prefix does not match, and an empty prefix matches every line.
        // "mouse" finds "mouseDown: A 3,4" but not "rightMouseDown: A 3,4".
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line);
    }
    return found;
}

std::vector<std::string> LogOf(const std::string& prefix)
{
    return LinesStartingWith(Log(), prefix);
}

// The view keeps the label's pointer, not its text, so the label must stay valid until the dealloc
// line is written; a string literal does.
Object* MakeView(const char* label, NSRect frame, std::uintptr_t flags, std::uint32_t rgb)
{
    Object* view = Send<Object*>(CreateInstance(TestViewClass()), Selector::Register("initWithFrame:"), frame);
    SetIvar(view, "m_label", const_cast<char*>(label));
    SetIvar(view, "m_flags", reinterpret_cast<void*>(flags));
    SetIvar(view, "m_fill", reinterpret_cast<void*>(static_cast<std::uintptr_t>(rgb)));
    return view;
}

// Replaces the whole set, so flags to be kept must be passed again.
void SetFlags(Object* view, std::uintptr_t flags)
{
    SetIvar(view, "m_flags", reinterpret_cast<void*>(flags));
}

std::string Where(Object* view, Object* event)
{
    const NSPoint base = Send<NSPoint>(event, Selector::Register("locationInWindow"));
    // A null source view means window coordinates, so the result is in the view's own system,
    // flipped or not.
    const NSPoint at =
        Send<NSPoint>(view, Selector::Register("convertPoint:fromView:"), base, static_cast<Object*>(nullptr));
    char text[64];
    std::snprintf(text, sizeof text, "%g,%g", at.x, at.y);
    return text;
}

Object* MakeWindow(const char* label, NSRect content, unsigned style)
{
    Object* window = Send<Object*>(CreateInstance(TestWindowClass()),
                                   Selector::Register("initWithContentRect:styleMask:backing:defer:"), content, style,
                                   2u, static_cast<signed char>(0));
    SetIvar(window, "m_label", const_cast<char*>(label));
    return window;
}

void DrawBlueWithRedMiddle(Object* view, Object* context)
{
    if (Send<Object*>(context, Selector::Register("view")) != view)
        Send<void>(context, Selector::Register("setView:"), view);
    Send<void>(context, Selector::Register("makeCurrentContext"));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1, 0, 0, 1);
    // The square spans -0.5 to 0.5 of a -1 to 1 range, the middle half each way: in a 200 by 100
    // viewport, red covers x 50 to 150 and y 25 to 75.
    glBegin(GL_QUADS);
    glVertex3f(-0.5f, -0.5f, 0);
    glVertex3f(0.5f, -0.5f, 0);
    glVertex3f(0.5f, 0.5f, 0);
    glVertex3f(-0.5f, 0.5f, 0);
    glEnd();
    Send<void>(context, Selector::Register("flushBuffer"));
}

void PressAndDrag(Object* window, NSPoint down, const std::vector<NSPoint>& path)
{
    // Posted now, the moves run while the press's tracking loop turns the run loop.
    Platform::Foundation::IRunLoop& loop = Platform::Foundation::CThread::Main()->RunLoop();
    for (const NSPoint& to : path)
        loop.Post([window, to] { AppKit::Driver::MouseDrag(window, static_cast<int>(to.x), static_cast<int>(to.y)); });
    // An empty path makes a plain click, released where it was pressed. Fractions are cut off on
    // the way to the driver, so 10.7 becomes 10.
    const NSPoint last = path.empty() ? down : path.back();
    loop.Post([window, last] { AppKit::Driver::MouseUp(window, static_cast<int>(last.x), static_cast<int>(last.y)); });
    // Must come last: a tracking view holds this call until the release arrives, so a release
    // posted afterwards would never be reached.
    AppKit::Driver::MouseDown(window, static_cast<int>(down.x), static_cast<int>(down.y));
}

void CAppKitTest::SetUp()
{
    ASSERT_TRUE(AppKit::ApplicationLoad());
    AppKit::Driver::Reset();
    // Cleared after the reset, so lines the reset may cause do not reach the test.
    Log().clear();
}

void CAppKitTest::TearDown()
{
    for (Object* window : AppKit::Driver::Windows())
        Send<void>(window, Selector::Register("orderOut:"), static_cast<Object*>(nullptr));
    // Pumped after the windows are ordered out and before the log is cleared, so late lines do not
    // leak into the next test.
    AppKit::Driver::Pump();
    Log().clear();
}
} // namespace AppKitTest

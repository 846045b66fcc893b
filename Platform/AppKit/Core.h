#pragma once

#include "Platform/AppKit/Backend/Backend.h"
#include "Platform/AppKit/ClickCounter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Types.h"
#include "Platform/Runtime/Runtime.h"

#include <cairo.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// For the stand-in's own sources only: the state of views, windows and the application, and the
// geometry every part of the core shares.
namespace Platform::Graphics
{
struct Context;
}

namespace Platform::AppKit::Detail
{
using Runtime::Object;

struct SView
{
    // In the superview's coordinates.
    NSRect frame{{0.0f, 0.0f}, {0.0f, 0.0f}};
    // Where the view's own coordinates start; only clip views move it, to scroll.
    NSPoint boundsOrigin{0.0f, 0.0f};
    Object* superview = nullptr;
    Object* window = nullptr;
    // A mutable array, back to front, made on first need; it retains the subviews.
    Object* subviews = nullptr;
    // Where this view was last known to stand in its superview's subviews: right unless a sibling
    // before it came or went since.
    std::size_t placeHint = 0;
    bool hidden = false;
    bool postsFrameChanges = false;
    CGFloat alpha = 1.0f;
    // Retained tracking areas, in the order added.
    std::vector<Object*> trackingAreas;
    struct STooltipRect
    {
        int tag = 0;
        NSRect rect{{0.0f, 0.0f}, {0.0f, 0.0f}};
        Object* owner = nullptr;
        void* userData = nullptr;
    };
    // By tag: tags grow with each registration, so this is also the order they were added in, and a
    // removal finds its own without walking the others.
    std::map<int, STooltipRect> tooltips;
    int nextTooltipTag = 1;
};

struct SWindow
{
    // On the screen, native coordinates.
    NSRect frame{{0.0f, 0.0f}, {0.0f, 0.0f}};
    unsigned style = 0;
    Object* title = nullptr;
    CGFloat alpha = 1.0f;
    int level = 0;
    int number = 0;
    bool visible = false;
    bool releasedWhenClosed = true;
    bool closing = false;
    bool hasShadow = true;
    bool excludedFromWindowsMenu = false;
    Object* parent = nullptr;
    std::vector<Object*> children;
    // Retained; the content view is its only subview.
    Object* frameView = nullptr;
    Object* contentView = nullptr;
    Object* firstResponder = nullptr;
    Object* defaultButtonCell = nullptr;
    // The views that received each button's down, retained until its up: left, right, other.
    Object* mouseDownViews[3] = {nullptr, nullptr, nullptr};
    // Made on first request, retained: close, miniaturize and zoom.
    Object* standardButtons[3] = {nullptr, nullptr, nullptr};
    bool autorecalculatesKeyViewLoop = false;
    // The window's one field editor, made on first need; never in the view tree.
    Object* fieldEditor = nullptr;
    unsigned modifierFlags = 0;
    CClickCounter clicks;
    // The content's pixels, recreated when the content changes size, and what needs drawing.
    cairo_surface_t* backing = nullptr;
    std::vector<SPixelRect> dirty;
    SDisplayCounts displayCounts;
    // When its last display pass ran (the main loop's clock), and whether the back end lost pixels
    // since: those are drawn at once, whatever the refresh interval.
    std::uint64_t lastPassNs = 0;
    bool exposed = false;
    // The back end's window showing this one, made when first shown (none with Headless), and the
    // core's side of it, which the peer calls.
    std::unique_ptr<IWindowPeerClient> peerClient;
    std::unique_ptr<IWindowPeer> peer;
    bool peerAsked = false;
};

struct SApplication
{
    // Front to back; not retained (a window leaves the list when it closes or goes).
    std::vector<Object*> windows;
    Object* keyWindow = nullptr;
    // Retained events waiting for sendEvent:.
    std::deque<Object*> queue;
    bool drainPosted = false;
    // Tracking loops running (NextEvent): while one runs, queued events wait for it.
    int trackingDepth = 0;
    bool displayObserverAdded = false;
    int nextWindowNumber = 1;
    // While a display pass draws a view: the rectangles being drawn, in that view's coordinates.
    std::vector<NSRect> rectsBeingDrawn;
    Object* currentContext = nullptr;
    // Modal sessions, innermost last.
    struct SModalSession
    {
        Object* window = nullptr;
        bool ended = false;
        int response = 0;
    };
    std::vector<SModalSession> modalSessions;
    // Steps scripted for the next modal sessions, run one per turn.
    std::deque<std::function<void()>> modalSteps;
    // Run after every display pass (the OpenGL module lets no context stay current).
    void (*endOfPass)() = nullptr;
    // Every window's display passes together, closed windows included.
    SDisplayCounts displayCounts;
    // Zero: a pass after every turn of the main loop. Otherwise a window's changes wait until this
    // long after its last pass, so that changes between two refreshes are drawn together; user input
    // since the last pass draws at once. The one-shot timer wakes the loop for a pass held back.
    std::uint64_t displayIntervalNs = 0;
    Foundation::TimerId displayTimer;
    std::uint64_t displayTimerDueNs = 0;
    bool inputSincePass = false;
};

[[nodiscard]] SApplication& App();
[[nodiscard]] Runtime::Class* ViewClass();
[[nodiscard]] Runtime::Class* WindowClass();
[[nodiscard]] SView* ViewOf(Object* view);
[[nodiscard]] SWindow* WindowOf(Object* window);

// Sending the overridable questions.
[[nodiscard]] bool IsFlipped(Object* view);
[[nodiscard]] bool IsHidden(Object* view);

// The subviews, back to front (a copy: callers may send messages that change the tree).
[[nodiscard]] std::vector<Object*> Subviews(Object* view);

// A point of the view's coordinates in its superview's, and back; by the pixel rule.
[[nodiscard]] NSPoint ToSuperview(Object* view, NSPoint point);
[[nodiscard]] NSPoint FromSuperview(Object* view, NSPoint point);

// A point between the view's coordinates and its window's base coordinates (nil view: unchanged).
[[nodiscard]] NSPoint ToBase(Object* view, NSPoint point);
[[nodiscard]] NSPoint FromBase(Object* view, NSPoint point);

// The view's rectangle in its window's content pixels (top-left origin), unclipped; and the part
// of it that its ancestors let show (empty when none, or when it is not in a window's content).
[[nodiscard]] SPixelRect ContentPixels(Object* view);
[[nodiscard]] SPixelRect VisiblePixels(Object* view);
// A subview's rectangle in content pixels from its superview's, for walks down the tree that know it.
[[nodiscard]] SPixelRect SubviewPixels(const SView& subview, const SPixelRect& superviewPixels);

// Between the window's content pixels and its base coordinates.
[[nodiscard]] NSPoint BaseFromContentPixel(Object* window, SPixelPoint pixel);
[[nodiscard]] int ContentHeight(Object* window);
[[nodiscard]] int ContentWidth(Object* window);

[[nodiscard]] SPixelRect Intersect(const SPixelRect& a, const SPixelRect& b);
[[nodiscard]] bool IsEmpty(const SPixelRect& rect);

// The window's peer, made on first need with the window's present state; null when the back end
// shows nothing.
[[nodiscard]] IWindowPeer* PeerOf(Object* window);
// The window's peer if it has one already.
[[nodiscard]] IWindowPeer* ExistingPeerOf(Object* window);
// Drops the window's peer (its dealloc).
void DropPeer(Object* window);
// Where the window's content lies on the screens, top-left pixels of the first screen.
[[nodiscard]] SPixelRect ScreenContentPixels(Object* window);

// Turns a back end's input event of the window into the events the core sends (a change of the
// modifier keys first becomes a flags-changed event) and queues them.
void DeliverInput(Object* window, const SInputEvent& event);

// Marks content pixels of the window for the next display pass.
void Invalidate(Object* window, const SPixelRect& pixels);

// Gives the view and its subtree a window, telling each one of the change once, depth first.
void MoveToWindow(Object* view, Object* window);

// Runs a display pass over every window that needs one, as the refresh interval lets it (the turn
// observer's); over every one that needs it, now; over one window.
void DisplayAll();
void DisplayAllNow();
void DisplayWindow(Object* window);

// The window list and key status.
void OrderWindow(Object* window, int place, Object* relativeTo);
void PassKeyStatusOn(Object* leaving);
void ForgetWindow(Object* window);

// Queues an event for sendEvent: (takes over the reference) and makes sure the queue drains.
void QueueEvent(Object* event);
// Sends every queued event; answers whether any was sent.
bool DrainEvents();

// After a mouse event of the window at a content pixel: tells the tracking areas' owners of
// exits, then entries, then moves. `dragging` while a button is held.
void UpdateTracking(Object* window, SPixelPoint pointer, bool moved, bool dragging);

// The tooltip at a content pixel: the owner of the topmost tooltip rectangle there is asked for
// its text; none when there is no rectangle or the owner answers nil. `area`, when given, gets the
// rectangle's visible part in content pixels.
[[nodiscard]] std::optional<std::string> TooltipAt(Object* window, SPixelPoint pixel, SPixelRect* area = nullptr);

// A subview is leaving the view: a clip view whose document it is lets go of it.
void SubviewLeaving(Object* view, Object* subview);

// Releases a view's tracking areas and forgets its tooltips (its dealloc).
void DropViewExtras(Object* view);

// The view's rectangle in its own coordinates as content pixels of its window, unclipped.
[[nodiscard]] SPixelRect ViewRectToContentPixels(Object* view, NSRect rect);

// The window's field editor while it edits a field; null otherwise.
[[nodiscard]] Object* ActiveFieldEditor(Object* window);

// Class-level method definers of the core.
void DefineResponderMethods();
void DefineViewMethods();
void DefineWindowMethods();
void DefineApplicationMethods();
void DefineGraphicsContextMethods();
void DefineTrackingMethods();
void DefineOpenGLMethods();
// The OpenGL context object made current by makeCurrentContext; not retained.
[[nodiscard]] Runtime::Object*& CurrentGLObject();
void DefineControlMethods();
void DefineTextFieldMethods();
} // namespace Platform::AppKit::Detail

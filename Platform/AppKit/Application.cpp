#include "Platform/AppKit/Application.h"

#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Headless/HeadlessBackend.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/Foundation/PosixRunLoop.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/PlatformModule.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Platform::AppKit
{
namespace
{
struct SApplicationState
{
    std::unique_ptr<IBackend> backend;
    EBackendKind kind = EBackendKind::Auto;
    Runtime::Object* application = nullptr;
};

SApplicationState& State()
{
    // Never destroyed: objects released during static destruction may still ask for it.
    static SApplicationState* const state = new SApplicationState;
    return *state;
}
// The back end with real windows lives in the Gtk module, loaded only when windows are asked for.
std::unique_ptr<IBackend> CreateWindowBackend(std::string& reason)
{
    using Create = IBackend* (*)(std::string*);
    const auto create = reinterpret_cast<Create>(Runtime::FindPlatformModuleEntry("gtk", "OrvakCreateGtkBackend", reason));
    return std::unique_ptr<IBackend>(create != nullptr ? create(&reason) : nullptr);
}
} // namespace

bool Start(EBackendKind kind)
{
    std::string why;
    const bool started = Start(kind, why);
    if (why.empty())
        return started;
    if (started)
        std::fprintf(stderr, "no window can be opened (%s): running without a display\n", why.c_str());
    else
        std::fprintf(stderr, "no window can be opened: %s\n", why.c_str());
    return started;
}

bool Start(EBackendKind kind, std::string& why)
{
    why.clear();
    SApplicationState& state = State();
    if (state.backend)
        return kind == EBackendKind::Auto || kind == state.kind;
    if (!Foundation::CThread::Main()->IsCurrent())
    {
        Runtime::ReportMisuse("the application starts on the main thread");
        return false;
    }
    std::unique_ptr<IBackend> backend;
    EBackendKind running = EBackendKind::Headless;
    if (kind != EBackendKind::Headless)
    {
        backend = CreateWindowBackend(why);
        if (backend != nullptr)
        {
            running = EBackendKind::Gtk;
            why.clear();
        }
        else
        {
            if (why.empty())
                why = "the window back end did not start";
            if (kind == EBackendKind::Gtk)
                return false;
        }
    }
    if (backend == nullptr)
        backend = std::make_unique<CHeadlessBackend>();
    RegisterAppKitClasses();
    state.backend = std::move(backend);
    state.kind = running;
    if (auto* loop = dynamic_cast<Foundation::CPosixRunLoop*>(&Foundation::CThread::Main()->RunLoop()))
    {
        state.backend->AttachToMainLoop(*loop);
        // One display pass at the end of every turn of the main loop.
        loop->AddTurnObserver(&Detail::DisplayAll);
    }
    return true;
}

EBackendKind RunningBackend()
{
    return State().backend ? State().kind : EBackendKind::Auto;
}

bool HasLostDisplay()
{
    return State().backend && State().backend->HasLostDisplay();
}

bool ApplicationLoad()
{
    SApplicationState& state = State();
    if (state.application != nullptr)
        return true;
    RegisterAppKitClasses();
    if (!state.backend)
        Start(EBackendKind::Headless);
    state.application = Runtime::MakeImmortal(Runtime::CreateInstance(AppKitClass("NSApplication")));
    return true;
}

Runtime::Object* SharedApplication()
{
    ApplicationLoad();
    return State().application;
}

IBackend& Backend()
{
    SApplicationState& state = State();
    if (!state.backend)
    {
        // Off the main thread Start refuses; a stand-in must still answer, so Headless serves.
        if (!Start(EBackendKind::Headless))
        {
            state.backend = std::make_unique<CHeadlessBackend>();
            state.kind = EBackendKind::Headless;
        }
    }
    return *state.backend;
}

namespace
{
using Runtime::Object;
using Runtime::Selector;

bool IsInputForOtherWindows(Object* event, Object* target)
{
    const std::vector<Detail::SApplication::SModalSession>& sessions = Detail::App().modalSessions;
    if (sessions.empty())
        return false;
    static const Selector type = Selector::Register("type");
    const unsigned kind = Runtime::Send<unsigned>(event, type);
    const bool input = (kind >= NSLeftMouseDown && kind <= NSKeyUp) || kind == NSScrollWheel ||
                       (kind >= NSOtherMouseDown && kind <= NSOtherMouseDragged);
    if (!input)
        return false;
    // The modal window and the windows it holds take input; the others wait their turn.
    for (Object* w = target; w != nullptr; w = Detail::WindowOf(w)->parent)
    {
        if (w == sessions.back().window)
            return false;
    }
    return true;
}

// Keys go to the key window, whichever window the event was made for: an event put back into the
// queue after its window gave the keyboard away reaches the window that took it.
bool IsKeyboardEvent(Object* event)
{
    static const Selector type = Selector::Register("type");
    const unsigned kind = Runtime::Send<unsigned>(event, type);
    return kind == NSKeyDown || kind == NSKeyUp || kind == NSFlagsChanged;
}

void ApplicationSendEvent(Object*, Selector, Object* event)
{
    static const Selector window = Selector::Register("window");
    static const Selector sendEvent = Selector::Register("sendEvent:");
    Object* target = Runtime::Send<Object*>(event, window);
    if (IsKeyboardEvent(event) && Detail::App().keyWindow != nullptr)
        target = Detail::App().keyWindow;
    if (Detail::WindowOf(target) != nullptr && !IsInputForOtherWindows(event, target))
        Runtime::Send<void>(target, sendEvent, event);
}

constexpr int kModalTurnLimit = 10000;
// How long a loop with a user waits for input at once; any event ends the wait sooner.
constexpr uint64_t kIdleWaitNs = 1000000000ull;

int ApplicationRunModalForWindow(Object* self, Selector selector, Object* window)
{
    Detail::SApplication& app = Detail::App();
    if (Detail::WindowOf(window) == nullptr)
    {
        Foundation::ReportMisuseOf(self, selector, "no window to run");
        return NSRunAbortedResponse;
    }
    Runtime::Retain(window);
    Runtime::Send<void>(window, Selector::Register("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
    app.modalSessions.push_back(Detail::SApplication::SModalSession{window, false, 0});
    const std::size_t depth = app.modalSessions.size();
    Foundation::IRunLoop& loop = Foundation::CThread::Main()->RunLoop();
    const char* problem = nullptr;
    // With a person at the display the session waits for input; without one it must not hang.
    const bool waits = Backend().HasUser();
    bool displayLost = false;
    for (int turn = 0; !app.modalSessions[depth - 1].ended; ++turn)
    {
        // The display went away, before the session or under it: nobody will ever end it.
        if (Backend().HasLostDisplay())
        {
            displayLost = true;
            break;
        }
        if (!waits && turn == kModalTurnLimit)
        {
            problem = "a modal session passed its turn limit";
            break;
        }
        const Runtime::CAutoreleaseScope pool;
        bool worked = loop.RunOnce(0);
        if (!app.modalSessions[depth - 1].ended && !app.modalSteps.empty())
        {
            const std::function<void()> step = std::move(app.modalSteps.front());
            app.modalSteps.pop_front();
            step();
            worked = true;
        }
        if (!worked && waits && !app.modalSessions[depth - 1].ended)
        {
            loop.RunOnce(kIdleWaitNs);
            continue;
        }
        // The Headless back end has no user: with nothing left to do, nothing ever will happen.
        if (!worked && !app.modalSessions[depth - 1].ended)
        {
            problem = "a modal session went idle with nobody to end it";
            break;
        }
    }
    int response = NSRunAbortedResponse;
    if (problem != nullptr)
        Foundation::ReportMisuseOf(self, selector, problem);
    else if (!displayLost)
        response = app.modalSessions[depth - 1].response;
    app.modalSessions.resize(depth - 1);
    Runtime::Release(window);
    return response;
}

void EndModal(int response)
{
    Detail::SApplication& app = Detail::App();
    if (app.modalSessions.empty() || app.modalSessions.back().ended)
        return;
    app.modalSessions.back().ended = true;
    app.modalSessions.back().response = response;
}

void ApplicationStopModal(Object*, Selector)
{
    EndModal(NSRunStoppedResponse);
}

void ApplicationAbortModal(Object*, Selector)
{
    EndModal(NSRunAbortedResponse);
}

bool TakesAction(Object* target, Selector action)
{
    static constexpr const char* shape[] = {"v", "@", ":", "@"};
    const std::string types = Runtime::GetMethodTypes(Runtime::GetObjectClass(target), action);
    return Runtime::EncodingMatches(types.c_str(), shape, 4);
}

signed char ApplicationSendAction(Object* self, Selector, Selector action, Object* target, Object* sender)
{
    if (!action)
        return NO;
    if (target == nullptr)
    {
        // The first that takes it: the key window's field editor while it edits, then from the key
        // window's first responder up, then the application.
        static const Selector nextResponder = Selector::Register("nextResponder");
        Object* key = Detail::App().keyWindow;
        if (Object* editor = Detail::ActiveFieldEditor(key); editor != nullptr && TakesAction(editor, action))
            target = editor;
        Object* responder = key != nullptr && target == nullptr
                                ? Runtime::Send<Object*>(key, Selector::Register("firstResponder"))
                                : nullptr;
        for (int depth = 0; responder != nullptr && depth < 1000; ++depth)
        {
            if (TakesAction(responder, action))
            {
                target = responder;
                break;
            }
            responder = Runtime::Send<Object*>(responder, nextResponder);
        }
        if (target == nullptr && TakesAction(self, action))
            target = self;
    }
    if (target == nullptr || !TakesAction(target, action))
        return NO;
    Runtime::Send<void>(target, action, sender);
    return YES;
}

void ApplicationPostEvent(Object*, Selector, Object* event, signed char atStart)
{
    if (event == nullptr)
        return;
    Runtime::Retain(event);
    if (atStart != NO)
        Detail::App().queue.push_front(event);
    else
        Detail::App().queue.push_back(event);
    Detail::QueueEvent(nullptr);
}

Object* ApplicationKeyWindow(Object*, Selector)
{
    return Detail::App().keyWindow;
}
} // namespace

namespace Detail
{
SApplication& App()
{
    static SApplication* const application = new SApplication;
    return *application;
}

void QueueEvent(Object* event)
{
    SApplication& app = App();
    if (event != nullptr)
        app.queue.push_back(event);
    if (app.drainPosted || app.queue.empty())
        return;
    app.drainPosted = true;
    Foundation::CThread::Main()->RunLoop().Post([] { DrainEvents(); });
}

bool DrainEvents()
{
    SApplication& app = App();
    app.drainPosted = false;
    // A tracking loop takes its events itself; the rest go out when it ends.
    if (app.trackingDepth > 0)
        return false;
    bool sent = false;
    static const Selector sendEvent = Selector::Register("sendEvent:");
    while (!app.queue.empty())
    {
        Object* event = app.queue.front();
        app.queue.pop_front();
        {
            const Runtime::CAutoreleaseScope pool;
            Runtime::Send<void>(SharedApplication(), sendEvent, event);
        }
        Runtime::Release(event);
        sent = true;
    }
    app.inputSincePass = app.inputSincePass || sent;
    return sent;
}

Object* TakeQueued(unsigned long long mask)
{
    static const Selector typeSelector = Selector::Register("type");
    std::deque<Object*>& queue = App().queue;
    for (auto it = queue.begin(); it != queue.end(); ++it)
    {
        if ((EventMaskOf(Runtime::Send<unsigned>(*it, typeSelector)) & mask) != 0)
        {
            Object* event = *it;
            queue.erase(it);
            return event;
        }
    }
    return nullptr;
}

void DefineApplicationMethods()
{
    Runtime::Class* cls = Runtime::LookupClass("NSApplication");
    Define<&ApplicationSendEvent>(cls, "sendEvent:");
    Define<&ApplicationPostEvent>(cls, "postEvent:atStart:");
    Define<&ApplicationKeyWindow>(cls, "keyWindow");
    Define<&ApplicationRunModalForWindow>(cls, "runModalForWindow:");
    Define<&ApplicationStopModal>(cls, "stopModal");
    Define<&ApplicationAbortModal>(cls, "abortModal");
    Define<&ApplicationSendAction>(cls, "sendAction:to:from:");
}

CHeadlessBackend* HeadlessBackend()
{
    IBackend& backend = Backend();
    return State().kind == EBackendKind::Headless ? static_cast<CHeadlessBackend*>(&backend) : nullptr;
}
} // namespace Detail

Object* NextEvent(unsigned long long mask)
{
    Detail::SApplication& app = Detail::App();
    ++app.trackingDepth;
    Foundation::IRunLoop& loop = Foundation::CThread::Main()->RunLoop();
    Object* event = Detail::TakeQueued(mask);
    // Without a user, bounded as a modal session is, so that a loop nobody feeds ends instead of
    // hanging; with one, it waits for the input that ends it.
    const bool waits = Backend().HasUser();
    for (int turn = 0; event == nullptr && (waits || turn < 10000); ++turn)
    {
        // The display went away, before the control was taken or while it was held: nothing will let
        // it go.
        if (Backend().HasLostDisplay())
            break;
        const bool ran = loop.RunOnce(0);
        event = Detail::TakeQueued(mask);
        if (event == nullptr && !ran)
        {
            if (!waits)
                break;
            loop.RunOnce(kIdleWaitNs);
            event = Detail::TakeQueued(mask);
        }
    }
    if (event == nullptr)
    {
        SEventRecord record;
        record.type = NSLeftMouseUp;
        record.locationInWindow = NSPoint{-100000.0f, -100000.0f};
        event = MakeEvent(record);
    }
    else
    {
        // What a control tracks is drawn as the user moves it.
        app.inputSincePass = true;
    }
    --app.trackingDepth;
    if (app.trackingDepth == 0 && !app.queue.empty())
        Detail::QueueEvent(nullptr);
    return Runtime::Autorelease(event);
}
} // namespace Platform::AppKit

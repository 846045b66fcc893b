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

#include <memory>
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
} // namespace

bool Start(EBackendKind kind)
{
    SApplicationState& state = State();
    if (state.backend)
        return kind == EBackendKind::Auto || kind == state.kind;
    if (!Foundation::CThread::Main()->IsCurrent())
    {
        Runtime::ReportMisuse("the application starts on the main thread");
        return false;
    }
    if (kind == EBackendKind::Gtk)
        return false;
    RegisterAppKitClasses();
    state.backend = std::make_unique<CHeadlessBackend>();
    state.kind = EBackendKind::Headless;
    // One display pass at the end of every turn of the main loop.
    if (auto* loop = dynamic_cast<Foundation::CPosixRunLoop*>(&Foundation::CThread::Main()->RunLoop()))
        loop->AddTurnObserver(&Detail::DisplayAll);
    return true;
}

bool ApplicationLoad()
{
    SApplicationState& state = State();
    if (state.application != nullptr)
        return true;
    RegisterAppKitClasses();
    if (!state.backend)
        Start(EBackendKind::Auto);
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
        if (!Start(EBackendKind::Auto))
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

void ApplicationSendEvent(Object*, Selector, Object* event)
{
    static const Selector window = Selector::Register("window");
    static const Selector sendEvent = Selector::Register("sendEvent:");
    if (Object* target = Runtime::Send<Object*>(event, window))
        Runtime::Send<void>(target, sendEvent, event);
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
    // Bounded as a modal session is, so that a loop nobody feeds ends instead of hanging.
    for (int turn = 0; event == nullptr && turn < 10000; ++turn)
    {
        const bool ran = loop.RunOnce(0);
        event = Detail::TakeQueued(mask);
        if (event == nullptr && !ran)
            break;
    }
    if (event == nullptr)
    {
        SEventRecord record;
        record.type = NSLeftMouseUp;
        record.locationInWindow = NSPoint{-100000.0f, -100000.0f};
        event = MakeEvent(record);
    }
    --app.trackingDepth;
    if (app.trackingDepth == 0 && !app.queue.empty())
        Detail::QueueEvent(nullptr);
    return Runtime::Autorelease(event);
}
} // namespace Platform::AppKit

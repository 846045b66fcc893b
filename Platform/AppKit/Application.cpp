#include "Platform/AppKit/Application.h"

#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/Headless/HeadlessBackend.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/Foundation/Thread.h"

#include <memory>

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

namespace Detail
{
CHeadlessBackend* HeadlessBackend()
{
    IBackend& backend = Backend();
    return State().kind == EBackendKind::Headless ? static_cast<CHeadlessBackend*>(&backend) : nullptr;
}
} // namespace Detail
} // namespace Platform::AppKit

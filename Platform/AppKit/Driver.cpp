#include "Platform/AppKit/Driver.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/HeadlessBackend.h"
#include "Platform/AppKit/Internal.h"

#include <utility>

namespace Platform::AppKit
{
namespace
{
struct SDriverState
{
    Driver::AlertResponder alertResponder;
    std::vector<SAlertRequest> alerts;
};

SDriverState& DriverState()
{
    static SDriverState* const state = new SDriverState;
    return *state;
}
} // namespace

int Detail::RunAlert(const SAlertRequest& request)
{
    SDriverState& state = DriverState();
    state.alerts.push_back(request);
    if (state.alertResponder)
    {
        // A copy: the responder may replace itself while it answers.
        const Driver::AlertResponder responder = state.alertResponder;
        return responder(request);
    }
    return Backend().RunAlert(request);
}

void Driver::SetAlertResponder(AlertResponder responder)
{
    DriverState().alertResponder = std::move(responder);
}

const std::vector<SAlertRequest>& Driver::Alerts()
{
    return DriverState().alerts;
}

void Driver::Reset()
{
    SDriverState& state = DriverState();
    state.alertResponder = nullptr;
    state.alerts.clear();
}

ECursorShape Driver::CurrentCursor()
{
    // What the back end was told, where it keeps a record.
    if (const CHeadlessBackend* headless = Detail::HeadlessBackend())
        return headless->Cursor();
    return Detail::CurrentCursorShape();
}

void Driver::SetScreens(std::vector<SScreen> screens)
{
    if (CHeadlessBackend* headless = Detail::HeadlessBackend())
    {
        headless->SetScreens(std::move(screens));
        Detail::ForgetScreens();
    }
}

void Driver::SetPointer(SPixelPoint where)
{
    if (CHeadlessBackend* headless = Detail::HeadlessBackend())
        headless->SetPointer(where);
}
} // namespace Platform::AppKit

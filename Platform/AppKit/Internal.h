#pragma once

#include "Platform/AppKit/Backend/Backend.h"

#include <optional>
#include <string>

#include "Platform/Foundation/ClassSupport.h"
#include "Platform/Foundation/Types.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"

// For the stand-in's own sources only: how its classes get their methods.
namespace Platform::AppKit
{
class CHeadlessBackend;
} // namespace Platform::AppKit

namespace Platform::AppKit::Detail
{
// The Headless back end when it is the one running; null otherwise.
[[nodiscard]] CHeadlessBackend* HeadlessBackend();

// Runs an alert: records it, then asks the driver's responder, else the back end.
int RunAlert(const SAlertRequest& request);

// The shape of the current cursor.
[[nodiscard]] ECursorShape CurrentCursorShape();

// Runs a file panel: records it, then asks the driver's responder, else the back end.
std::optional<std::string> RunPanel(const SPanelRequest& request);

// Asks for a menu choice: records the menu and its place, then asks the driver's chooser, else the
// back end.
std::optional<std::vector<int>> ChooseMenuPath(const SMenuModel& menu, const std::optional<SMenuPlace>& place);

// Tracks a menu, opened at its place if it has one: the chosen item (+1), or null when dismissed; a
// choice of a disabled item, a separator or no item is misuse, taken as a dismissal.
[[nodiscard]] Runtime::Object* TrackMenu(Runtime::Object* menu, const std::optional<SMenuPlace>& place);

// The place of a menu opened at a rectangle of the view's own coordinates: in its window's content
// pixels; none when the view is in no window.
[[nodiscard]] std::optional<SMenuPlace> MenuPlaceAt(Runtime::Object* view, NSRect rect);

// Sends a chosen item's action to its target, the item as sender.
void SendMenuAction(Runtime::Object* item);

// Forgets the screens array, so that the next one reflects the back end's screens.
void ForgetScreens();

// In debug builds, reports an AppKit message sent off the main thread as misuse.
void CheckGuiThread(Runtime::Object* self, Runtime::Selector selector);

// The encoding the contract gives the class's selector; null when the contract has no such row.
[[nodiscard]] const char* ContractTypes(const char* className, const char* selector);

template <auto F>
struct SGuarded;

template <class R, class... A, R (*F)(Runtime::Object*, Runtime::Selector, A...)>
struct SGuarded<F>
{
    static R Call(Runtime::Object* self, Runtime::Selector selector, A... args)
    {
        CheckGuiThread(self, selector);
        return F(self, selector, args...);
    }
};

// Reports a method defined without a contract row, which would have no encoding to check.
void ReportMissingContract(const Runtime::Class* cls, const char* selector);

// Adds F as the class's method for the selector, with the contract's encoding; the run time
// checks F's signature against it. False (misuse) when the contract lacks the row.
template <auto F>
bool Define(Runtime::Class* cls, const char* selector)
{
    const char* types = ContractTypes(Runtime::GetClassName(cls), selector);
    if (types == nullptr)
    {
        ReportMissingContract(cls, selector);
        return false;
    }
    return Runtime::AddMethod(cls, Runtime::Selector::Register(selector), &SGuarded<F>::Call, types);
}

// The method definers of each family, run once by RegisterAppKitClasses after the tree is built.
void DefineScreenMethods();
void DefineColorMethods();
void DefineCursorMethods();
void DefineAlertMethods();
void DefineEventMethods();
void DefinePanelMethods();
void DefineMenuMethods();
void DefineTabViewMethods();
void DefineScrollViewMethods();
void DefinePopUpButtonMethods();
} // namespace Platform::AppKit::Detail

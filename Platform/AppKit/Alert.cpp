/*
 * Implements the NSAlert methods over a small state record kept in an instance variable. The
 * setters store the texts and the style, runModal copies them into a request and returns what the
 * back end's alert answers, and dealloc gives the texts and the record back.
 */
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Backend/Backend.h"
#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/Foundation/String.h"

#include <utility>

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;

constexpr const char* kAlertIvar = "_NSAlert";

// Both texts are references the alert holds itself, null until set and released in AlertDealloc.
struct SAlert
{
    Object* message = nullptr;
    Object* informative = nullptr;
    unsigned style = 0;
};

SAlert* AlertOf(Object* self)
{
    return Foundation::StateOf<SAlert>(self, kAlertIvar);
}

void AlertSetMessageText(Object* self, Selector, Object* text)
{
    if (SAlert* alert = AlertOf(self))
        Foundation::ReplaceRetained(alert->message, text);
}

void AlertSetInformativeText(Object* self, Selector, Object* text)
{
    if (SAlert* alert = AlertOf(self))
        Foundation::ReplaceRetained(alert->informative, text);
}

void AlertSetAlertStyle(Object* self, Selector, unsigned style)
{
    if (SAlert* alert = AlertOf(self))
        alert->style = style;
}

int AlertRunModal(Object* self, Selector)
{
    const SAlert* alert = AlertOf(self);
    // Without a state record there is nothing to show, and the answer is 0.
    if (alert == nullptr)
        return 0;
    SAlertRequest request;
    request.style = alert->style;
    request.message = Foundation::StringText(alert->message);
    request.informative = Foundation::StringText(alert->informative);
    // The alert stays alive while it runs, whatever its answer's handler does.
    Runtime::Retain(self);
    const int answer = Detail::RunAlert(request);
    // This may free the alert, so the answer waits in a local and self is not used afterwards.
    Runtime::Release(self);
    return answer;
}

void AlertDealloc(Object* self, Selector)
{
    if (const auto* alert = static_cast<SAlert*>(Runtime::GetIvar(self, kAlertIvar)))
    {
        // The texts go first, because the record holding their pointers is deleted next.
        Runtime::Release(alert->message);
        Runtime::Release(alert->informative);
    }
    Foundation::DeleteState<SAlert>(self, kAlertIvar);
    // The class is named rather than taken from self: for an instance of a subclass, the
    // superclass of its own class could be NSAlert, which would lead back here.
    Foundation::DeallocFromSuperclass(self, Runtime::LookupClass("NSAlert"));
}
} // namespace

namespace Detail
{
void DefineAlertMethods()
{
    Runtime::Class* cls = Runtime::LookupClass("NSAlert");
    Define<&AlertSetMessageText>(cls, "setMessageText:");
    Define<&AlertSetInformativeText>(cls, "setInformativeText:");
    Define<&AlertSetAlertStyle>(cls, "setAlertStyle:");
    Define<&AlertRunModal>(cls, "runModal");
    Define<&AlertDealloc>(cls, "dealloc");
}
} // namespace Detail
} // namespace Platform::AppKit

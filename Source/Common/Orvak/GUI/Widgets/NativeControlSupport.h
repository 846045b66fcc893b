#pragma once

#include "Orvak/GUI/Mac/NativeClassBuilder.h"
#include "Platform/Foundation/Types.h"
#include "Platform/Runtime/MessageSend.h"

// What the native controls share: interned selectors, the casts that make a message go nowhere
// when the view is missing or of another class, and titles handed over as native strings.
namespace Orvak::GUI::Widgets
{
using Platform::Runtime::Send;

[[nodiscard]] NativeSelector Sel(const char* name);

// The view when it is of the named platform class or a subclass; else null.
[[nodiscard]] NativeObject* AsNativeControl(NativeObject* view, const char* className);

// Sends "setTitle:" with the text as a native string (null gives "").
void SendTitle(NativeObject* control, const char* text);

// The control sends the action to the target from now on.
void AttachTarget(NativeObject* control, NativeObject* target, const char* action);

// The control stops sending its action: a widget going away leaves nothing that calls it, should
// someone else keep the view alive.
void DetachTarget(NativeObject* control);
} // namespace Orvak::GUI::Widgets

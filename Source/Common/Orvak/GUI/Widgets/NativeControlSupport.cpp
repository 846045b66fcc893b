/*
 * Puts the runtime calls that native controls share behind small helpers, so that selector lookup,
 * class checks, titles and target wiring are each done one way.
 */
#include "Orvak/GUI/Widgets/NativeControlSupport.h"

#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Platform/Runtime/Runtime.h"

namespace Orvak::GUI::Widgets
{
namespace Runtime = Platform::Runtime;

NativeSelector Sel(const char* name)
{
    return NativeSelector::Register(name);
}

NativeObject* AsNativeControl(NativeObject* view, const char* className)
{
    return NativeDynamicCast(view, Runtime::LookupClass(className));
}

void SendTitle(NativeObject* control, const char* text)
{
    if (control == nullptr)
        return;
    NativeObject* title = NSStringFromUTF8(text != nullptr ? text : "");
    Send<void>(control, Sel("setTitle:"), title);
    // NSStringFromUTF8 hands over a reference, which is given back here once the message has been
    // sent.
    Runtime::Release(title);
}

void AttachTarget(NativeObject* control, NativeObject* target, const char* action)
{
    // The action is set before the target, so the new target is not in place with an older action.
    Send<void>(control, Sel("setAction:"), Sel(action));
    Send<void>(control, Sel("setTarget:"), target);
}

void DetachTarget(NativeObject* control)
{
    Send<void>(control, Sel("setTarget:"), static_cast<NativeObject*>(nullptr));
}
} // namespace Orvak::GUI::Widgets

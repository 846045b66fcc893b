/*
 * Connects native menu items to a C++ callback through a class built at run time, whose objects
 * hold the callback and the menu in two instance variables. When an item is chosen, the menu is
 * asked for the sender's index, and that index goes to the callback. Clearing the menu with
 * SetMenuItemTargetMenu cuts this path, which a menu does before it is destroyed while its target
 * may live on.
 */
#include "Orvak/GUI/Mac/CMenuItemTarget.h"

#include "Platform/Runtime/MessageSend.h"

#include <memory>

namespace Orvak::GUI
{
namespace Runtime = Platform::Runtime;

namespace
{
constexpr const char* kMenuItemCallbackMember = "m_callbackMember";
constexpr const char* kMenuItemMenuMember = "m_hMenuMember";

NativeObject* MenuItemTargetCast(NativeObject* target)
{
    return NativeDynamicCast(target, GetMenuItemTargetClass());
}

void OnMenuItemSelected(NativeObject* self, NativeSelector, NativeObject* sender)
{
    static const NativeSelector indexOfItem = NativeSelector::Register("indexOfItem:");
    auto* callback = static_cast<Core::TIArgCommand<int>*>(Runtime::GetIvar(self, kMenuItemCallbackMember));
    auto* menu = static_cast<NativeObject*>(Runtime::GetIvar(self, kMenuItemMenuMember));
    if (menu == nullptr || callback == nullptr)
        return;
    callback->Execute(Runtime::Send<NSInteger>(menu, indexOfItem, sender));
}
} // namespace

NativeClass* GetMenuItemTargetClass()
{
    const std::unique_ptr<char[]> name(MakeUniqueClassName("CPopupMenu_CMenuItemTarget"));
    // The run time allows one class per name, so a class registered by an earlier call is found
    // and reused.
    if (NativeClass* existing = GetNativeClass(name.get()))
        return existing;
    NativeClass* cls = AllocateNativeClass(name.get(), nullptr);
    if (cls == nullptr)
        return nullptr;
    AddNativeMethod(cls, NativeSelector::Register("menuItemSelected:"), &OnMenuItemSelected);
    // Instance variables can be added only between allocating and registering the class, so both
    // must come before RegisterNativeClass.
    Runtime::AddIvar(cls, kMenuItemCallbackMember, "^{TIArgCommand<int>=^^?}");
    Runtime::AddIvar(cls, kMenuItemMenuMember, "@");
    RegisterNativeClass(cls);
    return cls;
}

NativeObject* CreateMenuItemTarget(Core::TIArgCommand<int>* callback, NativeObject* menu)
{
    NativeObject* target = Runtime::CreateInstance(GetMenuItemTargetClass());
    Runtime::SetIvar(target, kMenuItemCallbackMember, callback);
    Runtime::SetIvar(target, kMenuItemMenuMember, menu);
    return target;
}

void SetMenuItemTargetMenu(NativeObject* target, NativeObject* menu)
{
    Runtime::SetIvar(MenuItemTargetCast(target), kMenuItemMenuMember, menu);
}
} // namespace Orvak::GUI

/*
 * Lets a native control run a C++ command through a class built at run time. The command's address
 * sits in an instance variable of the target, and onAction: reads it back and executes it. The
 * command must therefore outlive any action the control may still send.
 */
#include "Orvak/GUI/Mac/COSXActionTarget.h"

#include "Orvak/Core/ICommand.h"
#include "Platform/Runtime/Runtime.h"

#include <memory>

namespace Orvak::GUI
{
namespace Runtime = Platform::Runtime;

namespace
{
constexpr const char* kCallbackMember = "m_callbackMember";

void OnAction(NativeObject* self, NativeSelector, NativeObject*)
{
    if (auto* command = static_cast<Core::ICommand*>(Runtime::GetIvar(self, kCallbackMember)))
        command->Execute();
}
} // namespace

NativeClass* GetActionTargetClass()
{
    const std::unique_ptr<char[]> name(MakeUniqueClassName("COSXActionTarget"));
    // Later calls find the class by its name instead of building it again.
    if (NativeClass* existing = GetNativeClass(name.get()))
        return existing;
    NativeClass* cls = AllocateNativeClass(name.get(), nullptr);
    if (cls == nullptr)
        return nullptr;
    AddNativeMethod(cls, NativeSelector::Register("onAction:"), &OnAction);
    // The variable has to be added before registration, after which the run time accepts no more.
    Runtime::AddIvar(cls, kCallbackMember, "^{ICommand=^^?}");
    RegisterNativeClass(cls);
    return cls;
}

NativeObject* CreateActionTarget(Core::ICommand* command)
{
    NativeObject* target = Runtime::CreateInstance(GetActionTargetClass());
    Runtime::SetIvar(target, kCallbackMember, command);
    return target;
}
} // namespace Orvak::GUI

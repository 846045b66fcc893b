#pragma once

#include "Orvak/GUI/Mac/NativeClassBuilder.h"

namespace Orvak::Core
{
class ICommand;
}

// The bridge from a native control's action to a framework command: an object of the run-time
// class prefix + "COSXActionTarget" whose "onAction:" executes the command it points at. The
// target does not own the command.
namespace Orvak::GUI
{
// The class, built and registered on first use.
[[nodiscard]] NativeClass* GetActionTargetClass();

// A new target (the caller releases it) running the command, which may be null (it then runs
// nothing). A control gets it as its target with the action "onAction:".
[[nodiscard]] NativeObject* CreateActionTarget(Core::ICommand* command);
} // namespace Orvak::GUI

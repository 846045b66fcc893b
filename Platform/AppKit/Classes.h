#pragma once

#include "Platform/Runtime/Runtime.h"

#include <cstddef>

// The stand-in's class tree and its contract table (Messages.def).
namespace Platform::AppKit
{
// One class of the tree: its name and its superclass's.
struct SClassRow
{
    const char* name;
    const char* superclass;
};

// One row of the contract.
struct SMessageRow
{
    const char* className;
    const char* selector;
    const char* types;
};

// The tree, superclasses before subclasses.
[[nodiscard]] const SClassRow* ClassTable(std::size_t& count);

// The contract rows, in the order of Messages.def.
[[nodiscard]] const SMessageRow* MessageTable(std::size_t& count);

// Registers the Foundation objects and every class of the tree with its contract methods. Runs
// once; later calls do nothing. Thread-safe. ApplicationLoad runs it, so native code finds the
// classes by name once it has loaded the application.
void RegisterAppKitClasses();

// A class of the tree, registered on first need; null for a name not in the tree.
[[nodiscard]] Runtime::Class* AppKitClass(const char* name);
} // namespace Platform::AppKit

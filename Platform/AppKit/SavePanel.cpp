/*
 * Runs save and open panels modally and keeps the last answer for the caller to fetch. Both kinds
 * share one state record and one routine, which turns the arguments into a request, hands it to
 * the panel runner and stores the path that comes back. Title and allowed types must be set before
 * a run, since they are read when it starts. The file name is meaningful only after a run that
 * returned the OK button.
 */
#include "Platform/AppKit/Backend/Backend.h"
#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Core.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/Internal.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/Autorelease.h"

#include <optional>
#include <string>

namespace Platform::AppKit
{
namespace
{
using Runtime::Object;
using Runtime::Selector;

constexpr const char* kSavePanelIvar = "_NSSavePanel";

// The two object pointers are retained through ReplaceRetained and have no destructor to release
// them, so dealloc must do it.
struct SSavePanel
{
    Object* title = nullptr;
    Object* allowedTypes = nullptr;
    bool treatsPackagesAsFolders = false;
    std::string chosen;
};

// Null for any object that is not a save panel or a descendant of one; the open panel's methods
// depend on that descent to reach their state.
SSavePanel* PanelOf(Object* panel)
{
    return Runtime::IsKindOfClass(panel, Runtime::LookupClass("NSSavePanel"))
               ? Foundation::StateOf<SSavePanel>(panel, kSavePanelIvar)
               : nullptr;
}

// Copies the strings out of the array, so the request does not depend on its lifetime. Entries
// without UTF-8 text are skipped, and the result may be shorter than the array.
std::vector<std::string> TypesOf(Object* array)
{
    std::vector<std::string> types;
    for (std::size_t i = 0; i < Foundation::ArrayCount(array); ++i)
    {
        if (const char* type = Foundation::StringUTF8(Foundation::ArrayObjectAt(array, i)))
            types.emplace_back(type);
    }
    return types;
}

void PanelSetTitle(Object* self, Selector, Object* title)
{
    if (SSavePanel* panel = PanelOf(self))
        Foundation::ReplaceRetained(panel->title, title);
}

void PanelSetTreatsFilePackagesAsDirectories(Object* self, Selector, signed char on)
{
    if (SSavePanel* panel = PanelOf(self))
        panel->treatsPackagesAsFolders = on != NO;
}

void PanelSetAllowedFileTypes(Object* self, Selector, Object* types)
{
    if (SSavePanel* panel = PanelOf(self))
        Foundation::ReplaceRetained(panel->allowedTypes, types);
}

// Builds the request from copies of the strings, runs the panel and maps the answer to a button
// code. An object without panel state counts as cancelled.
int Run(Object* self, bool save, Object* folder, Object* file, const std::vector<std::string>& types,
        Object* owner = nullptr)
{
    SSavePanel* panel = PanelOf(self);
    if (panel == nullptr)
        return NSCancelButton;
    SPanelRequest request;
    request.save = save;
    request.title = Foundation::StringText(panel->title);
    request.folder = Foundation::StringText(folder);
    request.file = Foundation::StringText(file);
    request.types = types;
    // Without an owner window both owner fields keep their defaults. The peer is a borrowed
    // pointer, so the window has to outlive the run.
    if (const Detail::SWindow* window = Detail::WindowOf(owner))
    {
        request.ownerWindow = window->number;
        request.ownerPeer = window->peer.get();
    }
    // The caller may let go of the panel while it runs, and the answer is written into its state
    // afterwards.
    Runtime::Retain(self);
    const std::optional<std::string> answer = Detail::RunPanel(request);
    // The name comes back as typed: adding an extension is the caller's business.
    panel->chosen = answer.value_or(std::string());
    Runtime::Release(self);
    // Having an answer decides the result, not its text. A cancelled run has already cleared the
    // earlier name, so a stale one cannot be read.
    return answer ? NSOKButton : NSCancelButton;
}

// A save run takes its types from setAllowedFileTypes:, whereas the open runs use only the types
// passed to them.
int PanelRunSave(Object* self, Selector, Object* folder, Object* file)
{
    const SSavePanel* panel = PanelOf(self);
    return Run(self, true, folder, file, TypesOf(panel != nullptr ? panel->allowedTypes : nullptr));
}

int PanelRunOpen(Object* self, Selector, Object* folder, Object* file, Object* types)
{
    // Nil types: every type.
    return Run(self, false, folder, file, TypesOf(types));
}

// The same, over a window: the panel belongs to it and stays above it.
int PanelRunSaveOver(Object* self, Selector, Object* folder, Object* file, Object* window)
{
    const SSavePanel* panel = PanelOf(self);
    return Run(self, true, folder, file, TypesOf(panel != nullptr ? panel->allowedTypes : nullptr), window);
}

int PanelRunOpenOver(Object* self, Selector, Object* folder, Object* file, Object* types, Object* window)
{
    return Run(self, false, folder, file, TypesOf(types), window);
}

// Null before the first run and after a cancelled one. The string is autoreleased, so a caller
// that keeps it beyond the pool must retain it.
Object* PanelFilename(Object* self, Selector)
{
    const SSavePanel* panel = PanelOf(self);
    if (panel == nullptr || panel->chosen.empty())
        return nullptr;
    return Runtime::Autorelease(Foundation::MakeString(panel->chosen.c_str()));
}

// The order matters: the retained objects go first, then the record that points to them, then the
// superclass's part of the object.
void PanelDealloc(Object* self, Selector)
{
    if (const auto* panel = static_cast<SSavePanel*>(Runtime::GetIvar(self, kSavePanelIvar)))
    {
        Runtime::Release(panel->title);
        Runtime::Release(panel->allowedTypes);
    }
    Foundation::DeleteState<SSavePanel>(self, kSavePanelIvar);
    Foundation::DeallocFromSuperclass(self, Runtime::LookupClass("NSSavePanel"));
}
} // namespace

void Detail::DefinePanelMethods()
{
    Runtime::Class* save = Runtime::LookupClass("NSSavePanel");
    Define<&PanelSetTitle>(save, "setTitle:");
    Define<&PanelSetTreatsFilePackagesAsDirectories>(save, "setTreatsFilePackagesAsDirectories:");
    Define<&PanelSetAllowedFileTypes>(save, "setAllowedFileTypes:");
    Define<&PanelRunSave>(save, "runModalForDirectory:file:");
    Define<&PanelFilename>(save, "filename");
    Define<&PanelDealloc>(save, "dealloc");
    Define<&PanelRunSaveOver>(save, "runModalForDirectory:file:relativeToWindow:");
    // Only the run methods are specific to open panels; title, file name and dealloc come from the
    // save panel's definitions above.
    Define<&PanelRunOpen>(Runtime::LookupClass("NSOpenPanel"), "runModalForDirectory:file:types:");
    Define<&PanelRunOpenOver>(Runtime::LookupClass("NSOpenPanel"), "runModalForDirectory:file:types:relativeToWindow:");
}
} // namespace Platform::AppKit

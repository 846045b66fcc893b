/*
 * Switches a process's ports on or off as a group and reverses the work when one port fails. The
 * four public switching functions differ in the pair of service calls they pass on, one to apply
 * and one to undo, and in the ports they skip. SwitchTalkers and SwitchListeners walk the ports
 * and call Undo on failure. The calls come from the table in the record, so info.api must be set
 * beforehand.
 */
#include "PlugInLibrary/ConversantConnections.h"

#include "PlugInLibrary/HostFrameworks.h"

namespace
{
constexpr int32_t kAlreadyInThatState = -7103;

using PortCall = int32_t (*)(SFicPlugInSpec* spec, int16_t port);

// The entries are matched to the members of SFicConnectionsAPI by position, so their order must
// follow that type.
const SFicConnectionsAPI kConnectionsAPI = {
    [](SFicPlugInSpec* spec, int16_t port) { return FicReactivateTalker(spec, port); },
    [](SFicPlugInSpec* spec, int16_t port) { return FicDeactivateTalker(spec, port); },
    [](SFicPlugInSpec* spec, int16_t port) { return FicReactivateListener(spec, port); },
    [](SFicPlugInSpec* spec, int16_t port) { return FicDeactivateListener(spec, port); },
    [](uint32_t selector, PIPointerWord* value) { return FicGestalt(selector, value); },
    [](void* context, int32_t flag) { return FicPrepareForConnections(context, flag); },
    [](void* context) { return static_cast<int32_t>(FicPrepareForConnectionsStatus(context)); },
    [](uint32_t manufacturer, uint32_t product, uint32_t type, SFicPlugInSpec* spec) {
        return FicCreatePlugInSpec(manufacturer, product, type, spec);
    },
};

bool Failed(int32_t result)
{
    return result != 0 && result != kAlreadyInThatState;
}

// Undoes the ports first .. last (both included) that `skip` does not leave out.
template <typename Skip>
void Undo(SConversantInfo& info, PortCall undo, int32_t first, int32_t last, Skip skip)
{
    for (int32_t port = first; port <= last; ++port)
    {
        // Results are ignored here: the caller reports the failure that started the undo.
        if (!skip(port))
            undo(&info.spec, static_cast<int16_t>(port));
    }
}

int32_t SwitchTalkers(SConversantInfo& info, PortCall call, PortCall undo)
{
    const int32_t first = info.firstOutputPort;
    for (int32_t port = first; port < first + info.outputCount; ++port)
    {
        const int32_t result = call(&info.spec, static_cast<int16_t>(port));
        if (Failed(result))
        {
            // With ports 1 to 3 and a failure at 2, ports 1 and 2 are undone and 3 is not touched.
            Undo(info, undo, first, port, [](int32_t) { return false; });
            return result;
        }
    }
    return 0;
}

template <typename Skip>
int32_t SwitchListeners(SConversantInfo& info, PortCall call, PortCall undo, Skip skip)
{
    const int32_t first = info.firstInputPort;
    // With no inputs, last lies below first, so neither the loop nor Undo touches a port.
    const int32_t last = first + info.inputCount - 1;
    for (int32_t port = first; port <= last; ++port)
    {
        if (skip(port))
            continue;
        const int32_t result = call(&info.spec, static_cast<int16_t>(port));
        if (Failed(result))
        {
            // The same skip applies, or undoing would deactivate inputs that were connected and
            // left alone.
            Undo(info, undo, first, port, skip);
            return result;
        }
    }
    if (info.hasExtraInput == 1 && info.extraInputPort > 0)
    {
        const int32_t result = call(&info.spec, static_cast<int16_t>(info.extraInputPort));
        if (Failed(result))
        {
            Undo(info, undo, first, last, skip);
            return result;
        }
    }
    return 0;
}
} // namespace

const SFicConnectionsAPI* GetConnectionsAPI()
{
    return &kConnectionsAPI;
}

int32_t DeactivateTalkers(SConversantInfo& info)
{
    return SwitchTalkers(info, info.api->deactivateTalker, info.api->reactivateTalker);
}

int32_t ReactivateTalkers(SConversantInfo& info)
{
    return SwitchTalkers(info, info.api->reactivateTalker, info.api->deactivateTalker);
}

int32_t DeactivateListeners(SConversantInfo& info)
{
    return SwitchListeners(info, info.api->deactivateListener, info.api->reactivateListener,
        [](int32_t) { return false; });
}

int32_t ReactivateListeners(SConversantInfo& info)
{
    // Asked afresh for each port, during the switch and again during an undo.
    return SwitchListeners(info, info.api->reactivateListener, info.api->deactivateListener,
        [&info](int32_t port) { return info.IsInputConnected(port); });
}

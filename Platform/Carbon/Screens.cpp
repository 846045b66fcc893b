/*
 * Keeps the list of screens in one process-wide store and hands out their devices as handles.
 * SetScreens rewrites the rectangles and the count, and the device calls read only the first
 * `count` entries. Entries are reused in place when the screens change, so a handle keeps its
 * address but may then show another rectangle.
 */
#include "Platform/Carbon/Screens.h"

#include "Platform/Carbon/Rectangles.h"

#include <memory>

namespace
{
struct SScreenDevice
{
    GDevice device{};
    // A handle is the address of this field, so a device must not move; the unique_ptr keeps it in
    // place while the vector grows.
    GDPtr master = &device;
};

struct SScreens
{
    // Never shrinks, so that a handle a caller still holds never dangles.
    std::vector<std::unique_ptr<SScreenDevice>> devices;
    size_t count = 0;
};

SScreens& Screens()
{
    static SScreens screens = [] {
        SScreens made;
        made.devices.push_back(std::make_unique<SScreenDevice>());
        made.devices.back()->device.gdRect = Rect{0, 0, 768, 1024};
        made.count = 1;
        return made;
    }();
    return screens;
}

size_t IndexOf(GDHandle device)
{
    const SScreens& screens = Screens();
    for (size_t i = 0; i < screens.count; ++i)
    {
        if (&screens.devices[i]->master == device)
            return i;
    }
    // An unknown or dropped device gives `count`, so GetNextDevice computes `count + 1` and
    // answers null.
    return screens.count;
}
} // namespace

GDHandle GetDeviceList()
{
    SScreens& screens = Screens();
    return screens.count > 0 ? &screens.devices[0]->master : nullptr;
}

GDHandle GetNextDevice(GDHandle device)
{
    SScreens& screens = Screens();
    const size_t next = IndexOf(device) + 1;
    return next < screens.count ? &screens.devices[next]->master : nullptr;
}

GDHandle GetMainDevice()
{
    return GetDeviceList();
}

namespace Platform::Carbon
{
void SetScreens(const std::vector<Rect>& rects)
{
    SScreens& screens = Screens();
    screens.count = 0;
    for (const Rect& rect : rects)
    {
        // With rectangles A, empty, B, the devices become A and B and `count` ends at 2.
        if (EmptyRect(&rect))
            continue;
        if (screens.count == screens.devices.size())
            screens.devices.push_back(std::make_unique<SScreenDevice>());
        screens.devices[screens.count++]->device.gdRect = rect;
    }
}

void SetDesktopBounds(const Rect& bounds)
{
    SetScreens({bounds});
}

std::vector<Rect> GetScreens()
{
    const SScreens& screens = Screens();
    std::vector<Rect> rects;
    for (size_t i = 0; i < screens.count; ++i)
        rects.push_back(screens.devices[i]->device.gdRect);
    return rects;
}
} // namespace Platform::Carbon

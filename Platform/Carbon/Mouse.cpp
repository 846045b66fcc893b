/*
 * Feeds tracking loops from two independent queues, one of button states and one of screen places,
 * each read removing its front entry.
 */
#include "Platform/Carbon/Mouse.h"
#include "Platform/Carbon/QuickDraw.h"

#include <deque>

namespace
{
std::deque<bool> g_buttons;
std::deque<Point> g_places;
// Kept in screen coordinates, so a repeated read is converted afresh for whichever port is
// current. ScriptMouse does not reset it.
Point g_lastPlace{0, 0};
} // namespace

Boolean Button()
{
    if (g_buttons.empty())
        return false;
    const bool down = g_buttons.front();
    g_buttons.pop_front();
    return down;
}

Boolean StillDown()
{
    // This uses up an entry as well: with down, down, up scripted, Button followed by two
    // StillDown calls ends on up.
    return Button();
}

void GetMouse(Point* where)
{
    if (!g_places.empty())
    {
        g_lastPlace = g_places.front();
        g_places.pop_front();
    }
    *where = g_lastPlace;
    GrafPtr port = nullptr;
    GetPort(&port);
    if (port != nullptr)
        GlobalToLocal(where);
}

namespace Platform::Carbon
{
void ScriptMouse(const std::vector<bool>& buttons, const std::vector<Point>& places)
{
    g_buttons.assign(buttons.begin(), buttons.end());
    g_places.assign(places.begin(), places.end());
}

size_t CountScriptedButtonReads()
{
    return g_buttons.size();
}

size_t CountScriptedPlaceReads()
{
    return g_places.size();
}
} // namespace Platform::Carbon

/*
 * Runs pop-up menus from a script and keeps what happened so that tests can read it back.
 * PopUpMenuSelect drives a menu's procedure through theme query, placement, drawing and tracking,
 * with the drawing going to a temporary port. The script, the records and the system font settings
 * share one static state, so a test sets the script before the call and reads messages and draw
 * calls after it. The menu's size must be set before that call too, because the rectangle is built
 * from it.
 */
#include "Platform/Carbon/Menus.h"

#include "Platform/Carbon/EventManager.h"

#include <map>
#include <memory>
#include <set>

struct OpaqueMenuRef
{
    int16_t id = 0;
    MenuDefProcPtr proc = nullptr;
    std::map<int16_t, uintptr_t> refCons;
    int16_t width = 0;
    int16_t height = 0;
};

namespace
{
struct SMenuState
{
    // Holds pointers for counting only; DisposeMenu does the deleting.
    std::set<MenuRef> live;
    std::set<int16_t> inserted;
    std::vector<Point> script;
    std::vector<std::string> messages;
    std::vector<Platform::Carbon::SDrawCall> drawCalls;
    std::vector<uint32_t> delays;
    bool failNext = false;
    int16_t sysFontFamily = 0;
    int16_t sysFontSize = 12;
    int32_t lastSpaceExtra = 0;
};

SMenuState& MenuState()
{
    static SMenuState state;
    return state;
}

// The menu draws in global coordinates, into a port over the whole desktop. A procedure that throws
// leaves the port it found current and the menu's port gone.
class CMenuPort
{
public:
    CMenuPort()
    {
        GetPort(&m_saved);
        Rect desktop;
        GetRegionBounds(GetGrayRgn(), &desktop);
        // Bounds and screen place share the same top-left, so local and global coordinates are
        // equal in this port.
        m_port = Platform::Carbon::NewTestPort(desktop, Point{desktop.top, desktop.left});
    }
    ~CMenuPort()
    {
        // The calls belong to the port, so they are copied out before it is disposed of. SetPort
        // comes last because disposing may itself pick another current port.
        MenuState().drawCalls = Platform::Carbon::GetDrawCalls(m_port);
        Platform::Carbon::DisposeTestPort(m_port);
        SetPort(m_saved);
    }
    CMenuPort(const CMenuPort&) = delete;
    CMenuPort& operator=(const CMenuPort&) = delete;

private:
    GrafPtr m_saved = nullptr;
    GrafPtr m_port = nullptr;
};
} // namespace

MenuRef NewCustomMenu(int16_t menuID, MenuDefProcPtr proc)
{
    SMenuState& state = MenuState();
    if (state.failNext)
    {
        // The failure is used up by one call; the next menu is made normally.
        state.failNext = false;
        return nullptr;
    }
    auto* menu = new OpaqueMenuRef;
    menu->id = menuID;
    menu->proc = proc;
    state.live.insert(menu);
    return menu;
}

void DisposeMenu(MenuRef menu)
{
    if (menu == nullptr)
        return;
    MenuState().live.erase(menu);
    delete menu;
}

int16_t GetMenuID(MenuRef menu)
{
    return menu->id;
}

void SetMenuItemRefCon(MenuRef menu, int16_t item, uintptr_t refCon)
{
    menu->refCons[item] = refCon;
}

void GetMenuItemRefCon(MenuRef menu, int16_t item, uintptr_t* refCon)
{
    // Uses find rather than indexing, so asking about an item that was never set gives 0 without
    // adding an entry.
    const auto found = menu->refCons.find(item);
    *refCon = found != menu->refCons.end() ? found->second : 0;
}

void InsertMenu(MenuRef menu, int16_t)
{
    // Only the id is remembered, so disposing of the menu does not take it out; DeleteMenu does.
    MenuState().inserted.insert(menu->id);
}

void DeleteMenu(int16_t menuID)
{
    MenuState().inserted.erase(menuID);
}

void CalcMenuSize(MenuRef menu)
{
    Rect none{};
    int16_t item = 0;
    MenuState().messages.push_back("size");
    // Nothing is stored here: the procedure has to report its size through SetMenuWidth and
    // SetMenuHeight.
    menu->proc(kMenuSizeMsg, menu, &none, Point{0, 0}, &item);
}

void SetMenuWidth(MenuRef menu, int16_t width)
{
    menu->width = width;
}

void SetMenuHeight(MenuRef menu, int16_t height)
{
    menu->height = height;
}

int16_t GetMenuWidth(MenuRef menu)
{
    return menu->width;
}

int16_t GetMenuHeight(MenuRef menu)
{
    return menu->height;
}

int32_t PopUpMenuSelect(MenuRef menu, int16_t top, int16_t left, int16_t popUpItem)
{
    SMenuState& state = MenuState();
    state.messages.clear();
    state.drawCalls.clear();
    // The script is taken out before the procedure first runs, so it serves one call even if the
    // procedure throws.
    const std::vector<Point> script = std::move(state.script);
    state.script.clear();

    int16_t answer = 0;
    menu->proc(kMenuThemeSavvyMsg, menu, nullptr, Point{0, 0}, &answer);
    state.messages.push_back("theme");
    const bool hilites = answer != 0;

    // With top 100, left 50, height 40 and width 120 this is top 100, left 50, bottom 140, right
    // 170. The procedure may then move it.
    Rect menuRect{top, left, static_cast<int16_t>(top + menu->height), static_cast<int16_t>(left + menu->width)};
    int16_t item = popUpItem;
    state.messages.push_back("popup");
    menu->proc(kMenuPopUpMsg, menu, &menuRect, Point{top, left}, &item);

    const CMenuPort port;
    state.messages.push_back("draw");
    int16_t none = 0;
    menu->proc(kMenuDrawMsg, menu, &menuRect, Point{0, 0}, &none);

    int16_t found = 0;
    int16_t hilited = 0;
    for (Point place : script)
    {
        found = 0;
        menu->proc(kMenuFindItemMsg, menu, &menuRect, place, &found);
        state.messages.push_back("find " + std::to_string(found));
        // Finding items 2, 2, 3, 0 in turn sends the pairs 0 2, 2 3 and 3 0; the repeated 2 sends
        // nothing.
        if (hilites && found != hilited)
        {
            int16_t items[2] = {hilited, found};
            menu->proc(kMenuHiliteItemMsg, menu, &menuRect, place, items);
            state.messages.push_back("hilite " + std::to_string(hilited) + " " + std::to_string(found));
            hilited = found;
        }
    }
    // Menu 5 with item 3 gives 5 * 65536 + 3 = 327683. Only the last place counts: ending outside
    // the items gives 0 even if an earlier place hit one.
    return found != 0 ? (static_cast<int32_t>(menu->id) << 16) | found : 0;
}

int16_t LMGetSysFontFam()
{
    return MenuState().sysFontFamily;
}

void LMSetSysFontFam(int16_t family)
{
    MenuState().sysFontFamily = family;
}

int16_t LMGetSysFontSize()
{
    return MenuState().sysFontSize;
}

void LMSetSysFontSize(int16_t size)
{
    MenuState().sysFontSize = size;
}

int32_t LMGetLastSPExtra()
{
    return MenuState().lastSpaceExtra;
}

void LMSetLastSPExtra(int32_t extra)
{
    MenuState().lastSpaceExtra = extra;
}

void Delay(uint32_t ticks, uint32_t* finalTicks)
{
    MenuState().delays.push_back(ticks);
    // The clock moves before TickCount is read, so the reported time includes the wait.
    Platform::Carbon::AdvanceTicks(ticks);
    if (finalTicks != nullptr)
        *finalTicks = TickCount();
}

namespace Platform::Carbon
{
void ScriptMenuTracking(const std::vector<Point>& places)
{
    MenuState().script = places;
}

void FailNextNewMenu()
{
    MenuState().failNext = true;
}

bool IsMenuInserted(int16_t menuID)
{
    return MenuState().inserted.count(menuID) != 0;
}

int CountLiveMenus()
{
    return static_cast<int>(MenuState().live.size());
}

const std::vector<std::string>& GetMenuMessages()
{
    return MenuState().messages;
}

const std::vector<SDrawCall>& GetMenuDrawCalls()
{
    return MenuState().drawCalls;
}

std::vector<uint32_t> TakeDelays()
{
    return std::move(MenuState().delays);
}
} // namespace Platform::Carbon

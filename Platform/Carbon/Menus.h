#pragma once

#include "Platform/Carbon/QuickDraw.h"
#include "Platform/Carbon/Regions.h"

#include <cstdint>
#include <string>
#include <vector>

// Custom menus drawn by a definition procedure, and the system font settings they are measured with.
// PopUpMenuSelect plays a script of mouse places instead of following a real mouse.

typedef struct OpaqueMenuRef* MenuRef;

enum : int16_t
{
    kMenuDrawMsg = 0,
    kMenuSizeMsg = 2,
    kMenuPopUpMsg = 3,
    kMenuThemeSavvyMsg = 7,
    kMenuFindItemMsg = 10,
    kMenuHiliteItemMsg = 11,
};

constexpr int16_t kInsertHierarchicalMenu = -1;

// Draw: `menuRect` is the menu's rectangle and the menu's port is current. Pop-up placement: `hitPt` is
// the requested top-left and `*whichItem` the item to place under it; the procedure sets `menuRect`.
// Find item: `hitPt` is the mouse, the procedure sets `*whichItem` (0 for none). Hilite item:
// `whichItem` points to two items, the previous one and the new one. Theme query: `*whichItem` answers.
typedef void (*MenuDefProcPtr)(int16_t message, MenuRef menu, Rect* menuRect, Point hitPt, int16_t* whichItem);

// Null when the stand-in is told to fail.
[[nodiscard]] MenuRef NewCustomMenu(int16_t menuID, MenuDefProcPtr proc);
void DisposeMenu(MenuRef menu);
[[nodiscard]] int16_t GetMenuID(MenuRef menu);
void SetMenuItemRefCon(MenuRef menu, int16_t item, uintptr_t refCon);
void GetMenuItemRefCon(MenuRef menu, int16_t item, uintptr_t* refCon);
void InsertMenu(MenuRef menu, int16_t beforeID);
void DeleteMenu(int16_t menuID);
// Asks the procedure for the size.
void CalcMenuSize(MenuRef menu);
void SetMenuWidth(MenuRef menu, int16_t width);
void SetMenuHeight(MenuRef menu, int16_t height);
[[nodiscard]] int16_t GetMenuWidth(MenuRef menu);
[[nodiscard]] int16_t GetMenuHeight(MenuRef menu);
// Places the menu, draws it into a port covering the desktop in global coordinates (gone again when
// the call returns or the procedure throws), then for each scripted place asks for
// the item under it (and hilites a changed item when the procedure answered the theme query). The
// answer is the menu id in the high word and the item last found in the low word, or 0.
int32_t PopUpMenuSelect(MenuRef menu, int16_t top, int16_t left, int16_t popUpItem);

int16_t LMGetSysFontFam();
void LMSetSysFontFam(int16_t family);
int16_t LMGetSysFontSize();
void LMSetSysFontSize(int16_t size);
int32_t LMGetLastSPExtra();
void LMSetLastSPExtra(int32_t extra);

// Waits that many ticks: the stand-in records the wait and advances the test tick clock.
void Delay(uint32_t ticks, uint32_t* finalTicks);

namespace Platform::Carbon
{
// The places the next PopUpMenuSelect reads, in global coordinates.
void ScriptMenuTracking(const std::vector<Point>& places);
void FailNextNewMenu();
[[nodiscard]] bool IsMenuInserted(int16_t menuID);
[[nodiscard]] int CountLiveMenus();
// The messages the last PopUpMenuSelect sent, as "draw", "size", "popup", "theme", "find 3", "hilite 2 3".
[[nodiscard]] const std::vector<std::string>& GetMenuMessages();
// What the last open menu drew, and the top-left it was asked to place at.
[[nodiscard]] const std::vector<SDrawCall>& GetMenuDrawCalls();
// The waits asked of Delay since the last call of this.
[[nodiscard]] std::vector<uint32_t> TakeDelays();
} // namespace Platform::Carbon

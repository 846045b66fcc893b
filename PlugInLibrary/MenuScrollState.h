#pragma once

#include "Platform/Carbon/Menus.h"
#include "Platform/Carbon/QuickDraw.h"
#include "Platform/Carbon/Regions.h"

// The scrolling state of an open pop-up menu that the library draws itself: where the menu's content
// would lie unscrolled (the item origin), the part of the screen the menu takes (the menu rectangle),
// the part of that between the arrow strips (the visible area) and the arrows. A menu that does not fit
// its screen shows a 12-pixel strip with an arrow on each side where content is hidden; the mouse held
// beyond the visible area scrolls the content toward it. Both pop-up editors keep one of these.
struct SMenuScrollState
{
    static constexpr int16_t kMenuID = 1000;
    static constexpr int16_t kArrowStrip = 12;
    static constexpr int16_t kMaxScrollStep = 16;
    // Arrow flags: where the menu extends beyond the visible area.
    static constexpr uint16_t kArrowDown = 1;
    static constexpr uint16_t kArrowUp = 2;
    static constexpr uint16_t kArrowRight = 4;
    static constexpr uint16_t kArrowLeft = 8;
    // What an open menu is drawn on.
    static constexpr RGBColor kBackground{0xF5F5, 0xF7F7, 0xFBFB};

    // Makes the saved-clip region and the custom menu with id 1000, `editor` in item 0's reference
    // constant; throws CDAEError -7053 when either cannot be made. Does nothing when both exist.
    void Create(MenuDefProcPtr proc, void* editor);
    void Dispose();
    // The editor that made the menu, from item 0's reference constant; null for a menu of no editor.
    [[nodiscard]] static void* GetEditor(MenuRef menu);

    // Puts a menu placed at `menu` on the screen inside `limits` for a mouse at `where` and stores the
    // result; `flags` asks for moving it inside along the vertical (2) and horizontal (1) axis. Answers
    // the menu rectangle.
    Rect Place(Rect menu, Point where, const Rect& limits, int16_t flags);
    // The arrows and the visible area from where the item origin lies against the menu rectangle.
    void SetArrowsFromOrigin();
    // Erases each arrow strip that meets `update` and draws its arrow, in the current colours.
    void DrawArrows(const Rect* update) const;
    // The scroll the mouse asks for on `screen`: false when none; otherwise the move of the content, at
    // most 16 pixels per axis, and whether the mouse is on an arrow strip itself.
    [[nodiscard]] bool FindScroll(Point mouse, const Rect& screen, int16_t* dh, int16_t* dv, bool* onStrip) const;
    // Moves the visible area's pixels and the item origin by (dh, dv) and sets the arrows again.
    // Answers what is to be drawn: the uncovered part, or the whole menu when the arrows changed.
    [[nodiscard]] Rect Scroll(int16_t dh, int16_t dv);
    // The part of the screen other views keep out of while the menu is open: the menu rectangle and
    // its shadow.
    [[nodiscard]] Rect CoverRect() const;

    Rect itemOrigin{};
    Rect visibleArea{};
    Rect menuRect{};
    uint16_t arrowFlags = 0;
    RgnHandle savedClip = nullptr;
    MenuRef menu = nullptr;
};

// Sets the system font to the menu's font while a menu is measured and open, and puts it back.
class CMenuFontScope
{
public:
    CMenuFontScope(int16_t font, int16_t size);
    ~CMenuFontScope();
    CMenuFontScope(const CMenuFontScope&) = delete;
    CMenuFontScope& operator=(const CMenuFontScope&) = delete;

private:
    static void Set(int16_t font, int16_t size);

    int16_t m_family;
    int16_t m_size;
    bool m_changed;
};

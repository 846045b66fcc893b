/*
 * Shows a dialog view as the content of a pop-up menu and lets its editors drive this editor's
 * control while the menu is open. Configure stores the ids, BuildSubviews turns them into a
 * content view and editor pointers, and Track opens the menu. PopUpMenu places it on a screen,
 * DrawMenu gives the content its port and position, and FindItem feeds it clicks. CloseMenu undoes
 * what Track and DrawMenu set up, so that the next opening starts afresh.
 */
#include "PlugInLibrary/CViewPopupControlEditor.h"

#include "PlugInLibrary/CControlView.h"
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CItemListView.h"
#include "PlugInLibrary/ViewDescription.h"

#include "Platform/Carbon/EventManager.h"
#include "Platform/Carbon/Mouse.h"
#include "Platform/Carbon/Rectangles.h"
#include "Platform/Carbon/Screens.h"

#include <algorithm>

namespace
{
// The content is drawn and clicked in this colour.
constexpr RGBColor kContentForeColour{0x0000, 0x0000, 0x2222};
constexpr RGBColor kArrowColour{0, 0, 0};
constexpr EventKind kPopUpMouseDown = 1;
constexpr EventModifiers kPopUpModifiers = 128;
// A content holding a view pop-up holds a content of its own: a dialog that comes back to itself
// would build forever.
constexpr int kMaxContentNesting = 4;
int g_contentNesting = 0;

// Rect sides hold 16 bits; clamping turns 40000 into 32767 where a bare cast would wrap to -25536.
int16_t ToCoordinate(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

class CContentNesting
{
public:
    CContentNesting()
    {
        // Checked before counting: a constructor that throws runs no destructor, so a count raised
        // first would stay raised. Four builds may be nested; the fifth throws.
        RequireCondition(g_contentNesting < kMaxContentNesting);
        ++g_contentNesting;
    }
    ~CContentNesting() { --g_contentNesting; }
    CContentNesting(const CContentNesting&) = delete;
    CContentNesting& operator=(const CContentNesting&) = delete;
};
} // namespace

CViewPopupControlEditor::CViewPopupControlEditor()
{
    // The array has no initializer of its own, and BuildSubviews looks up all four ids even when
    // fewer were given.
    std::fill(std::begin(m_contentEditorIDs), std::end(m_contentEditorIDs), kNoID);
}

// Defined here because destroying m_content needs the complete CDialogView, which the header only
// forward-declares.
CViewPopupControlEditor::~CViewPopupControlEditor() = default;

void CViewPopupControlEditor::Configure(SViewDescription& description)
{
    CControlEditor::Configure(description);
    const SViewToken* token = description.TakeAttributeList();
    RequireCondition(token != nullptr && token->kind == kViewTokenInteger &&
                     token->value.number == static_cast<int16_t>(token->value.number));
    m_contentDialogID = static_cast<int16_t>(token->value.number);
    int count = 0;
    for (token = token->next; token != nullptr; token = token->next)
    {
        RequireCondition(token->kind == kViewTokenCode && count < kContentEditors);
        m_contentEditorIDs[count++] = static_cast<OSType>(token->value.number);
    }
}

void CViewPopupControlEditor::BuildSubviews()
{
    if (m_content == nullptr)
    {
        const CContentNesting nesting;
        auto content = std::make_unique<CDialogView>();
        content->SetDialogID(m_contentDialogID);
        content->Build();
        // Stored after Build has succeeded: a failed build leaves m_content null, so a later call
        // tries again.
        m_content = std::move(content);
        // The content's editors show this editor's control, and only while the menu is open.
        for (int i = 0; i < kContentEditors; ++i)
        {
            auto* editor = dynamic_cast<CControlEditor*>(m_content->FindSubview(m_contentEditorIDs[i]));
            if (editor != nullptr && editor->GetControlView() != nullptr)
                editor->GetControlView()->DetachEditor(editor);
            m_contentEditors[i] = editor;
        }
    }
    CPlugInView::BuildSubviews();
}

void CViewPopupControlEditor::AnswerMenuMessage(int16_t message, Point hitPt, int16_t* whichItem)
{
    if (message == kMenuFindItemMsg)
    {
        FindItem(hitPt);
        *whichItem = 0; // the content takes the clicks; the menu never chooses an item
    }
}

void CViewPopupControlEditor::GetMenuSize(int16_t* width, int16_t* height)
{
    // Zeroed so that a missing content gives a 0 by 0 menu. The sides are subtracted in 32 bits
    // because a 16-bit frame can span up to 65535.
    Rect frame{};
    if (m_content != nullptr)
        m_content->GetRect(&frame);
    *width = ToCoordinate(int32_t{frame.right} - frame.left);
    *height = ToCoordinate(int32_t{frame.bottom} - frame.top);
}

CControlEditor* CViewPopupControlEditor::FirstContentEditor() const
{
    for (CControlEditor* editor : m_contentEditors)
    {
        if (editor != nullptr)
            return editor;
    }
    return nullptr;
}

void CViewPopupControlEditor::PlaceMenu(Rect* menu, Point where, int16_t* flags)
{
    // Example: a click at h 200, a content left edge of 10 and a hot spot at 30 put the menu's
    // left edge at 180, so the hot spot, 20 in, lies under the mouse. Without an editor the menu's
    // corner goes there.
    int32_t top = where.v;
    int32_t left = where.h;
    if (CControlEditor* first = FirstContentEditor())
    {
        const Point hotSpot = first->GetHotSpot();
        Rect content;
        m_content->GetRect(&content);
        top -= hotSpot.v - content.top;
        left -= hotSpot.h - content.left;
    }
    int16_t width = 0;
    int16_t height = 0;
    GetMenuSize(&width, &height);
    *menu = Rect{ToCoordinate(top), ToCoordinate(left), ToCoordinate(top + height), ToCoordinate(left + width)};
    *flags = 0;
}

void CViewPopupControlEditor::PopUpMenu(Rect* menuRect, Point where)
{
    Rect menu;
    int16_t flags = 0;
    PlaceMenu(&menu, where, &flags);
    GDHandle device = GetDeviceList();
    while (device != nullptr && !PtInRect(where, &(**device).gdRect))
        device = GetNextDevice(device);
    RequireCondition(device != nullptr);
    m_screen = (**device).gdRect;
    Rect limits = m_screen;
    InsetRect(&limits, 5, 5);
    *menuRect = m_scroll.Place(menu, where, limits, flags);
}

void CViewPopupControlEditor::DrawMenu(const Rect* update)
{
    GrafPtr port = nullptr;
    ::GetPort(&port);
    // A null port marks the first draw of this opening. Later draws must leave the position alone,
    // since ScrollMenu may have moved the content.
    if (m_content->GetPort() == nullptr)
    {
        // Where the content lies unscrolled: the menu's own corner unless the menu is cut by the screen.
        m_content->MoveTo(m_scroll.itemOrigin.left, m_scroll.itemOrigin.top);
        m_content->SetPort(port);
    }
    const Rect cover = m_scroll.CoverRect();
    SetPopUpCover(port, &cover);
    // Nothing of the content shows on the arrow strips, and what lies under them is a hidden part.
    m_content->SetClipLimit(&m_scroll.visibleArea);

    RGBColor savedFore;
    RGBColor savedBack;
    ::GetForeColor(&savedFore);
    ::GetBackColor(&savedBack);
    RGBBackColor(&SMenuScrollState::kBackground);
    RGBForeColor(&kArrowColour);
    m_scroll.DrawArrows(update);
    RGBBackColor(&savedBack);
    RGBForeColor(&kContentForeColour);
    m_content->Draw(update);
    RGBForeColor(&savedFore);
}

void CViewPopupControlEditor::FindItem(Point mouse)
{
    // Scrolling comes first, so the click meets the content where it now lies. Before the first
    // draw there is no port and no click is sent.
    AutoScroll(mouse);
    if (m_content->GetPort() != nullptr)
    {
        EventRecord click{};
        click.what = kPopUpMouseDown;
        click.message = kPopUpClickMarker;
        click.when = TickCount();
        click.where = mouse;
        click.modifiers = kPopUpModifiers;
        RGBColor saved;
        ::GetForeColor(&saved);
        RGBForeColor(&kContentForeColour);
        m_content->MouseDown(&click);
        RGBForeColor(&saved);
    }
    IdleControlView();
}

void CViewPopupControlEditor::ScrollMenu(int16_t dh, int16_t dv, bool)
{
    // Scroll answers the area to repaint. The content must move by the same amount before
    // DrawMenu, or that area would be drawn from the old position.
    const Rect update = m_scroll.Scroll(dh, dv);
    m_content->Offset(dh, dv);
    DrawMenu(&update);
    Delay(4, nullptr);
}

void CViewPopupControlEditor::AttachContentEditors()
{
    for (CControlEditor* editor : m_contentEditors)
    {
        if (editor != nullptr)
            m_controlView->AttachEditor(editor);
    }
}

void CViewPopupControlEditor::DetachContentEditors()
{
    for (CControlEditor* editor : m_contentEditors)
    {
        // Testing the editor's own view skips editors that were not attached, so CloseMenu may run
        // after a partly failed attach.
        if (editor != nullptr && editor->GetControlView() != nullptr)
            editor->GetControlView()->DetachEditor(editor);
    }
}

void CViewPopupControlEditor::Track(EventRecord* event, bool fromPopUp)
{
    if (!StillDown())
        return;
    // A click that itself comes from a pop-up opens no second menu.
    if (fromPopUp || m_port == nullptr || m_content == nullptr)
    {
        CPlugInView::Track(event, fromPopUp);
        return;
    }
    // PopUpMenuSelect needs the menu in the submenu part of the menu list. Inserting it before the
    // try block means CloseMenu has a menu to delete on either way out.
    InsertMenu(m_scroll.menu, kInsertHierarchicalMenu);
    GrafPtr saved = nullptr;
    ::GetPort(&saved);
    try
    {
        const CMenuFontScope menuFont(m_menuFont, m_menuSize);
        CalcMenuSize(m_scroll.menu);
        if (m_controlView != nullptr)
            AttachContentEditors();
        Point global = event->where;
        ::SetPort(m_port);
        LocalToGlobal(&global);
        (void)PopUpMenuSelect(m_scroll.menu, global.v, global.h, 0);
    }
    catch (...)
    {
        ::SetPort(saved);
        CloseMenu();
        throw;
    }
    ::SetPort(saved);
    CloseMenu();
}

void CViewPopupControlEditor::CloseMenu()
{
    DetachContentEditors();
    DeleteMenu(SMenuScrollState::kMenuID);
    // Makes the next DrawMenu position the content again and stops FindItem from sending clicks.
    // Track has already checked that m_content exists.
    m_content->SetPort(nullptr);
    SetPopUpCover(nullptr, nullptr);
}

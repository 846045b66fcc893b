/*
 * Builds a view tree from 'DITL' and 'DLOG' resources and scrolls it. BuildSubviews reads the
 * whole item list, turns each item into a view through CreateItem, then shifts the direct
 * sub-views to the list's place. Connect looks up the scroll controls by the ids that Configure
 * stored, and Disconnect or the destructor unbinds them. CDialogView takes its size and item-list
 * id from the dialog resource before running the same build, and loads its background pattern with
 * the first port.
 */
#include "PlugInLibrary/CItemListView.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CMacControlView.h"
#include "PlugInLibrary/CPictureView.h"
#include "PlugInLibrary/CScrollControlView.h"
#include "PlugInLibrary/CStaticTextView.h"
#include "PlugInLibrary/DialogItem.h"
#include "PlugInLibrary/ViewDescription.h"
#include "PlugInLibrary/ViewTypes.h"
#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/ResourceManager.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr ResType kItemListType = 0x4449544C; // 'DITL'
constexpr ResType kDialogType = 0x444C4F47;   // 'DLOG'
// The item-list id is the two bytes at offset 18, so a usable record has at least 20 bytes.
constexpr size_t kDialogItemListOffset = 18;
constexpr size_t kDialogRecordSize = 20;

// A resource of the plug-in's resource file, detached and owned here.
class CDetachedResource
{
public:
    CDetachedResource(ResType type, int16_t id)
    {
        const int16_t previous = CPlugInView::UseResourceFile();
        m_handle = Get1Resource(type, id);
        // Detaching takes the handle away from the Resource Manager, which makes DisposeHandle the
        // right way to free it.
        if (m_handle != nullptr)
            DetachResource(m_handle);
        // Restored before the check below can throw, so a missing resource does not leave the
        // plug-in's file current.
        CPlugInView::RestoreResourceFile(previous);
        RequireNonNull(m_handle);
        // Locked for the object's whole life, so the block cannot move while a pointer from
        // Bytes() is in use.
        HLock(m_handle);
    }
    ~CDetachedResource()
    {
        HUnlock(m_handle);
        DisposeHandle(m_handle);
    }
    CDetachedResource(const CDetachedResource&) = delete;
    CDetachedResource& operator=(const CDetachedResource&) = delete;

    [[nodiscard]] const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(*m_handle); }
    [[nodiscard]] size_t Size() const { return static_cast<size_t>(GetHandleSize(m_handle)); }

private:
    Handle m_handle = nullptr;
};

CMacControlView* MakeStandardControl(const SDialogItem& item)
{
    switch (item.type & kControlKindMask)
    {
    case 0: return new CButtonView;
    case 1: return new CCheckBoxView;
    case 2: return new CRadioButtonView;
    default: return new CResControlView;
    }
}

CScrollControlView* FindScrollControl(CPlugInView* from, OSType id)
{
    if (id == CPlugInView::kNoID)
        return nullptr;
    // Starts at the owner and climbs, so the nearest enclosing view that finds the id wins. A
    // match of another class gives null and ends the search.
    for (CPlugInView* owner = from->GetOwner(); owner != nullptr; owner = owner->GetOwner())
    {
        if (CPlugInView* found = owner->FindSubview(id))
            return dynamic_cast<CScrollControlView*>(found);
    }
    return nullptr;
}
} // namespace

CItemListView::~CItemListView()
{
    for (CScrollControlView* control : {m_horizontalScroll, m_verticalScroll})
    {
        // A control that has since been bound to another view is left alone.
        if (control != nullptr && control->GetScrolledView() == this)
            control->Bind(nullptr, 0);
    }
}

void CItemListView::ForgetScrollControl(const CScrollControlView* control)
{
    // Both members are tested, as one control may fill both roles. A control must be forgotten
    // before it is deleted, or Disconnect and the destructor would use a dead pointer.
    if (m_horizontalScroll == control)
        m_horizontalScroll = nullptr;
    if (m_verticalScroll == control)
        m_verticalScroll = nullptr;
}

// The caller owns the result. A control or text item is first tried as a view description, and
// only when that gives null does its kind decide. The unique_ptrs free a half-prepared view if a
// setter throws.
CPlugInView* CItemListView::CreateItem(const SDialogItem& item)
{
    const uint8_t kind = item.type & kItemKindMask;
    if (kind == kControlItem || kind == kStaticTextItem || kind == kEditTextItem)
    {
        bool made = false;
        if (CPlugInView* described = CreateViewFromItem(&item, &made))
            return described;
    }
    switch (kind)
    {
    case kUserItem:
        return new CPlugInView;
    case kControlItem:
    {
        std::unique_ptr<CMacControlView> control(MakeStandardControl(item));
        if (auto* resource = dynamic_cast<CResControlView*>(control.get()))
        {
            // For this kind the item's data holds a resource id, not a title.
            resource->SetControlID(GetDialogItemResourceID(item));
        }
        else
        {
            Str255 title;
            // Builds a Pascal string: the length byte, then the characters, with no terminating
            // zero.
            title[0] = item.dataLength;
            std::memcpy(title + 1, item.data, item.dataLength);
            control->SetTitle(title);
        }
        return control.release();
    }
    case kStaticTextItem:
    case kEditTextItem:
    {
        auto text = std::make_unique<CStaticTextView>();
        Str255 string;
        string[0] = item.dataLength;
        std::memcpy(string + 1, item.data, item.dataLength);
        text->SetText(string);
        return text.release();
    }
    case kIconItem:
    {
        auto icon = std::make_unique<CIconView>();
        icon->SetIconID(GetDialogItemResourceID(item));
        return icon.release();
    }
    case kPictureItem:
    {
        auto picture = std::make_unique<CPictureView>();
        picture->SetPicture(CPictureView::kNormal, GetDialogItemResourceID(item));
        return picture.release();
    }
    default:
        RequireCondition(false);
        return nullptr;
    }
}

void CItemListView::BuildSubviews()
{
    if (m_itemListID != -1)
    {
        const CDetachedResource list(kItemListType, m_itemListID);
        std::vector<SDialogItem> items;
        // The whole list is read before the first view is made, so a list that fails here builds
        // no items.
        RequireCondition(ReadDialogItems(list.Bytes(), list.Size(), items));
        // Items keep the list's own coordinates until all are added; the loop after this one then
        // shifts them. In a list at left 100, top 50, an item at left 10, top 20 ends at left 110,
        // top 70.
        for (const SDialogItem& item : items)
        {
            std::unique_ptr<CPlugInView> view(CreateItem(item));
            view->SetEnabled((item.type & kDialogItemDisabled) == 0);
            view->SetRect(&item.rect);
            CPlugInView* added = view.release();
            // The rectangle and enabled state are set before the view joins the tree, and Build
            // runs afterwards, so the view builds its own parts with its place known.
            AddSubview(added, true);
            added->Build();
        }
        // Items are placed relative to the list's top-left.
        for (CPlugInView* sub = m_firstSubview; sub != nullptr; sub = sub->GetNextSibling())
            sub->OffsetAndInvalidate(m_frame.left, m_frame.top);
    }
    CPlugInView::BuildSubviews();
}

void CItemListView::Configure(SViewDescription& description)
{
    CCustomView::Configure(description);
    const SViewToken* token = description.TakeAttributeList();
    RequireNonNull(token);
    // The number must survive the cast to 16 bits: 70000 would become 4464 and is refused.
    RequireCondition(token->kind == kViewTokenInteger && token->value.number == static_cast<int16_t>(token->value.number));
    m_itemListID = static_cast<int16_t>(token->value.number);
    token = token->next;
    if (token == nullptr)
        return;
    RequireCondition(token->kind == kViewTokenCode);
    m_horizontalScrollID = static_cast<OSType>(token->value.number);
    token = token->next;
    // The scroll ids come as a pair; kNoID for either leaves that direction without a control.
    RequireNonNull(token);
    RequireCondition(token->kind == kViewTokenCode && token->next == nullptr);
    m_verticalScrollID = static_cast<OSType>(token->value.number);
}

void CItemListView::Connect()
{
    // The lookup walks the owners' trees, so the controls must already exist there; a direction
    // whose control is not found stays unbound.
    m_horizontalScroll = FindScrollControl(this, m_horizontalScrollID);
    m_verticalScroll = FindScrollControl(this, m_verticalScrollID);
    if (m_horizontalScroll != nullptr)
        m_horizontalScroll->Bind(this, CScrollControlView::kHorizontal);
    if (m_verticalScroll != nullptr)
        m_verticalScroll->Bind(this, CScrollControlView::kVertical);
    CPlugInView::Connect();
}

void CItemListView::Disconnect()
{
    if (m_horizontalScroll != nullptr)
        m_horizontalScroll->Bind(nullptr, 0);
    if (m_verticalScroll != nullptr)
        m_verticalScroll->Bind(nullptr, 0);
    // Cleared so that the destructor does not unbind the controls again.
    m_horizontalScroll = nullptr;
    m_verticalScroll = nullptr;
    CPlugInView::Disconnect();
}

void CItemListView::DrawTree(const Rect* area)
{
    // Focus and Unfocus must pair, so an exception is caught just to unfocus and is then passed
    // on.
    Focus(area);
    try
    {
        CPlugInView::DrawTree(area);
    }
    catch (...)
    {
        Unfocus();
        throw;
    }
    Unfocus();
}

void CItemListView::GetContentBounds(Rect* bounds)
{
    *bounds = Rect{0, 0, 0, 0};
    bool first = true;
    for (CPlugInView* sub = m_firstSubview; sub != nullptr; sub = sub->GetNextSibling())
    {
        Rect frame;
        sub->GetRect(&frame);
        // The first frame is copied, so the starting zeros take no part in the union.
        if (first)
            *bounds = frame;
        else
            UnionRect(bounds, &frame, bounds);
        first = false;
    }
}

void CItemListView::Scroll(int16_t dh, int16_t dv)
{
    // Without a port there are no pixels to move, so shifting the frames is enough.
    if (m_port == nullptr)
    {
        for (CPlugInView* sub = m_firstSubview; sub != nullptr; sub = sub->GetNextSibling())
            sub->Offset(dh, dv);
        return;
    }
    RgnHandle exposed = NewRgn();
    RequireNonNull(exposed);
    Focus(nullptr);
    RGBColor saved;
    ::GetBackColor(&saved);
    RGBColor colour;
    GetBackColor(&colour);
    // ScrollRect fills what it uncovers with the current background, so colour and pattern are set
    // before it.
    RGBBackColor(&colour);
    BeginBackPattern();
    Rect visible;
    GetVisibleRect(&visible);
    ScrollRect(&visible, dh, dv, exposed);
    // The frames move before the redraw, so the views draw the uncovered part at their new places.
    for (CPlugInView* sub = m_firstSubview; sub != nullptr; sub = sub->GetNextSibling())
        sub->Offset(dh, dv);
    Rect uncovered;
    // The redraw covers the region's bounding box. A move along one axis uncovers a strip, but a
    // diagonal one uncovers an L, whose box can be the whole visible rectangle.
    GetRegionBounds(exposed, &uncovered);
    DisposeRgn(exposed);
    try
    {
        if (!EmptyRect(&uncovered))
            DrawTree(&uncovered);
    }
    catch (...)
    {
        EndBackPattern();
        RGBBackColor(&saved);
        Unfocus();
        throw;
    }
    EndBackPattern();
    RGBBackColor(&saved);
    Unfocus();
}

CDialogView::~CDialogView()
{
    DisposePixPat(m_pattern);
}

void CDialogView::SetPort(GrafPtr port)
{
    // The pattern is loaded once, so an id set after that has no effect. The new port is current
    // during the load, and the previous one is put back even when loading throws.
    if (port != nullptr && m_pattern == nullptr)
    {
        GrafPtr previousPort = nullptr;
        ::GetPort(&previousPort);
        ::SetPort(port);
        try
        {
            const int16_t previous = UseResourceFile();
            m_pattern = LoadPixPat(m_patternID);
            RestoreResourceFile(previous);
        }
        catch (...)
        {
            ::SetPort(previousPort);
            throw;
        }
        ::SetPort(previousPort);
    }
    CItemListView::SetPort(port);
}

PixPatHandle CDialogView::GetBackPattern()
{
    return m_pattern;
}

void CDialogView::BuildSubviews()
{
    {
        const CDetachedResource dialog(kDialogType, m_dialogID);
        RequireCondition(dialog.Size() >= kDialogRecordSize);
        int16_t words[4];
        std::memcpy(words, dialog.Bytes(), sizeof words);
        // The words are top, left, bottom and right, and only the size is kept: 40, 60, 340, 560
        // gives 0, 0, 300, 500.
        const Rect frame{0, 0, static_cast<int16_t>(words[2] - words[0]), static_cast<int16_t>(words[3] - words[1])};
        SetRect(&frame);
        SetEnabled(false);
        // Replaces the list id before the base build below reads it.
        std::memcpy(&m_itemListID, dialog.Bytes() + kDialogItemListOffset, sizeof m_itemListID);
    }
    CItemListView::BuildSubviews();
}

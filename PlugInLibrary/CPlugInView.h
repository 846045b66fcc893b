#pragma once

#include "Platform/Carbon/MacTypes.h"
#include "Platform/Carbon/QuickDraw.h"

#include <stdint.h>

struct SDialogItem;

// The root class of the host library's views: a rectangle of an instance's editor in the port the host
// hands over. A view owns its sub-views (a list in creation order, which drawing and hit testing follow),
// holds a frame in the port's local coordinates, colours, flags and a four-character id by which controls
// find their views; the root holds the view with the key focus. Drawing happens only between Focus and
// Unfocus, which set the port, its origin and its clip and put them back. Host main thread only.
class CPlugInView
{
public:
    CPlugInView();
    CPlugInView(const CPlugInView&) = delete;
    CPlugInView& operator=(const CPlugInView&) = delete;
    // Deletes the sub-views.
    virtual ~CPlugInView();

    virtual void Build();
    virtual void SetDialogItem(const SDialogItem* item);
    // With placeByFrame the view goes into the deepest sub-view whose frame holds its frame; otherwise,
    // or when none does, it is appended to this view's sub-views. Null is ignored.
    virtual void AddSubview(CPlugInView* view, bool placeByFrame);
    // Links the view after this view's last sibling, with this view's owner.
    virtual void AddSibling(CPlugInView* view);
    virtual void SetOwner(CPlugInView* owner);
    // The deepest view under the point; null outside this view's frame.
    [[nodiscard]] virtual CPlugInView* FindSubviewAt(Point point);
    virtual void SubviewDragged(CPlugInView* view);
    virtual void Deactivate();
    virtual void Activate();
    virtual void SetPort(GrafPtr port);
    [[nodiscard]] virtual Rect GetBounds();
    virtual void Show();
    virtual void Hide();
    virtual void FocusKey(int16_t key, bool* handled);
    virtual void EndFocus(bool accept);
    virtual void BeginFocus();
    [[nodiscard]] virtual bool AcceptsFocus();
    virtual void KeyDown(EventRecord* event, bool* handled);
    virtual void MouseDown(EventRecord* event);
    virtual void Track(EventRecord* event, bool fromPopUp);
    virtual void DragSubview(EventRecord* event, CPlugInView* view);
    virtual void DrawTree(const Rect* area);
    virtual void Draw(const Rect* area);
    virtual void Idle(int32_t ticks);
    virtual void SetHilite(bool hilite);
    virtual void SetEnabled(bool enabled);
    [[nodiscard]] virtual bool IsEnabled();
    virtual void Offset(int16_t dh, int16_t dv);
    virtual void GetForeColor(RGBColor* colour);
    virtual void GetBackColor(RGBColor* colour);
    virtual void SetForeColor(const RGBColor* colour);
    virtual void SetBackColor(const RGBColor* colour);
    [[nodiscard]] virtual PixPatHandle GetBackPattern();
    virtual void BeginBackPattern();
    virtual void EndBackPattern();
    // The control of the process that the view shows; 0 for none.
    virtual void GetControlIndex(int32_t* index);
    [[nodiscard]] virtual bool IsProcessControl();
    [[nodiscard]] virtual bool IsHighlighted();
    // At the root: code 0 and an empty text, the colour left as it is.
    virtual void GetHighlight(int16_t* colour, int16_t* code, char* text);
    // The 'ppat' resource of the current resource file as a pixel pattern; null without one.
    [[nodiscard]] virtual PixPatHandle LoadPixPat(int16_t id);
    virtual void BuildSubviews();
    virtual void Connect();
    virtual void Disconnect();
    virtual void DrawBackground(const Rect* area);
    virtual void DrawContent(const Rect* area);
    virtual void Click(EventRecord* event);

    void SetRect(const Rect* frame);
    void GetRect(Rect* frame) const;
    void SetClipLimit(const Rect* limit);
    [[nodiscard]] CPlugInView* GetOwner() const { return m_owner; }
    [[nodiscard]] CPlugInView* GetFirstSubview() const { return m_firstSubview; }
    [[nodiscard]] CPlugInView* GetNextSibling() const { return m_nextSibling; }
    [[nodiscard]] OSType GetID() const { return m_id; }
    void SetID(OSType id) { m_id = id; }
    void SetDraggable(bool draggable) { m_draggable = draggable; }
    [[nodiscard]] GrafPtr GetPort() const { return m_port; }
    [[nodiscard]] bool IsHilited() const { return m_hilited; }
    [[nodiscard]] bool IsActive() const { return m_active; }
    [[nodiscard]] bool IsBeingDragged() const { return m_beingDragged; }
    [[nodiscard]] CPlugInView* GetKeyFocus() const;
    // The view with that id among the sub-views at any depth, direct sub-views first; 'NONE' is never
    // found.
    [[nodiscard]] CPlugInView* FindSubview(OSType id);
    // Unlinks the view and clears its owner and sibling link; it is not deleted.
    void RemoveSubview(CPlugInView* view);
    // The frame within the clip limit and within every owner's visible rectangle.
    void GetVisibleRect(Rect* visible);
    // Makes the port current with this view's origin and a clip of the visible rectangle (within
    // `area` when given). Throws CDAEError: -7053 without a port or a region, -7400 past four levels
    // or past the postponed redraws' room.
    void Focus(const Rect* area);
    void Unfocus();
    void Invalidate();
    void MoveTo(int16_t h, int16_t v);
    void OffsetAndInvalidate(int16_t dh, int16_t dv);
    // Moves the view and redraws it and what it uncovered at once.
    void MoveBy(int16_t dh, int16_t dv);
    // Every resource load of the views sits between these two: the plug-in's resource file is current.
    [[nodiscard]] static int16_t UseResourceFile();
    static void RestoreResourceFile(int16_t previous);
    // One of the library's pop-up menus is drawn at `rect` of `port` (local coordinates of the current
    // port): views of other ports keep out of it and postpone their redraws. (null, null) when the menu
    // closes replays the postponed redraws, the last first.
    static void SetPopUpCover(GrafPtr port, const Rect* rect);

    static constexpr OSType kNoID = 0x4E4F4E45; // 'NONE'
    // The click message of the synthetic mouse-downs that the view pop-up sends.
    static constexpr uint32_t kPopUpClickMarker = 0x12345678;

protected:
    [[nodiscard]] CPlugInView* GetRoot();
    // Lets the process group serve the host while a tracking loop runs.
    static void YieldToHost();

    RGBColor m_foreColour{0x0000, 0x0000, 0x2222};
    RGBColor m_backColour{0x8888, 0x8888, 0x8888};
    GrafPtr m_port = nullptr;
    CPlugInView* m_owner = nullptr;
    CPlugInView* m_keyFocus = nullptr;
    bool m_active = false;
    Point m_portOrigin{0, 0};
    Rect m_frame{0, 0, 0, 0};
    Rect m_clipLimit{-32000, -32000, 32000, 32000};
    bool m_enabled = false;
    bool m_hilited = false;
    bool m_draggable = false;
    bool m_beingDragged = false;
    OSType m_id = kNoID;
    CPlugInView* m_firstSubview = nullptr;
    CPlugInView* m_nextSibling = nullptr;

private:
    struct SFocusEntry
    {
        GrafPtr focused; // the port this level made current
        GrafPtr port;
        Point origin;
        RgnHandle clip;
    };
    static constexpr int16_t kFocusDepth = 4;

    [[nodiscard]] CPlugInView* NextFocusCandidate(CPlugInView* from, bool backwards);
    void SetKeyFocus(CPlugInView* view);
    void ClipAroundPopUpCover(const Rect& clip);

    SFocusEntry m_focusStack[kFocusDepth]{};
    int16_t m_focusDepth = 0;
};

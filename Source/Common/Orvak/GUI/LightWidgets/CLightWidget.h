#pragma once
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TArgEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TOwnership.h"
#include "Orvak/GUI/CKeyboardTarget.h"
#include "Orvak/GUI/CMouseTarget.h"
#include "Orvak/GUI/ILightWidget.h"
#include "Orvak/Graphics/I2DGraphics.h"
#include "Orvak/Layout/CLayoutPass.h"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Orvak::Graphics
{
class IBitmap;
}

namespace Orvak::GUI
{
// The common base of widgets without a native view. A tree of them lives in one native widget, the
// adapter, which draws the tree through the root's recursive graphics and feeds it the input. A
// concrete widget supplies its drawing through GetGraphics and calls ConnectGraphicsListeners last
// in its constructor and DisconnectGraphicsListeners first in its destructor.
class CLightWidget : public virtual ILightWidget
{
public:
    // The widget together with its descendants, with the optional offscreen cache of that drawing.
    class CRecursiveGraphics : public virtual Graphics::I2DGraphics
    {
    public:
        explicit CRecursiveGraphics(CLightWidget& widget);
        CRecursiveGraphics(const CRecursiveGraphics&) = delete;
        CRecursiveGraphics& operator=(const CRecursiveGraphics&) = delete;
        ~CRecursiveGraphics() override;

        void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
        [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
        Core::TIArgEventProvider<const Core::C2DRectangle&>& GetRedrawEventProvider() override;
        [[nodiscard]] bool IsTransparent() const override;
        [[nodiscard]] bool IsOpaqueOver(const Core::C2DRectangle& area) const override;
        void SetSize(const Core::C2DSize& size) override;
        [[nodiscard]] Core::C2DSize GetSize() const override;
        Core::IEventProvider& GetSizeChangedEventProvider() override;

        void SetCached(bool cached);
        [[nodiscard]] bool IsCached() const { return m_cached; }
        // The offscreen copy, or null when none is kept.
        [[nodiscard]] const Graphics::IBitmap* GetCacheBitmap() const { return m_cache; }

    private:
        void OnInvalidated(const Core::C2DRectangle& rect);
        void DrawTree(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& region);
        // The widget's opacity as the byte it is drawn with.
        [[nodiscard]] int Alpha() const;
        // The frontmost layer of the tree that hides everything drawn before it over the area: the
        // index of a child, kOwnLayer for the widget's own graphics, kNoLayer for none.
        [[nodiscard]] int CoveringLayer(const Core::C2DRectangle& area) const;
        static constexpr int kOwnLayer = -1;
        static constexpr int kNoLayer = -2;
        void DeleteCache();

        CLightWidget& m_widget;
        Core::TArgEventProvider<const Core::C2DRectangle&> m_redraw;
        Core::TArgCommand<CRecursiveGraphics, const Core::C2DRectangle&> m_invalidationListener;
        bool m_cached = false;
        Graphics::IBitmap* m_cache = nullptr;
        bool m_dirty = true;
    };

    CLightWidget();
    CLightWidget(const CLightWidget&) = delete;
    CLightWidget& operator=(const CLightWidget&) = delete;
    ~CLightWidget() override;

    // IEnable
    [[nodiscard]] bool IsEnabled() const override;
    Core::IEventProvider& GetEnabledChangedEventProvider() override;
    void SetEnabled(bool enabled) override;

    // IObject
    [[nodiscard]] Platform::Runtime::Object* GetHostWindow() override;
    void SetVisible(bool visible) override;
    [[nodiscard]] bool IsVisible() const override;
    // The ancestors' flags are not consulted: a parent's drawing skips its hidden children.
    [[nodiscard]] bool IsShown() override;
    Core::IEventProvider& GetVisibleChangedEventProvider() override;
    void SetPosition(const Core::C2DPoint& position) override;
    void Move(const Core::C2DPoint& delta) override;
    [[nodiscard]] Core::C2DPoint GetPosition() override;
    void BringToFront() override;
    [[nodiscard]] bool IsTransparent() override;
    void SetFocus(bool focus) override;
    [[nodiscard]] bool HasFocus() override;
    Core::IEventProvider& GetFocusChangedEventProvider() override;
    void SetOpacity(float opacity) override;
    [[nodiscard]] float GetOpacity() const override;
    Core::IEventProvider& GetOpacityChangedEventProvider() override;
    Core::TArgEventProvider<const IEvent&>& GetEventsProvider() override;

    // IWidgetBase
    void SetAutoFocus(bool autoFocus) override;
    [[nodiscard]] bool IsAutoFocus() const override;
    [[nodiscard]] bool IsMouseOver() const override;
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) override;
    Core::TArgEventProvider<const Core::C2DPoint&>& GetPointEventProvider() override;
    Core::IEventProvider& GetMouseOverChangedEventProvider() override;
    void SetMouseSensitive(bool sensitive) override;
    [[nodiscard]] bool IsMouseSensitive() const override;
    void InvalidateRect(const Core::C2DRectangle& rect) override;
    void Invalidate() override;
    void SetCursor(const ICursor* cursor) override;
    [[nodiscard]] ICursor* GetCursor() override;
    [[nodiscard]] Core::C2DPoint GetWindowPosition() override;

    // ILightWidget
    [[nodiscard]] IWidget* GetNativeRoot() override;
    [[nodiscard]] IInputManager* GetInputManager() override;
    void AttachToRoot(IWidget* root, IInputManager* manager) override;
    [[nodiscard]] ILightWidget* GetParent() override;
    void SetParent(ILightWidget* parent, int ownership) override;
    void AddChild(ILightWidget& child, int ownership) override;
    int RemoveChild(ILightWidget& child) override;
    void RemoveAllChildren() override;
    [[nodiscard]] Containers::I2WaysIterator<ILightWidget>* GetChildrenIterator() override;
    Graphics::I2DGraphics& GetGraphics() override = 0;
    [[nodiscard]] const Graphics::I2DGraphics& GetConstGraphics() const override;
    Graphics::I2DGraphics& GetRecursiveGraphics() override;
    IKeyboardTarget& GetKeyboardTarget() override;
    IMouseTarget& GetMouseTarget() override;
    CStateValue& GetWidgetState() override;
    void SetCached(bool cached) override;
    [[nodiscard]] bool IsCached() const override;

    // The widget's origin in screen coordinates.
    [[nodiscard]] virtual Core::C2DPoint GetNativePosition();
    virtual Core::IEventProvider& GetInvalidatedEventProvider();
    virtual Core::TArgEventProvider<const Core::C2DRectangle&>& GetInvalidatedRectEventProvider();
    void SetSize(const Core::C2DSize& size) override;
    [[nodiscard]] Core::C2DSize GetSize() const override;
    // Fired after each change of the graphics' size (where the widget's size lives), once the widget
    // has asked for its redraw.
    Core::IEventProvider& GetSizeChangedEventProvider() override;
    // Fired first in the destructor, while the widget still answers, so that whoever keeps a pointer
    // to the widget (a tooltip over it) lets go of it.
    Core::IEventProvider& GetDeletedEventProvider() { return m_deleted; }
    // Fired after each change of the widget's position in its parent, once the redraw is asked for.
    Core::IEventProvider& GetMovedEventProvider() { return m_moved; }
    // The concrete widget's own controls; by default targets that do nothing.
    virtual IKeyboardTarget& GetUserKeyboardTarget();
    virtual IMouseTarget& GetUserMouseTarget();

    // Adds the child as AddChild does, then stacks it right above `below`, a child of this widget, or at
    // the bottom when `below` is null; on top when `below` is no child (it is only compared, never
    // followed). A tree built in parts keeps the stacking its description gives.
    void AddChildAbove(ILightWidget& child, int ownership, const ILightWidget* below);

    // The child drawn last; null without children.
    [[nodiscard]] ILightWidget* GetTopChild() const
    {
        // The list never ends in a gap.
        return m_children.empty() ? nullptr : m_children.back()->GetObject();
    }

    // The children in drawing order, bottom first; for the tree's own walks.
    [[nodiscard]] const std::vector<Core::TOwnership<ILightWidget>*>& GetChildren();
    [[nodiscard]] const CRecursiveGraphics& GetCRecursiveGraphics() const { return m_recursiveGraphics; }

    // How many children the light widgets of this process have stepped over so far, in the walks that
    // work out what their siblings hide and in the moves that close the gaps left by removed children:
    // a measure of that work which does not depend on the machine.
    [[nodiscard]] static uint64_t GetSiblingVisitCount();

protected:
    void ConnectGraphicsListeners();
    void DisconnectGraphicsListeners();

private:
    class CLightMouseTarget : public IMouseTarget
    {
    public:
        explicit CLightMouseTarget(CLightWidget& widget) : m_widget(widget) {}
        void OnLeftButtonDown(const IMouseEvent& event) override;
        void OnLeftButtonUp(const IMouseEvent& event) override;
        void OnLeftClick(const IMouseEvent& event) override;
        void OnLeftDoubleClick(const IMouseEvent& event) override;
        void OnRightButtonDown(const IMouseEvent& event) override;
        void OnRightButtonUp(const IMouseEvent& event) override;
        void OnRightClick(const IMouseEvent& event) override;
        void OnRightDoubleClick(const IMouseEvent& event) override;
        void OnMouseEnter(const IMouseEvent& event) override;
        void OnMouseMove(const IMouseEvent& event) override;
        void OnMouseHover(const IMouseEvent& event) override;
        void OnMouseLeave(const IEvent& event) override;
        void OnMouseDrag(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;

        bool mouseOver = false;
        bool autoFocus = false;

    private:
        void Pressed(const IMouseEvent& event, bool left);
        CLightWidget& m_widget;
    };

    class CLightKeyboardTarget : public IKeyboardTarget
    {
    public:
        explicit CLightKeyboardTarget(CLightWidget& widget) : m_widget(widget) {}
        void OnKeyDown(const IKeyEvent& event) override;
        void OnKeyUp(const IKeyEvent& event) override;
        void OnKeyEvent(const IKeyEvent& event) override;
        [[nodiscard]] bool AcceptsKey(const IKeyEvent& event) override;
        void OnFocusGained(const IEvent& event) override;
        void OnFocusLost(const IEvent& event) override;

    private:
        CLightWidget& m_widget;
    };

    // What the children of a widget, or the widget itself when it is a root, ask to redraw while a layout
    // pass runs, worked out once the pass ends: the siblings that hide part of it are then walked once
    // for all of the pass's changes, not once for every widget the pass places. The areas are kept in
    // a few rectangles of the widget's coordinates, each with the highest rank of the children it
    // holds: only the siblings above them all may hide part of it.
    class CGatheredRedraw : public Layout::CLayoutPassFollower
    {
    public:
        explicit CGatheredRedraw(CLightWidget& widget) : m_widget(widget) {}
        ~CGatheredRedraw() override = default;
        CGatheredRedraw(const CGatheredRedraw&) = delete;
        CGatheredRedraw& operator=(const CGatheredRedraw&) = delete;

        // An area that the child of the rank asks to redraw.
        void AddFromChild(const Core::C2DRectangle& area, std::uint64_t rank);
        // An area of the root to hand to its native widget.
        void AddOwn(const Core::C2DRectangle& area);
        // Hands every area gathered, as it is, to the native widget, at once.
        void HandTo(IWidget& nativeRoot);
        // The children were ranked anew, in the same order: `oldRanks[i]` is now `newRanks[i]`.
        void Rerank(const std::vector<std::uint64_t>& oldRanks, const std::vector<std::uint64_t>& newRanks);

    protected:
        void OnLayoutPassEnd() override;

    private:
        struct SArea
        {
            Core::C2DRectangle rect;
            std::uint64_t rank;
        };
        // Past this many areas apart, a new one joins the area whose bounds grow the least.
        static constexpr std::size_t kMostAreas = 16;
        static void Gather(std::vector<SArea>& areas, const Core::C2DRectangle& rect, std::uint64_t rank);

        CLightWidget& m_widget;
        std::vector<SArea> m_fromChildren;
        std::vector<SArea> m_own;
    };

    void UpdateWidgetState();
    // InvalidateRect of a widget known to be shown.
    void InvalidateShownRect(const Core::C2DRectangle& rect);
    [[nodiscard]] CGatheredRedraw& GatheredRedraw();
    // Whether the tree's native root has a view to draw it in. Until then nothing of the tree has been
    // drawn or can be redrawn, so that what opaque siblings hide is not worth working out: a skin
    // places all its widgets before its view exists, and each placing would otherwise walk the siblings
    // above it.
    [[nodiscard]] bool IsInDrawnTree();
    // Takes from the area, in this widget's coordinates, the bands that the visible opaque children
    // above the rank cover.
    void SubtractOpaqueAbove(std::uint64_t rank, Core::C2DRectangle& area) const;
    [[nodiscard]] Core::TOwnership<ILightWidget>* FindHolder(const ILightWidget& child) const;
    static constexpr std::size_t kNotAChild = static_cast<std::size_t>(-1);
    // Where the child stands in the list, kNotAChild when it is not a child.
    [[nodiscard]] std::size_t IndexOfChild(const ILightWidget& child) const;
    // The child's rank; kNoRank when it is not a child. The widget is only compared.
    static constexpr std::uint64_t kNoRank = UINT64_MAX;
    [[nodiscard]] std::uint64_t RankOf(const ILightWidget* child) const;
    [[nodiscard]] std::uint64_t RankOf(const ILightWidget& child) const { return RankOf(&child); }
    // Ranks leave room between neighbours, so that a child stacked between two others takes a rank of
    // its own without the others being ranked again but rarely.
    static constexpr std::uint64_t kRankStep = std::uint64_t{1} << 32;
    static constexpr std::uint64_t kInsertStep = std::uint64_t{1} << 12;
    // Takes the child at `from` to `to` (below the child standing there now), with a rank between its
    // new neighbours'.
    void MoveChild(std::size_t from, std::size_t to);
    // Ranks every child anew, kRankStep apart, and tells the redraw gathered meanwhile.
    void Rerank();
    // Puts a new holder on top, or takes one out of the list (the holder is the caller's). A child taken
    // out leaves a gap, a null holder that keeps its rank, until gaps make up half the list: the list
    // is then closed up in one sweep, so that taking many children out, in any order, costs in
    // proportion to their number.
    void AppendChild(Core::TOwnership<ILightWidget>* holder);
    void EraseChild(std::size_t index);
    void CloseGaps();
    // Makes sure nothing that outlives this widget keeps pointing at it.
    void ForgetInInputManager();
    // Takes a child out of the list without asking it anything: it is being destroyed.
    void ForgetChild(ILightWidget& child, const Core::C2DRectangle& area);
    [[nodiscard]] Core::C2DSize GetGraphicsSize() const;
    void OnGraphicsSizeChanged();

    std::vector<Core::TOwnership<ILightWidget>*> m_children;
    // Each child's rank in the stacking, beside the list in m_childRanks: ranks grow from the bottom
    // child up and are never given twice, so that a child is found by a binary search of the ranks,
    // not by a walk over its siblings, which would make building a tree cost the square of its size.
    std::unordered_map<const ILightWidget*, std::uint64_t> m_childRank;
    std::vector<std::uint64_t> m_childRanks;
    std::uint64_t m_nextChildRank = kRankStep;
    std::size_t m_gaps = 0;
    // Made when a layout pass first gathers a redraw here.
    std::unique_ptr<CGatheredRedraw> m_gatheredRedraw;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_mouseSensitive = true;
    Core::C2DPoint m_position;
    float m_opacity = 1.0F;
    CStateValue m_widgetState{IWidgetBase::eNormal};
    ICursor* m_cursor;
    ILightWidget* m_parent = nullptr;
    IWidget* m_nativeRoot = nullptr;
    IInputManager* m_inputManager = nullptr;
    Core::CEventProvider m_visibleChanged;
    Core::CEventProvider m_enabledChanged;
    Core::CEventProvider m_invalidated;
    Core::TArgEventProvider<const Core::C2DRectangle&> m_invalidatedRect;
    Core::CEventProvider m_sizeChanged;
    Core::CEventProvider m_moved;
    Core::CEventProvider m_mouseOverChanged;
    Core::CEventProvider m_focusChanged;
    Core::CEventProvider m_opacityChanged;
    Core::TArgEventProvider<const Core::C2DPoint&> m_pointEvent;
    Core::TArgEventProvider<const IEvent&> m_events;
    Core::CEventProvider m_deleted;
    CKeyboardTarget m_userKeyboardTarget;
    CMouseTarget m_userMouseTarget;
    CLightMouseTarget m_lightMouseTarget{*this};
    CLightKeyboardTarget m_lightKeyboardTarget{*this};
    CRecursiveGraphics m_recursiveGraphics{*this};
    Core::TArgCommand<IWidgetBase, const Core::C2DRectangle&> m_invalidateRectCommand;
    Core::TCommand<CLightWidget> m_graphicsSizeCommand;
    // The graphics' size as last heard of, so that a change of size redraws the area the widget left.
    Core::C2DSize m_knownSize;
    // The size once the concrete widget has taken its graphics down, for what its destruction still
    // invalidates.
    bool m_graphicsGone = false;
    Core::C2DSize m_finalSize;
};

// Moves the point from the widget's coordinates to the screen's; unchanged outside an adapter.
void ConvertLightWidgetPointToScreen(ILightWidget& widget, Core::C2DPoint& point);
[[nodiscard]] Core::C2DPoint GetLightWidgetScreenPosition(ILightWidget& widget);
// The part of the widget its ancestors do not cut off, in the coordinates of the root's parent.
[[nodiscard]] Core::C2DRectangle GetLightWidgetVisibleRect(ILightWidget& widget);
} // namespace Orvak::GUI

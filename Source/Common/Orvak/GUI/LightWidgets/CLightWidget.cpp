/*
 * Implements a widget that has no native view of its own: a node in a tree whose top holds the
 * native root and the input manager, which the others find by climbing their parents. Redraw
 * requests climb the same way, shifted and clipped at each parent, or are gathered while a layout
 * pass is open. Children sit in a list of holders beside a list of ascending ranks, bottom child
 * first, with a map from child to rank. Input goes through inner targets to the user's target and
 * then to the event listeners. Derived classes connect the graphics listeners when constructed and
 * disconnect them when destroyed.
 */
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

#include "Orvak/GUI/ICursor.h"
#include "Orvak/GUI/IEvent.h"
#include "Orvak/GUI/IKeyEvent.h"
#include "Orvak/GUI/IMouseEvent.h"
#include "Orvak/GUI/IWidget.h"
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"
#include "Orvak/GUI/Mac/CCursor.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Orvak/GUI/Mac/OSXWindowHelpers.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace Orvak::GUI
{
namespace
{
// A two-way walk over a snapshot of the children, starting at the end.
class CLightWidgetChildrenIterator : public Containers::I2WaysIterator<ILightWidget>
{
public:
    // Null holders are the gaps that EraseChild leaves in the list, so they are skipped. The
    // snapshot keeps plain pointers and owns nothing: a child must outlive the walk, and children
    // added later are not seen.
    explicit CLightWidgetChildrenIterator(const std::vector<Core::TOwnership<ILightWidget>*>& children)
    {
        m_items.reserve(children.size());
        for (const auto* holder : children)
            if (holder != nullptr)
                m_items.push_back(holder->GetObject());
        m_index = m_items.size();
    }
    [[nodiscard]] bool IsAtEnd() const override { return m_index >= m_items.size(); }
    void MoveToEnd() override { m_index = m_items.size(); }
    void MoveToFirst() override { m_index = 0; }
    void MoveToNext() override
    {
        if (m_index < m_items.size())
            ++m_index;
    }
    void MoveToLast() override { m_index = m_items.empty() ? 0 : m_items.size() - 1; }
    // Stepping back goes round through the end position: with three items the index runs 3, 2, 1,
    // 0 and then 3 again, so a backward loop also stops on IsAtEnd. With no items it stays at 0,
    // which is the end.
    void MoveToPrevious() override { m_index = m_index == 0 ? m_items.size() : m_index - 1; }
    // At the end position there is no item, and at() throws std::out_of_range.
    [[nodiscard]] const ILightWidget& GetItem() const override { return *m_items.at(m_index); }
    [[nodiscard]] ILightWidget& GetItem() override { return *m_items.at(m_index); }

private:
    std::vector<ILightWidget*> m_items;
    size_t m_index = 0;
};

// One count for the whole process, covering siblings looked at for redraw and list entries stepped
// over by moves, reranking and gap closing. Relaxed order is enough because only the total is read
// and no other data depends on it.
std::atomic<uint64_t> g_siblingVisits{0};

void CountSiblingVisits(uint64_t visits)
{
    g_siblingVisits.fetch_add(visits, std::memory_order_relaxed);
}

bool IsEmptyArea(const Core::C2DRectangle& rect)
{
    return rect.width <= 0 || rect.height <= 0;
}

// The widget's rectangle in its parent's coordinates, the form in which siblings are compared and
// a parent is asked to redraw.
Core::C2DRectangle LightWidgetArea(ILightWidget& widget)
{
    return {widget.GetPosition(), widget.GetConstGraphics().GetSize()};
}

// Whether the widget is the ancestor or the same as the other.
bool IsInSubtree(ILightWidget* candidate, const ILightWidget& root)
{
    for (ILightWidget* walk = candidate; walk != nullptr; walk = walk->GetParent())
        if (walk == &root)
            return true;
    return false;
}

// Focus, capture and hover inside a subtree leaving the tree (or dying) must not outlive it.
void ForgetLeavingSubtree(ILightWidget& tree, ILightWidget& leaving)
{
    // The climb from the focused or capturing widget up to the leaving one needs the parent links
    // inside the leaving subtree, so this has to run before that subtree is taken apart. The
    // manager is asked through the tree, which must still reach its top.
    if (IInputManager* manager = tree.GetInputManager())
    {
        if (IsInSubtree(manager->GetFocus(), leaving))
            manager->SetFocus(nullptr);
        if (IsInSubtree(manager->GetCapture(), leaving))
            (void)manager->SetCapture(nullptr);
    }
    if (auto* adapter = dynamic_cast<CLightWidgetAdapter*>(tree.GetNativeRoot()))
        adapter->ForgetLightWidget(leaving);
}
} // namespace

// The graphics listeners cannot be connected here: GetGraphics is answered by the derived class,
// whose members do not exist yet.
CLightWidget::CLightWidget()
    : m_cursor(CreateSystemCursor(0)),
      m_invalidateRectCommand(this, &IWidgetBase::InvalidateRect),
      m_graphicsSizeCommand(this, &CLightWidget::OnGraphicsSizeChanged)
{
}

CLightWidget::~CLightWidget()
{
    // Listeners are told first, while the parent link, the children and the cursor are still in
    // place.
    m_deleted.Notify();
    // Has to come before the parent link is cut and the children are dropped: the input manager is
    // found through the parent, and a focused descendant is recognised through its own links.
    ForgetInInputManager();
    if (m_parent != nullptr)
    {
        // A parent that does not own this widget still lists it: it must not keep a dangling child.
        auto* parent = dynamic_cast<CLightWidget*>(m_parent);
        ILightWidget* self = this;
        // ForgetChild is used instead of RemoveChild because the latter calls back into the child,
        // whose derived part is already gone. The area is therefore worked out here, from the size
        // kept by DisconnectGraphicsListeners.
        if (parent != nullptr)
            parent->ForgetChild(*self, {m_position, GetGraphicsSize()});
        m_parent = nullptr;
    }
    RemoveAllChildren();
    // A root's redraw gathered by a layout pass still reaches its native widget: nothing else tells it
    // of these areas. A child's own area was handed to its parent above.
    if (m_gatheredRedraw != nullptr && m_nativeRoot != nullptr)
        m_gatheredRedraw->HandTo(*m_nativeRoot);
    m_gatheredRedraw.reset();
    delete m_cursor;
    m_cursor = nullptr;
}

// To be called from the derived constructor, once the object behind GetGraphics exists. The size
// is noted so that the first size change has something to be compared with.
void CLightWidget::ConnectGraphicsListeners()
{
    Graphics::I2DGraphics& graphics = GetGraphics();
    graphics.GetRedrawEventProvider().AddListener(m_invalidateRectCommand);
    graphics.GetSizeChangedEventProvider().AddListener(m_graphicsSizeCommand);
    m_knownSize = graphics.GetSize();
}

void CLightWidget::OnGraphicsSizeChanged()
{
    // What the widget covered before is drawn again too: a widget that shrinks where it stands would
    // otherwise leave its former picture around its new one.
    const Core::C2DSize before = std::exchange(m_knownSize, GetGraphicsSize());
    // Going from 100 by 40 to 60 by 50, the width shrinks, so the old 100 by 40 is redrawn and
    // then the new 60 by 50. When neither side shrinks, the new area covers the old one and the
    // second request is enough.
    if (before.width > m_knownSize.width || before.height > m_knownSize.height)
        InvalidateRect({{0, 0}, before});
    Invalidate();
    // The widget's own size event relays the graphics', so that whoever follows the widget's size
    // through the widget (a tooltip over it) hears of it, after the redraw is asked for.
    m_sizeChanged.Notify();
}

// To be called from the derived destructor while the graphics still exist. The last size is stored
// before the flag is set, since from then on GetGraphicsSize answers from it and no longer touches
// the graphics.
void CLightWidget::DisconnectGraphicsListeners()
{
    Graphics::I2DGraphics& graphics = GetGraphics();
    graphics.GetRedrawEventProvider().RemoveListener(m_invalidateRectCommand);
    graphics.GetSizeChangedEventProvider().RemoveListener(m_graphicsSizeCommand);
    m_finalSize = graphics.GetSize();
    m_graphicsGone = true;
}

Core::C2DSize CLightWidget::GetGraphicsSize() const
{
    return m_graphicsGone ? m_finalSize : GetConstGraphics().GetSize();
}

// --- IEnable / IObject ---

bool CLightWidget::IsEnabled() const { return m_enabled; }
Core::IEventProvider& CLightWidget::GetEnabledChangedEventProvider() { return m_enabledChanged; }

// The shown state is refreshed before the event, so listeners that read it already find the new
// one.
void CLightWidget::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    UpdateWidgetState();
    m_enabledChanged.Notify();
}

Platform::Runtime::Object* CLightWidget::GetHostWindow()
{
    IWidget* root = GetNativeRoot();
    return root != nullptr ? root->GetHostWindow() : nullptr;
}

void CLightWidget::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    // Invalidate does nothing for a widget whose visible flag is off. Hiding therefore asks for
    // the redraw before the flag changes, and showing asks after it.
    if (m_visible)
        Invalidate();
    m_visible = visible;
    if (visible)
        Invalidate();
    m_visibleChanged.Notify();
}

bool CLightWidget::IsVisible() const { return m_visible; }

bool CLightWidget::IsShown()
{
    if (!m_visible)
        return false;
    IWidget* root = GetNativeRoot();
    return root != nullptr && root->IsShown();
}

Core::IEventProvider& CLightWidget::GetVisibleChangedEventProvider() { return m_visibleChanged; }

void CLightWidget::SetPosition(const Core::C2DPoint& position)
{
    if (position == m_position)
        return;
    if (m_parent != nullptr)
    {
        // A child outside its parent's area before and after the move shows nothing of it: the walk up
        // to the native view that asks whether it is shown is spared (the items of a long list that all
        // move while a few of them are in view).
        const Core::C2DRectangle parentArea({0, 0}, m_parent->GetConstGraphics().GetSize());
        const Core::C2DSize size = GetGraphicsSize();
        // For a parent of 200 by 100, a child of 50 by 20 moving from y 300 to y 280 meets the
        // parent's area neither before nor after, so only the position and the event are needed.
        // If either place touches the area, the full path below runs.
        if (IsEmptyArea(Core::C2DRectangle(m_position, size).Intersect(parentArea)) &&
            IsEmptyArea(Core::C2DRectangle(position, size).Intersect(parentArea)))
        {
            m_position = position;
            m_moved.Notify();
            return;
        }
    }
    // Asked once: whether the native view is shown is worked out up through its ancestors.
    if (IsShown())
    {
        // InvalidateShownRect adds the current position of a child, so the same rectangle is sent
        // twice: the first call covers the place being left and the second the place being taken.
        InvalidateShownRect({{0, 0}, GetGraphicsSize()});
        m_position = position;
        InvalidateShownRect({{0, 0}, GetGraphicsSize()});
    }
    else
    {
        m_position = position;
    }
    m_moved.Notify();
}

void CLightWidget::Move(const Core::C2DPoint& delta)
{
    if (delta == Core::C2DPoint())
        return;
    Core::C2DPoint target = m_position;
    target += delta;
    SetPosition(target);
}

Core::C2DPoint CLightWidget::GetPosition() { return m_position; }

void CLightWidget::BringToFront()
{
    // The parent is kept in a local because RemoveChild clears the link. Adding the widget again
    // puts it last in the list, which is the top, and handing back the returned ownership keeps an
    // owning parent owning. Since the widget leaves the tree for a moment, focus and capture held
    // inside it are dropped.
    ILightWidget* parent = m_parent;
    if (parent == nullptr)
        return;
    const int ownership = parent->RemoveChild(*this);
    parent->AddChild(*this, ownership);
    if (IsShown())
        Invalidate();
}

// Opacity below 1 counts as transparent even when the graphics are opaque, so that such a widget
// is not taken to hide the siblings below it.
bool CLightWidget::IsTransparent() { return GetConstGraphics().IsTransparent() || m_opacity < 1.0F; }

// Without an input manager, as in a tree not attached to a root, this has no effect. Giving up
// focus clears it only when this widget holds it, so focus that has moved to another widget is
// left alone.
void CLightWidget::SetFocus(bool focus)
{
    IInputManager* manager = GetInputManager();
    if (manager == nullptr)
        return;
    if (focus)
        manager->SetFocus(this);
    else if (manager->GetFocus() == this)
        manager->SetFocus(nullptr);
}

bool CLightWidget::HasFocus()
{
    IInputManager* manager = GetInputManager();
    return manager != nullptr && manager->GetFocus() == this;
}

Core::IEventProvider& CLightWidget::GetFocusChangedEventProvider() { return m_focusChanged; }

void CLightWidget::SetOpacity(float opacity)
{
    if (std::isnan(opacity) || std::isnan(m_opacity) || opacity == m_opacity)
        return;
    m_opacity = opacity;
    if (IsShown())
        Invalidate();
    m_opacityChanged.Notify();
}

float CLightWidget::GetOpacity() const { return m_opacity; }
Core::IEventProvider& CLightWidget::GetOpacityChangedEventProvider() { return m_opacityChanged; }
Core::TArgEventProvider<const IEvent&>& CLightWidget::GetEventsProvider() { return m_events; }

// --- IWidgetBase ---

void CLightWidget::SetAutoFocus(bool autoFocus)
{
    if (autoFocus == m_lightMouseTarget.autoFocus)
        return;
    m_lightMouseTarget.autoFocus = autoFocus;
    // With the pointer already inside, no further enter event will come to give the focus, so it
    // is taken at once.
    if (autoFocus && m_lightMouseTarget.mouseOver)
        SetFocus(true);
}

bool CLightWidget::IsAutoFocus() const { return m_lightMouseTarget.autoFocus; }
bool CLightWidget::IsMouseOver() const { return m_lightMouseTarget.mouseOver; }
bool CLightWidget::HitTest(const Core::C2DPoint& point) { return GetConstGraphics().HitTest(point); }
Core::TArgEventProvider<const Core::C2DPoint&>& CLightWidget::GetPointEventProvider() { return m_pointEvent; }
Core::IEventProvider& CLightWidget::GetMouseOverChangedEventProvider() { return m_mouseOverChanged; }
void CLightWidget::SetMouseSensitive(bool sensitive) { m_mouseSensitive = sensitive; }
bool CLightWidget::IsMouseSensitive() const { return m_mouseSensitive; }

void CLightWidget::InvalidateRect(const Core::C2DRectangle& rect)
{
    // Width or height zero or less covers nothing; a covering sibling leaves such a rectangle.
    if (rect.width > 0 && rect.height > 0 && IsShown())
        InvalidateShownRect(rect);
}

// Expects the caller to have checked that the widget is shown. It passes the rectangle one level
// up, or to the native root from the top widget, and then tells the widget's own listeners.
void CLightWidget::InvalidateShownRect(const Core::C2DRectangle& rect)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    if (m_parent != nullptr)
    {
        Core::C2DRectangle area = rect;
        // Into the parent's coordinates: a rectangle at (0, 0) in a widget placed at (10, 5)
        // becomes one at (10, 5) in the parent. What sticks out of the parent is then cut off.
        area += m_position;
        area = area.Intersect({{0, 0}, m_parent->GetConstGraphics().GetSize()});
        auto* parent = dynamic_cast<CLightWidget*>(m_parent);
        if (parent != nullptr && IsInDrawnTree())
        {
            const std::uint64_t rank = parent->RankOf(*this);
            if (Layout::CLayoutPass::IsOpen())
            {
                // While a layout pass is open the area is only stored with the parent, together
                // with the child's rank, which tells which siblings lie above it. Neither the
                // siblings nor the ancestors are asked at this point.
                parent->GatheredRedraw().AddFromChild(area, rank);
            }
            else
            {
                // The part hidden by opaque siblings above is taken off first. If nothing is left,
                // the parent's InvalidateRect drops the empty rectangle and the climb ends there.
                parent->SubtractOpaqueAbove(rank, area);
                m_parent->InvalidateRect(area);
            }
        }
        else
        {
            m_parent->InvalidateRect(area);
        }
    }
    else if (m_nativeRoot != nullptr)
    {
        if (Layout::CLayoutPass::IsOpen() && IsInDrawnTree())
            GatheredRedraw().AddOwn(rect);
        else
            m_nativeRoot->InvalidateRect(rect);
    }
    // Listeners get the rectangle as it was asked for, in the widget's own coordinates, without
    // the clipping and subtraction made on the way up.
    m_invalidatedRect.Notify(rect);
    m_invalidated.Notify();
}

void CLightWidget::Invalidate() { InvalidateRect({{0, 0}, GetGraphicsSize()}); }

CLightWidget::CGatheredRedraw& CLightWidget::GatheredRedraw()
{
    if (m_gatheredRedraw == nullptr)
        m_gatheredRedraw = std::make_unique<CGatheredRedraw>(*this);
    return *m_gatheredRedraw;
}

// Without a native view nothing reaches the screen, so such a tree is spared the search through
// siblings and the gathering of areas.
bool CLightWidget::IsInDrawnTree()
{
    IWidget* root = GetNativeRoot();
    return root != nullptr && root->GetNativeView() != nullptr;
}

void CLightWidget::SubtractOpaqueAbove(std::uint64_t rank, Core::C2DRectangle& area) const
{
    // Ranks ascend with the stacking order and share their indexes with the children, so the first
    // greater rank marks the first sibling above. Gaps keep their rank, which is why the null
    // check is needed in the loop.
    const auto above = std::upper_bound(m_childRanks.begin(), m_childRanks.end(), rank);
    uint64_t visits = 0;
    // Once nothing is left, no later sibling gives anything back.
    for (auto i = static_cast<std::size_t>(above - m_childRanks.begin());
         i < m_children.size() && area.width > 0 && area.height > 0; ++i)
    {
        ++visits;
        if (m_children[i] == nullptr)
            continue;
        ILightWidget& sibling = *m_children[i]->GetObject();
        if (!sibling.IsVisible() || sibling.IsTransparent())
            continue;
        // Only where the sibling sets every pixel: a picture smaller than its widget, drawn once from
        // the corner, leaves the rest of the widget's area to what lies below.
        const Core::C2DRectangle siblingArea = LightWidgetArea(sibling);
        Core::C2DRectangle meeting = area.Intersect(siblingArea);
        if (IsEmptyArea(meeting))
            continue;
        // Into the sibling's own coordinates, in which its graphics answer: a meeting at (50, 10)
        // with a sibling at (40, 10) is asked about at (10, 0).
        meeting += Core::C2DPoint(-siblingArea.x, -siblingArea.y);
        if (sibling.GetRecursiveGraphics().IsOpaqueOver(meeting))
            area.Subtract(siblingArea);
    }
    CountSiblingVisits(visits);
}

uint64_t CLightWidget::GetSiblingVisitCount()
{
    return g_siblingVisits.load(std::memory_order_relaxed);
}

void CLightWidget::SetCursor(const ICursor* cursor)
{
    // The clone is made first: the caller may hand in the widget's own cursor.
    ICursor* clone = cursor != nullptr ? cursor->Clone() : nullptr;
    delete m_cursor;
    m_cursor = clone;
}

ICursor* CLightWidget::GetCursor() { return m_cursor; }

// Adds up the positions of the widget and its light ancestors, giving a point relative to the
// native root's view: (5, 5) inside a parent at (10, 20) gives (15, 25). The result does not
// include where the native root itself lies.
Core::C2DPoint CLightWidget::GetWindowPosition()
{
    Core::C2DPoint result = m_position;
    for (ILightWidget* walk = m_parent; walk != nullptr; walk = walk->GetParent())
        result += walk->GetPosition();
    return result;
}

// --- ILightWidget ---

IWidget* CLightWidget::GetNativeRoot() { return m_parent != nullptr ? m_parent->GetNativeRoot() : m_nativeRoot; }

// Only the top widget's own pointer counts. A widget with a parent asks upwards, so a whole
// subtree follows when its top is attached elsewhere.
IInputManager* CLightWidget::GetInputManager()
{
    return m_parent != nullptr ? m_parent->GetInputManager() : m_inputManager;
}

void CLightWidget::AttachToRoot(IWidget* root, IInputManager* manager)
{
    if (m_parent != nullptr)
    {
        ILightWidget* parent = m_parent;
        (void)parent->RemoveChild(*this);
        m_parent = nullptr;
    }
    // Set after the widget has left its parent, because RemoveChild ends in SetParent, which
    // clears both of these fields.
    m_nativeRoot = root;
    m_inputManager = manager;
}

ILightWidget* CLightWidget::GetParent() { return m_parent; }

// Works together with AddChild and RemoveChild, and each may be called first. Every one of them
// changes its own side before calling the other, so the call that comes back finds nothing left to
// do and the recursion ends.
void CLightWidget::SetParent(ILightWidget* parent, int ownership)
{
    if (parent != m_parent)
    {
        ILightWidget* old = m_parent;
        if (old != nullptr)
            (void)old->RemoveChild(*this);
        // The link is set before AddChild, which calls SetParent again: that inner call finds the
        // same parent and does not add a second time.
        m_parent = parent;
        if (parent != nullptr)
            parent->AddChild(*this, ownership);
    }
    // A widget under a parent finds both through that parent, and one without a parent belongs to
    // no root until AttachToRoot is called. They are cleared even when the parent stays the same.
    m_nativeRoot = nullptr;
    m_inputManager = nullptr;
}

// For a new child, SetParent calls back into this method, and that inner call appends the holder.
// The outer call then finds the holder and only sets the ownership. Adding a child that is already
// here likewise changes its ownership but not its place in the order.
void CLightWidget::AddChild(ILightWidget& child, int ownership)
{
    child.SetParent(this, ownership);
    if (Core::TOwnership<ILightWidget>* holder = FindHolder(child))
    {
        holder->SetOwnership(ownership);
        return;
    }
    AppendChild(new Core::TOwnership<ILightWidget>(&child, ownership));
    InvalidateRect(LightWidgetArea(child));
}

// Returns the ownership the parent had, so that the caller can take over the deletion or pass it
// on to the next parent; a widget that is not a child gives 0.
int CLightWidget::RemoveChild(ILightWidget& child)
{
    const std::size_t index = IndexOfChild(child);
    if (index == kNotAChild)
        return 0;
    Core::TOwnership<ILightWidget>* holder = m_children[index];
    const int ownership = holder->GetOwnership();
    // The holder is deleted below and must not take the child with it.
    holder->SetOwnership(0);
    // Erased before SetParent is called, because that calls RemoveChild again: the inner call no
    // longer finds the child and returns at once.
    EraseChild(index);
    ForgetLeavingSubtree(*this, child);
    const Core::C2DRectangle area = LightWidgetArea(child);
    child.SetParent(nullptr, 1);
    InvalidateRect(area);
    delete holder;
    return ownership;
}

// The counterpart of RemoveChild for a child that is being destroyed. The child is used only as a
// key to find its holder and nothing is called on it; it has already cleared its focus and capture
// itself.
void CLightWidget::ForgetChild(ILightWidget& child, const Core::C2DRectangle& area)
{
    const std::size_t index = IndexOfChild(child);
    if (index == kNotAChild)
        return;
    Core::TOwnership<ILightWidget>* holder = m_children[index];
    holder->SetOwnership(0);
    EraseChild(index);
    delete holder;
    InvalidateRect(area);
}

void CLightWidget::RemoveAllChildren()
{
    // The list is taken first, so that children destroyed on the way find it already empty.
    std::vector<Core::TOwnership<ILightWidget>*> children;
    children.swap(m_children);
    m_childRank.clear();
    m_childRanks.clear();
    m_gaps = 0;
    for (auto* holder : children)
    {
        if (holder == nullptr)
            continue;
        ILightWidget& child = *holder->GetObject();
        ForgetLeavingSubtree(*this, child);
        // The child's area is read while the child surely exists, since deleting the holder also
        // deletes a child that is owned.
        InvalidateRect(LightWidgetArea(child));
        // A dropped child that lives on must not keep a link to this widget.
        child.SetParent(nullptr, 0);
        delete holder;
    }
}

// The caller owns the new iterator and has to delete it.
Containers::I2WaysIterator<ILightWidget>* CLightWidget::GetChildrenIterator()
{
    return new CLightWidgetChildrenIterator(m_children);
}

// GetGraphics is not const, so the cast gives const methods such as GetSize a way to read from the
// same graphics.
const Graphics::I2DGraphics& CLightWidget::GetConstGraphics() const
{
    return const_cast<CLightWidget*>(this)->GetGraphics();
}

Graphics::I2DGraphics& CLightWidget::GetRecursiveGraphics() { return m_recursiveGraphics; }
IKeyboardTarget& CLightWidget::GetKeyboardTarget() { return m_lightKeyboardTarget; }
IMouseTarget& CLightWidget::GetMouseTarget() { return m_lightMouseTarget; }
ILightWidget::CStateValue& CLightWidget::GetWidgetState() { return m_widgetState; }
void CLightWidget::SetCached(bool cached) { m_recursiveGraphics.SetCached(cached); }
bool CLightWidget::IsCached() const { return m_recursiveGraphics.IsCached(); }

Core::C2DPoint CLightWidget::GetNativePosition() { return GetLightWidgetScreenPosition(*this); }
Core::IEventProvider& CLightWidget::GetInvalidatedEventProvider() { return m_invalidated; }
Core::TArgEventProvider<const Core::C2DRectangle&>& CLightWidget::GetInvalidatedRectEventProvider()
{
    return m_invalidatedRect;
}
void CLightWidget::SetSize(const Core::C2DSize& size) { GetGraphics().SetSize(size); }
Core::C2DSize CLightWidget::GetSize() const { return GetConstGraphics().GetSize(); }
Core::IEventProvider& CLightWidget::GetSizeChangedEventProvider() { return m_sizeChanged; }
IKeyboardTarget& CLightWidget::GetUserKeyboardTarget() { return m_userKeyboardTarget; }
IMouseTarget& CLightWidget::GetUserMouseTarget() { return m_userMouseTarget; }

// The order of the tests is the precedence: disabled hides everything else, and a focused widget
// with the pointer over it shows eMouseOver. To be called after each change of one of the three
// inputs, as the state is not worked out on reading.
void CLightWidget::UpdateWidgetState()
{
    EWidgetState state = eNormal;
    if (!IsEnabled())
        state = eDisabled;
    else if (IsMouseOver())
        state = eMouseOver;
    else if (HasFocus())
        state = eFocused;
    m_widgetState.SetValue(state);
}

Core::TOwnership<ILightWidget>* CLightWidget::FindHolder(const ILightWidget& child) const
{
    const std::size_t index = IndexOfChild(child);
    return index != kNotAChild ? m_children[index] : nullptr;
}

// Looks up the address alone and never follows the pointer, so it also works for a child in the
// middle of its destruction.
std::uint64_t CLightWidget::RankOf(const ILightWidget* child) const
{
    const auto found = m_childRank.find(child);
    return found != m_childRank.end() ? found->second : kNoRank;
}

// The map gives the rank and a binary search in the ascending rank list gives the index: with
// ranks 10, 20 and 30, rank 20 is at index 1. This holds only while both lists change together.
// The index is good until the next change of the list.
std::size_t CLightWidget::IndexOfChild(const ILightWidget& child) const
{
    const std::uint64_t rank = RankOf(child);
    if (rank == kNoRank)
        return kNotAChild;
    const auto place = std::lower_bound(m_childRanks.begin(), m_childRanks.end(), rank);
    return static_cast<std::size_t>(place - m_childRanks.begin());
}

// The child is first put on top and then moved down to just above the given sibling: adding D
// above A to A, B, C moves it from index 3 to 1, giving A, D, B, C. With a null sibling it goes to
// the bottom. If the sibling is not a child here, the new child stays on top.
void CLightWidget::AddChildAbove(ILightWidget& child, int ownership, const ILightWidget* below)
{
    AddChild(child, ownership);
    const std::size_t index = IndexOfChild(child);
    if (index == kNotAChild)
        return;
    std::size_t to = 0;
    if (below != nullptr)
    {
        const std::uint64_t rank = RankOf(below);
        if (rank == kNoRank)
            return;
        to = static_cast<std::size_t>(std::upper_bound(m_childRanks.begin(), m_childRanks.end(), rank) -
                                      m_childRanks.begin());
    }
    // MoveChild only moves downwards, so a child that already lies at or below the target keeps
    // its place.
    if (to < index)
        MoveChild(index, to);
}

// Needs `to` to be less than `from`. That keeps the count of steps from wrapping round and leaves
// the target index valid after the entry has been taken out.
void CLightWidget::MoveChild(std::size_t from, std::size_t to)
{
    // The children stepped over are moved along by one.
    CountSiblingVisits(from - to);
    Core::TOwnership<ILightWidget>* holder = m_children[from];
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(from));
    m_childRanks.erase(m_childRanks.begin() + static_cast<std::ptrdiff_t>(from));
    const auto low = [this, to] { return to == 0 ? 0 : m_childRanks[to - 1]; };
    const auto high = [this, to] { return to < m_childRanks.size() ? m_childRanks[to] : m_nextChildRank; };
    // A new rank must lie strictly between its neighbours. Between 8 and 10 the half distance
    // gives 9; between 8 and 9 nothing is free, so the others are spread out first and both limits
    // are read again.
    if (high() - low() < 2)
        Rerank();
    // A step after the child below, as a run of children stacked one above the other in one place
    // comes: many fit before the others are ranked again.
    const std::uint64_t rank = low() + std::min((high() - low()) / 2, kInsertStep);
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(to), holder);
    m_childRanks.insert(m_childRanks.begin() + static_cast<std::ptrdiff_t>(to), rank);
    m_childRank[holder->GetObject()] = rank;
}

// Gives the entries fresh ranks in even steps without changing their order: three entries get one,
// two and three times kRankStep, and the next child will get four times. Gaps are ranked as well,
// to keep the two lists in line.
void CLightWidget::Rerank()
{
    CountSiblingVisits(m_children.size());
    const std::vector<std::uint64_t> oldRanks = m_childRanks;
    std::uint64_t rank = 0;
    for (std::size_t i = 0; i < m_children.size(); ++i)
    {
        m_childRanks[i] = rank += kRankStep;
        if (m_children[i] != nullptr)
            m_childRank[m_children[i]->GetObject()] = rank;
    }
    m_nextChildRank = rank + kRankStep;
    // Gathered areas are stored under the old ranks and would otherwise be compared with the wrong
    // siblings.
    if (m_gatheredRedraw != nullptr)
        m_gatheredRedraw->Rerank(oldRanks, m_childRanks);
}

void CLightWidget::AppendChild(Core::TOwnership<ILightWidget>* holder)
{
    // Checked before the addition, so that the next rank can neither overflow nor reach kNoRank,
    // which stands for a widget that is not a child.
    if (m_nextChildRank > kNoRank - kRankStep)
        Rerank();
    const std::uint64_t rank = m_nextChildRank;
    m_nextChildRank += kRankStep;
    m_childRank.emplace(holder->GetObject(), rank);
    m_childRanks.push_back(rank);
    m_children.push_back(holder);
}

// Leaves a null entry with its rank in place, so a removal does not shift the rest of the list.
// The holder must still exist, as its object is the key in the map; deleting it is left to the
// caller.
void CLightWidget::EraseChild(std::size_t index)
{
    m_childRank.erase(m_children[index]->GetObject());
    m_children[index] = nullptr;
    ++m_gaps;
    // The top child going, as a tree taken down newest first lets go of its children, leaves no gap.
    while (!m_children.empty() && m_children.back() == nullptr)
    {
        m_children.pop_back();
        m_childRanks.pop_back();
        --m_gaps;
    }
    // Closed only when more than half of the entries are gaps, so the cost is spread over many
    // removals: of 10 entries, 5 gaps stay (10 is not above 10) and a sixth closes them (12 is).
    if (2 * m_gaps > m_children.size())
        CloseGaps();
}

// Moves the remaining entries down in place. Each child takes its rank along unchanged, so the map
// stays valid and the ranks stay ascending; only the indexes change.
void CLightWidget::CloseGaps()
{
    if (m_gaps == 0)
        return;
    CountSiblingVisits(m_children.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_children.size(); ++i)
    {
        if (m_children[i] == nullptr)
            continue;
        m_children[kept] = m_children[i];
        m_childRanks[kept] = m_childRanks[i];
        ++kept;
    }
    m_children.resize(kept);
    m_childRanks.resize(kept);
    m_gaps = 0;
}

// Closing the gaps first means the caller meets no null holders. The reference is to the live
// list, so adding or removing children while walking it disturbs the walk.
const std::vector<Core::TOwnership<ILightWidget>*>& CLightWidget::GetChildren()
{
    CloseGaps();
    return m_children;
}

void CLightWidget::ForgetInInputManager() { ForgetLeavingSubtree(*this, *this); }

// --- input ---

void CLightWidget::CLightMouseTarget::Pressed(const IMouseEvent& event, bool left)
{
    // A press shows that the pointer is inside even if no enter event came before it. The
    // mouse-over event is not raised here.
    mouseOver = true;
    m_widget.UpdateWidgetState();
    if (left)
        m_widget.GetUserMouseTarget().OnLeftButtonDown(event);
    else
        m_widget.GetUserMouseTarget().OnRightButtonDown(event);
    m_widget.m_events.Notify(event);
    // A press gives the focus whether or not auto focus is on, and only after the user's target
    // and the listeners have had the event.
    m_widget.SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnLeftButtonDown(const IMouseEvent& event) { Pressed(event, true); }
void CLightWidget::CLightMouseTarget::OnRightButtonDown(const IMouseEvent& event) { Pressed(event, false); }

// For the operations that leave the widget's state alone: the user's target hears of the event
// first and the listeners afterwards.
#define ORVAK_LIGHT_PASS_ON(Operation, EventType)                                                          \
    void CLightWidget::CLightMouseTarget::Operation(const EventType& event)                              \
    {                                                                                                    \
        m_widget.GetUserMouseTarget().Operation(event);                                                  \
        m_widget.m_events.Notify(event);                                                                 \
    }
ORVAK_LIGHT_PASS_ON(OnLeftButtonUp, IMouseEvent)
ORVAK_LIGHT_PASS_ON(OnLeftClick, IMouseEvent)
ORVAK_LIGHT_PASS_ON(OnLeftDoubleClick, IMouseEvent)
ORVAK_LIGHT_PASS_ON(OnRightButtonUp, IMouseEvent)
ORVAK_LIGHT_PASS_ON(OnRightClick, IMouseEvent)
ORVAK_LIGHT_PASS_ON(OnRightDoubleClick, IMouseEvent)
ORVAK_LIGHT_PASS_ON(OnMouseMove, IMouseEvent)
ORVAK_LIGHT_PASS_ON(OnMouseDrag, IMouseEvent)
ORVAK_LIGHT_PASS_ON(OnMouseWheel, IMouseWheelEvent)
#undef ORVAK_LIGHT_PASS_ON

void CLightWidget::CLightMouseTarget::OnMouseEnter(const IMouseEvent& event)
{
    mouseOver = true;
    m_widget.UpdateWidgetState();
    m_widget.GetUserMouseTarget().OnMouseEnter(event);
    m_widget.m_events.Notify(event);
    m_widget.m_mouseOverChanged.Notify();
    IWidget* root = m_widget.GetNativeRoot();
    // Only in the key window, so that a pointer crossing a window in the background does not move
    // the focus.
    if (autoFocus && root != nullptr && IsHostWindowKey(*root))
        m_widget.SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnMouseHover(const IMouseEvent& event)
{
    mouseOver = true;
    m_widget.UpdateWidgetState();
    m_widget.GetUserMouseTarget().OnMouseHover(event);
    m_widget.m_events.Notify(event);
    // Listeners of the point event get the hover position after the general event has gone out.
    m_widget.m_pointEvent.Notify(event.GetPosition());
}

void CLightWidget::CLightMouseTarget::OnMouseLeave(const IEvent& event)
{
    // Cleared before anyone is told, so that IsMouseOver and the widget state already give the new
    // answer inside the handlers.
    mouseOver = false;
    m_widget.UpdateWidgetState();
    m_widget.GetUserMouseTarget().OnMouseLeave(event);
    m_widget.m_events.Notify(event);
    m_widget.m_mouseOverChanged.Notify();
}

void CLightWidget::CLightKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
    m_widget.GetUserKeyboardTarget().OnKeyDown(event);
    m_widget.m_events.Notify(event);
}

void CLightWidget::CLightKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
    m_widget.GetUserKeyboardTarget().OnKeyUp(event);
    m_widget.m_events.Notify(event);
}

void CLightWidget::CLightKeyboardTarget::OnKeyEvent(const IKeyEvent& event)
{
    m_widget.GetUserKeyboardTarget().OnKeyEvent(event);
    m_widget.m_events.Notify(event);
}

bool CLightWidget::CLightKeyboardTarget::AcceptsKey(const IKeyEvent& event)
{
    // The user's target alone decides. Listeners hear of the question afterwards and cannot change
    // the answer.
    const bool accepts = m_widget.GetUserKeyboardTarget().AcceptsKey(event);
    m_widget.m_events.Notify(event);
    return accepts;
}

void CLightWidget::CLightKeyboardTarget::OnFocusGained(const IEvent& event)
{
    // The state comes from HasFocus, which asks the input manager, so the manager has to record
    // the new focus before it calls this.
    m_widget.UpdateWidgetState();
    m_widget.GetUserKeyboardTarget().OnFocusGained(event);
    m_widget.m_events.Notify(event);
    m_widget.m_focusChanged.Notify();
}

void CLightWidget::CLightKeyboardTarget::OnFocusLost(const IEvent& event)
{
    m_widget.UpdateWidgetState();
    m_widget.GetUserKeyboardTarget().OnFocusLost(event);
    m_widget.m_events.Notify(event);
    m_widget.m_focusChanged.Notify();
}

// --- free helpers ---

void ConvertLightWidgetPointToScreen(ILightWidget& widget, Core::C2DPoint& point)
{
    // Without a native root there is no screen position to work out, and the point is left as it
    // came.
    IWidget* root = widget.GetNativeRoot();
    if (root == nullptr)
        return;
    // First into the native root's coordinates, then from there to the screen: (2, 3) in a widget
    // with window position (15, 25) is handed to the root as (17, 28).
    point += widget.GetWindowPosition();
    point = ConvertWidgetPointToScreen(*root, point);
}

Core::C2DPoint GetLightWidgetScreenPosition(ILightWidget& widget)
{
    Core::C2DPoint point;
    ConvertLightWidgetPointToScreen(widget, point);
    return point;
}

// The part of the widget left after clipping by its light ancestors, in the native root's
// coordinates. Neither visibility nor covering siblings are considered.
Core::C2DRectangle GetLightWidgetVisibleRect(ILightWidget& widget)
{
    Core::C2DRectangle result = LightWidgetArea(widget);
    for (ILightWidget* ancestor = widget.GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        // Moves the rectangle up one level, where the ancestor's own area is expressed too. A
        // child at (90, 0) of 30 by 20, in a parent at (10, 10) of 100 by 50, becomes (100, 10)
        // and is cut to 10 by 20.
        result += ancestor->GetPosition();
        result = result.Intersect(LightWidgetArea(*ancestor));
    }
    return result;
}
} // namespace Orvak::GUI

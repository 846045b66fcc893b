/*
 * Keeps the parsing state of a skin's UI and turns it into opened widgets. Open operations push
 * cells, tables, widgets, 3D objects and styles onto stacks, the close operations here pop them,
 * and the base state answers where a stack is empty. Cells and widgets carry a place for their
 * next child, so that what a collection builds late still lands at its element's position.
 * Openings wait as commands in a queue, possibly that of an enclosing handler; BuildWidgets
 * completes the model, runs the queue front to back, then cuts the collections loose. An item's
 * handler needs SetState before its elements are parsed.
 */
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"

#include "Orvak/Core/TCommand.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/GUI/ILightWidget.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"
#include "Orvak/GUI/IWidget.h"
#include "Orvak/Graphics/CFont.h"
#include "Orvak/Graphics/CSharedFont.h"
#include "Orvak/Layout/CTableLayoutCell.h"
#include "Orvak/Layout/IGroupLayoutCell.h"
#include "Orvak/SkinEngine/Model/CSkinUICollectionItemFactory.h"
#include "Orvak/SkinEngine/Model/ModelVocabulary.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinBudget.h"
#include "Orvak/SkinEngine/UI/ISkinUIElementsExtension.h"
#include "Orvak/SkinEngine/UI/SkinUIVocabulary.h"
#include "Orvak/SkinEngine/UI/TOpenWidgetCommand.h"

#include <cstring>
#include <string>
#include <utility>

namespace Orvak::SkinEngine
{
namespace Names = SkinUIVocabulary;

namespace
{
// Follows a place that stands after the items of a collection to where those items end, through the
// state after the last item built (`next` picks the place it keeps for the same parent); null where a
// collection is gone or its end says nothing of that parent. Each step leads to an element before the
// one it starts from: the walk ends. The bound only guards against a place that would lead back to
// itself.
template <class Place, class Next>
const Place* FollowItems(const Place& place, Next next)
{
    // 1048576 steps. Were they used up, the place returned would still be kAfterItems, which the
    // callers treat as saying nothing: GoToPlace leaves the cell alone, ResolveNativePlace answers
    // false and PlaceLightChild adds the widget the plain way.
    constexpr int kMostSteps = 1 << 20;
    const Place* at = &place;
    for (int step = 0; step < kMostSteps && at != nullptr && at->kind == Place::kAfterItems; ++step)
    {
        // The handle itself may be empty, or the pointer it shares may be null because the factory
        // is gone; both end the walk with null.
        const CSkinUICollectionItemFactory* items = at->items != nullptr ? *at->items : nullptr;
        const auto* end = items != nullptr
                              ? dynamic_cast<const CSkinUIElementsHandler::CHandlerState*>(items->GetEndState())
                              : nullptr;
        // The place found lies inside the end state, so the pointer returned lives no longer than
        // that state: use it at once and do not store it.
        at = end != nullptr ? next(*end) : nullptr;
    }
    return at;
}
} // namespace

// Stands for one collection's marker entry in the queue. Openings are inserted right before the
// marker, so they keep their order: with W1, marker, W2 queued, items A and B give W1, A, B,
// marker, W2.
class CSkinUIElementsHandler::CInsertionPoint : public ISkinWidgetOpenList
{
public:
    CInsertionPoint(CSkinUIElementsHandler& handler, CQueue::iterator place) : m_handler(handler), m_place(place) {}

    void Add(GUI::IChildCreate* key, Core::ICommand* command) override
    {
        // Once the queue has run past the collection's place, late items open after what is queued.
        m_handler.Insert(m_reached ? m_handler.m_openList.end() : m_place, key, command);
    }
    void Remove(GUI::IChildCreate* key) override { m_handler.Remove(key); }
    ISkinWidgetOpenList* PlaceForItems(const std::shared_ptr<CSkinUICollectionItemFactory*>& factory) override
    {
        // A nested collection gets a marker of its own ahead of this one, so its items open among
        // those of the item around it.
        return m_handler.NewPlace(m_reached ? m_handler.m_openList.end() : m_place, factory);
    }
    // Called once the marker has left the queue: m_place then refers to an erased list node and
    // must not be used again, so Add and PlaceForItems turn to the end of the queue.
    void MarkReached() { m_reached = true; }

private:
    CSkinUIElementsHandler& m_handler;
    CQueue::iterator m_place;
    bool m_reached = false;
};

std::unique_ptr<ISkinUIHandlerState> CSkinUIElementsHandler::CHandlerState::Clone() const
{
    return std::make_unique<CHandlerState>(*this);
}

Layout::ILayoutCell* CSkinUIElementsHandler::CHandlerState::GetLayoutCell() const
{
    return defaultParentCell;
}

const CSkinUIElementsHandler::SCellPlace*
CSkinUIElementsHandler::CHandlerState::PlaceOf(const Layout::IGroupLayoutCell* cell) const
{
    if (cell == nullptr)
        return nullptr;
    // The parent cell is asked before the table: when one cell is both, cellPlace counts and
    // tablePlace is not looked at. MakeCollectionState fills the two by the same rule.
    if (cell == defaultParentCell)
        return &cellPlace;
    if (cell == defaultTable)
        return &tablePlace;
    return nullptr;
}

// The model factory is built from the parameter skinData, not from m_skinData: members are
// initialised in the order of their declaration, and m_skinData is declared after m_modelFactory,
// so it is not bound yet at that point.
CSkinUIElementsHandler::CSkinUIElementsHandler(CoreUtilities::CMemMessageLog* log, CSkinParser* parser,
                                               CGUISkinData& skinData, GUI::CResourcesManager* resourcesManager,
                                               CGUISkinData* parentSkinData)
    : m_parser(parser),
      m_log(log),
      m_resourcesManager(resourcesManager),
      m_modelFactory(log, parser, &skinData.GetModel(), nullptr, nullptr),
      m_skinData(skinData),
      m_parentSkinData(parentSkinData),
      m_openListTarget(this)
{
    if (m_parentSkinData != nullptr)
        m_modelFactory.SetParentModel(&m_parentSkinData->GetModel());
    Reset();
    RegisterElements();
}

// A collection's factory may live longer than this handler while holding a raw pointer to one of
// its insertion points; Reset takes that pointer away before the points are destroyed.
CSkinUIElementsHandler::~CSkinUIElementsHandler()
{
    Reset();
}

// The command keeps a pointer to this handler, so the parser must not call it once the handler is
// destroyed.
template <class Member>
void CSkinUIElementsHandler::RegisterStart(const char* element, Member member)
{
    m_parser->RegisterElementStartHandler(
        element, new Core::TArgReturnCommand<CSkinUIElementsHandler, bool, const Attributes&>(this, member));
}

template <class Member>
void CSkinUIElementsHandler::RegisterEnd(const char* element, Member member)
{
    m_parser->RegisterElementEndHandler(element, new Core::TReturnCommand<CSkinUIElementsHandler, bool>(this, member));
}

void CSkinUIElementsHandler::RegisterElements()
{
    m_modelFactory.RegisterParseHandlers();
    RegisterStart(ModelVocabulary::kModel, &CSkinUIElementsHandler::OnModelOpen);
    RegisterEnd(ModelVocabulary::kModel, &CSkinUIElementsHandler::OnModelClose);
    RegisterLayoutElements();
    RegisterParamControlElements();
    RegisterPlotAndPadElements();
    RegisterTextElements();
    RegisterCurveGraphElements();
    RegisterStart(Names::kLoadFont, &CSkinUIElementsHandler::OnLoadFontOpen);
    RegisterStart(Names::kCollection, &CSkinUIElementsHandler::OnCollectionOpen);
    RegisterEnd(Names::kCollection, &CSkinUIElementsHandler::OnCollectionClose);
    RegisterStart(Names::kForEach, &CSkinUIElementsHandler::OnForEachOpen);
    RegisterEnd(Names::kForEach, &CSkinUIElementsHandler::OnForEachClose);
    RegisterImageElements();
    Register3DElements();
    if (ISkinUIElementsExtension* extension = m_skinData.GetElementsExtension())
        extension->RegisterElements(*this);
}

// The close is found by the element's name, first in the table, then among the widget elements. An
// element in neither gets no close handler, and what its open pushes would stay on the stacks: a
// new element whose open pushes something needs an entry in one of the two lists.
void CSkinUIElementsHandler::RegisterElementOpen(const char* element, CSkinParser::CStartHandler* open)
{
    using Close = bool (CSkinUIElementsHandler::*)();
    struct SClose
    {
        const char* element;
        Close close;
    };
    // LOAD_FONT has no close; the widget elements below share theirs.
    static const SClose closes[] = {
        {Names::kColumn, &CSkinUIElementsHandler::OnColumnClose},
        {Names::kRow, &CSkinUIElementsHandler::OnRowClose},
        {Names::kCell, &CSkinUIElementsHandler::OnCellClose},
        {Names::kLayerStack, &CSkinUIElementsHandler::OnLayerStackClose},
        {Names::kTable, &CSkinUIElementsHandler::OnTableClose},
        {Names::kTableRow, &CSkinUIElementsHandler::OnTableRowClose},
        {Names::kParamTooltip, &CSkinUIElementsHandler::OnParamTooltipClose},
        {Names::kTooltip, &CSkinUIElementsHandler::OnTooltipClose},
        {Names::kView3D, &CSkinUIElementsHandler::OnView3DClose},
        {Names::kXYCurves3D, &CSkinUIElementsHandler::On3DObjectClose},
        {Names::kColorSurface3D, &CSkinUIElementsHandler::On3DObjectClose},
        {Names::kGrid3D, &CSkinUIElementsHandler::On3DObjectClose},
    };
    m_parser->RegisterElementStartHandler(element, open);
    // The text is compared, not the pointer, since the caller's name need not be the very constant
    // the table holds.
    for (const SClose& entry : closes)
        if (std::strcmp(entry.element, element) == 0)
        {
            RegisterEnd(element, entry.close);
            return;
        }
    for (const char* widgetElement : Names::kWidgetElements)
        if (std::strcmp(widgetElement, element) == 0)
        {
            RegisterEnd(element, &CSkinUIElementsHandler::OnWidgetClose);
            return;
        }
}

// The queue owns the command from here on. Inserting into a std::list leaves the other iterators
// valid, which the insertion points rely on for their markers.
void CSkinUIElementsHandler::Insert(CQueue::iterator before, GUI::IChildCreate* key, Core::ICommand* command)
{
    // An entry without a command is how a collection's place is recognised, so a null command must
    // not get into the queue.
    if (command == nullptr)
        return;
    m_openList.insert(before, SQueued{key, std::unique_ptr<Core::ICommand>(command), nullptr});
}

void CSkinUIElementsHandler::Add(GUI::IChildCreate* key, Core::ICommand* command)
{
    Insert(m_openList.end(), key, command);
}

ISkinWidgetOpenList*
CSkinUIElementsHandler::PlaceForItems(const std::shared_ptr<CSkinUICollectionItemFactory*>& factory)
{
    return NewPlace(m_openList.end(), factory);
}

ISkinWidgetOpenList* CSkinUIElementsHandler::NewPlace(CQueue::iterator before,
                                                      const std::shared_ptr<CSkinUICollectionItemFactory*>& factory)
{
    // The marker goes in first because the insertion point needs its iterator; only then can the
    // entry be told its point. The factory's handle is kept so that DetachItemFactories can reach
    // it later.
    const auto place = m_openList.insert(before, SQueued{nullptr, nullptr});
    m_insertionPoints.push_back(std::make_unique<CInsertionPoint>(*this, place));
    place->point = m_insertionPoints.back().get();
    m_itemFactories.push_back(factory);
    return place->point;
}

void CSkinUIElementsHandler::Remove(GUI::IChildCreate* key)
{
    // Markers have a null key and no command. Testing the command keeps Remove(nullptr) from
    // erasing a marker whose iterator an insertion point still holds. The first match is dropped,
    // and its command is destroyed without having run.
    for (auto it = m_openList.begin(); it != m_openList.end(); ++it)
        if (it->command != nullptr && it->key == key)
        {
            m_openList.erase(it);
            return;
        }
}

bool CSkinUIElementsHandler::OnWidgetClose()
{
    // A widget stands on the open-widget stack as well as on the style and cell stacks, so closing
    // it takes both pops.
    PopOpenWidget();
    return PopElementState();
}

// The table leaves m_tables here and its cell entry leaves with PopElementState, so the enclosing
// table and the enclosing parent cell become current again together.
bool CSkinUIElementsHandler::OnTableClose()
{
    if (!m_tables.empty())
        m_tables.pop_back();
    return PopElementState();
}

// A row pushes a style but no cell. Calling PopElementState here would close the table's own cell,
// and the cells of the next row would go to the table's parent.
bool CSkinUIElementsHandler::OnTableRowClose()
{
    if (!m_fonts.empty())
        m_fonts.pop_back();
    if (!m_textColors.empty())
        m_textColors.pop_back();
    return true;
}

// With the limit at 1000000, "1000000" is taken as it is, while "1000001" logs an error and gives
// defaultValue.
int CSkinUIElementsHandler::ReadInteger(const Attributes& attributes, const char* name, int defaultValue)
{
    const char* text = attributes.GetValue(name);
    int value = 0;
    if (Core::CCharString::ParseInt(text, value, 10) <= 0)
        return defaultValue;
    if (value >= -kMaxSkinInteger && value <= kMaxSkinInteger)
        return value;
    // A number so far out is no size, count or time a skin means; refused before any size or position
    // is computed from it.
    const std::string range = "a skin's sizes, positions and times lie between " + std::to_string(-kMaxSkinInteger) +
                              " and " + std::to_string(kMaxSkinInteger);
    LogOutOfRange(attributes, name, range.c_str());
    return defaultValue;
}

// For width="2000000" the log reads as the element's name, then: width="2000000" is out of range,
// followed by the range text and a full stop. The name is the parser's current element, so call
// this while that element is being handled.
void CSkinUIElementsHandler::LogOutOfRange(const Attributes& attributes, const char* name, const char* range)
{
    if (m_log == nullptr)
        return;
    const char* text = attributes.GetValue(name);
    const std::string message = std::string(m_parser->GetCurrentElementName()) + ": " + name + "=\"" +
                                (text != nullptr ? text : "") + "\" is out of range: " + range + ".";
    m_log->Log(Core::IMessageLog::kError, message.c_str(), 0);
}

// Takes off one font, one colour and one cell. An open operation closed by this has to push
// exactly one of each, or the elements after it would get the wrong parent or style.
bool CSkinUIElementsHandler::PopElementState()
{
    if (!m_fonts.empty())
        m_fonts.pop_back();
    if (!m_textColors.empty())
        m_textColors.pop_back();
    if (!m_openCells.empty())
        m_openCells.pop_back();
    return true;
}

// Searches the open cells from the innermost outwards, then the base state. The pointer stays good
// while further cells are pushed, since a deque keeps its elements in place when it grows at the
// end, but not after the cell closes.
const CSkinUIElementsHandler::SCellPlace* CSkinUIElementsHandler::PlaceOf(const Layout::IGroupLayoutCell* cell) const
{
    if (cell == nullptr)
        return nullptr;
    for (auto open = m_openCells.rbegin(); open != m_openCells.rend(); ++open)
        if (open->cell == cell)
            return &open->place;
    // Parent cell before table, as in CHandlerState::PlaceOf, so that both answer alike when one
    // cell is both.
    if (cell == m_baseState.defaultParentCell)
        return &m_baseCellPlace;
    if (cell == m_baseState.defaultTable)
        return &m_baseTablePlace;
    return nullptr;
}

CSkinUIElementsHandler::SCellPlace* CSkinUIElementsHandler::PlaceOf(const Layout::IGroupLayoutCell* cell)
{
    // as_const picks the const overload; without it this function would call itself without end.
    // The cast only takes off the const added here.
    return const_cast<SCellPlace*>(std::as_const(*this).PlaceOf(cell));
}

Layout::IGroupLayoutCell* CSkinUIElementsHandler::CurrentParentCell() const
{
    return m_openCells.empty() ? m_baseState.defaultParentCell : m_openCells.back().cell;
}

Layout::CTableLayoutCell* CSkinUIElementsHandler::CurrentTable() const
{
    return m_tables.empty() ? m_baseState.defaultTable : m_tables.back();
}

Layout::CTableLayoutCell* CSkinUIElementsHandler::AsCurrentTable(const Layout::IGroupLayoutCell* cell) const
{
    Layout::CTableLayoutCell* table = CurrentTable();
    return table != nullptr && cell == table ? table : nullptr;
}

void CSkinUIElementsHandler::GoToPlace(Layout::IGroupLayoutCell& cell, Layout::CTableLayoutCell* table,
                                       const SCellPlace& place)
{
    // The end state is asked about this very cell. It answers null when the cell was neither the
    // parent cell nor the table of the collection's items, and the insert position is then left as
    // it stands.
    const SCellPlace* at = FollowItems(place, [&cell](const CHandlerState& end) { return end.PlaceOf(&cell); });
    if (at == nullptr)
        return;
    switch (at->kind)
    {
    case SCellPlace::kAfter:
        // A null cell means the beginning. In a table that is before the first row, so no row may
        // be current; in a plain group the null is handed on as the insert position.
        if (table != nullptr && at->cell == nullptr)
            table->SetCurrentRow(nullptr);
        else
            cell.SetInsertPosition(const_cast<Layout::ILayoutCell*>(at->cell));
        break;
    case SCellPlace::kRowStart:
        if (table != nullptr)
        {
            // Both calls are needed: the row becomes the current one, and the null insert position
            // stands for its start.
            table->SetCurrentRow(const_cast<Layout::ITableLayoutRow*>(at->row));
            table->SetInsertPosition(nullptr);
        }
        break;
    case SCellPlace::kAsItStands:
    case SCellPlace::kAfterItems:
        break;
    }
}

void CSkinUIElementsHandler::CountWidget()
{
    if (m_skinData.CountWidget())
        return;
    // The skin's widgets passed its bound: this parse stops, and the bound is named once for the skin.
    CSkinBudget& budget = m_skinData.GetBudget();
    // This test comes before the one for an already named bound, so an item built while its skin
    // is shown records m_skinBoundPassed even when the bound was named earlier.
    if (m_parentSkinData != nullptr && budget.GetLoadLog() == nullptr)
    {
        m_skinBoundPassed = budget.DescribeWidgetLimit();
        m_parser->StopAtBound(budget.DescribeWidgetBound(), false);
        return;
    }
    if (budget.IsWidgetBoundNamed())
    {
        m_parser->StopAtBound(budget.DescribeWidgetBound(), false);
        return;
    }
    // Set before the report, so that later widgets past the bound take the branch above and the
    // error is not repeated.
    budget.SetWidgetBoundNamed();
    CoreUtilities::CMemMessageLog* log = SkinReportLog();
    if (log == m_log)
    {
        m_parser->StopAtBound(budget.DescribeWidgetBound());
        return;
    }
    // An item built while its skin loads: the skin fails, and its own report names the bound.
    if (log != nullptr)
        log->Log(Core::IMessageLog::kError, (budget.DescribeWidgetBound() + "; the skin is refused").c_str(), 0);
    m_parser->StopAtBound(budget.DescribeWidgetBound(), false);
}

CoreUtilities::CMemMessageLog* CSkinUIElementsHandler::SkinReportLog() const
{
    CoreUtilities::CMemMessageLog* loadLog = m_skinData.GetBudget().GetLoadLog();
    // Both conditions count: a skin's own parse writes to its own log, and so does an item once no
    // load is running.
    return m_parentSkinData != nullptr && loadLog != nullptr ? loadLog : m_log;
}

bool CSkinUIElementsHandler::PopOpenWidget()
{
    // A close without an open widget puts the last light widget back to the base state's.
    if (m_openWidgets.empty())
    {
        m_lastLightWidget = m_baseState.lastPlacedLightWidget;
        return true;
    }
    GUI::IWidget* const closed = m_openWidgets.back().nativeWidget;
    m_lastLightWidget = m_openWidgets.back().lightWidget;
    // The entry goes before CurrentNativePlace is asked. Otherwise a closed native widget would
    // write the place for its own children, and the next sibling would not be stacked above it.
    m_openWidgets.pop_back();
    // What follows among the same subviews goes above it; a light widget's own native widgets are
    // among them already.
    if (closed != nullptr)
        CurrentNativePlace() = SNativePlace{SNativePlace::kAbove, closed, nullptr};
    return true;
}

bool CSkinUIElementsHandler::Pop3DObject()
{
    if (!m_3DObjects.empty())
        m_3DObjects.pop_back();
    return true;
}

void CSkinUIElementsHandler::PushOpenWidget(GUI::IWidget* nativeWidget, GUI::ILightWidget* lightWidget)
{
    // The skin's children of a widget go above those it has of its own.
    SLightPlace place;
    // A light widget that is not a CLightWidget cannot put one child above another: its place
    // stays kOnTop, and PlaceLightChild falls back to a plain AddChild.
    auto* stacking = dynamic_cast<GUI::CLightWidget*>(lightWidget);
    if (stacking != nullptr)
        place = SLightPlace{SLightPlace::kAbove, stacking->GetTopChild(), nullptr};
    // A native widget's views are made by the skin alone: its skin children start at the bottom.
    SNativePlace nativePlace;
    // Without a native widget the place keeps its default; InnermostNativePlace passes over such
    // an entry.
    if (nativeWidget != nullptr)
        nativePlace = SNativePlace{SNativePlace::kAbove, nullptr, nullptr};
    m_openWidgets.push_back({nativeWidget, lightWidget, std::move(place), stacking, std::move(nativePlace)});
}

// The native place stays at its default because native views made inside this widget follow the
// place of the nearest open native widget further out.
void CSkinUIElementsHandler::PushOpenLightWidget(GUI::CLightWidget& widget)
{
    m_openWidgets.push_back({nullptr, &widget, SLightPlace{SLightPlace::kAbove, widget.GetTopChild(), nullptr}, &widget,
                             SNativePlace()});
}

// One body for the const and the plain CurrentNativePlace: auto& takes its constness from the
// handler passed in. With a native widget N open, a light L1 in it and a light L2 in that, the
// search passes L2 and L1 and answers N's place.
template <class Handler>
auto& CSkinUIElementsHandler::InnermostNativePlace(Handler& handler)
{
    for (auto open = handler.m_openWidgets.rbegin(); open != handler.m_openWidgets.rend(); ++open)
        if (open->nativeWidget != nullptr)
            return open->nativePlace;
    return handler.m_baseNativePlace;
}

CSkinUIElementsHandler::SNativePlace& CSkinUIElementsHandler::CurrentNativePlace()
{
    return InnermostNativePlace(*this);
}

const CSkinUIElementsHandler::SNativePlace& CSkinUIElementsHandler::CurrentNativePlace() const
{
    return InnermostNativePlace(*this);
}

// `above` is written only when the answer is true. A kOnTop place answers false as well.
bool CSkinUIElementsHandler::ResolveNativePlace(const SNativePlace& place, GUI::IWidget*& above)
{
    const SNativePlace* at = FollowItems(place, [](const CHandlerState& end) { return &end.nativePlace; });
    if (at == nullptr || at->kind != SNativePlace::kAbove)
        return false;
    above = at->widget;
    return true;
}

CSkinUIElementsHandler::SLightPlace& CSkinUIElementsHandler::CurrentLightPlace()
{
    return m_openWidgets.empty() ? m_baseLightPlace : m_openWidgets.back().lightPlace;
}

const CSkinUIElementsHandler::SLightPlace& CSkinUIElementsHandler::CurrentLightPlace() const
{
    return m_openWidgets.empty() ? m_baseLightPlace : m_openWidgets.back().lightPlace;
}

// Suppose light children A and C stand in a parent, with a collection between them in the
// document. Its first item starts from the place above A while the top child is C, so
// AddChildAbove gives A, item, C; the next item then goes above the first.
void CSkinUIElementsHandler::PlaceLightChild(GUI::ILightWidget& parent, GUI::ILightWidget& widget)
{
    SLightPlace& place = CurrentLightPlace();
    // `at` may point to `place` itself, so the place is overwritten only after the child is added.
    const SLightPlace* at = FollowItems(place, [](const CHandlerState& end) { return &end.lightPlace; });
    GUI::CLightWidget* stacked =
        m_openWidgets.empty() ? m_baseState.stackingLightParent : m_openWidgets.back().stackingLightWidget;
    // Right above the top child is where a child is added anyway.
    if (stacked != nullptr && at != nullptr && at->kind == SLightPlace::kAbove && at->widget != stacked->GetTopChild())
        stacked->AddChildAbove(widget, 1, at->widget);
    else
        parent.AddChild(widget, 1);
    place = SLightPlace{SLightPlace::kAbove, &widget, nullptr};
}

// A null font still adds an entry, which keeps the font and colour stacks equally deep for the
// closes that pop them together.
void CSkinUIElementsHandler::PushStyle(Graphics::CSharedFont* font, uint32_t textColor)
{
    m_fonts.emplace_back(font);
    m_textColors.push_back(textColor);
}

// Only the innermost entry is asked. When it has no light widget the answer is null, even if a
// light widget is open further out, and the queueing functions then turn to the native parent.
GUI::ILightWidget* CSkinUIElementsHandler::CurrentLightParent() const
{
    return m_openWidgets.empty() ? m_baseState.defaultLightParent : m_openWidgets.back().lightWidget;
}

GUI::IWidget* CSkinUIElementsHandler::CurrentNativeParent() const
{
    return m_openWidgets.empty() ? m_baseState.defaultNativeParent : m_openWidgets.back().nativeWidget;
}

// The command goes to m_openListTarget rather than straight to m_openList: for a collection's item
// that can be the insertion point in an enclosing handler's queue.
void CSkinUIElementsHandler::QueueOpenWidget(GUI::CWidget& widget)
{
    Core::ICommand* command = nullptr;
    if (GUI::ILightWidget* lightParent = CurrentLightParent())
        command = new TOpenWidgetCommand<GUI::ILightWidget>(&widget, lightParent, CurrentNativePlace());
    else if (GUI::IWidget* nativeParent = CurrentNativeParent())
        command = new TOpenWidgetCommand<GUI::IWidget>(&widget, nativeParent, CurrentNativePlace());
    if (command != nullptr)
        m_openListTarget->Add(&widget, command);
}

void CSkinUIElementsHandler::QueueOpenWindow(GUI::IChildCreate& child)
{
    Core::ICommand* command = nullptr;
    if (GUI::ILightWidget* lightParent = CurrentLightParent())
        command = new TOpenWindowCommand<GUI::ILightWidget>(&child, lightParent);
    else if (GUI::IWidget* nativeParent = CurrentNativeParent())
        command = new TOpenWindowCommand<GUI::IWidget>(&child, nativeParent);
    if (command != nullptr)
        m_openListTarget->Add(&child, command);
}

bool CSkinUIElementsHandler::BuildWidgets()
{
    // Linking may build the items of collections, whose openings join the queue at their collections'
    // places.
    CSkinBudget& budget = m_skinData.GetBudget();
    const bool ownLoad = m_parentSkinData == nullptr;
    CoreUtilities::CMemMessageLog* const outerLoadLog = budget.GetLoadLog();
    // The load log is set only around OnModelEnd. Handlers of items built in there find it and so
    // know that the skin is still loading; see CountWidget and SkinReportLog. The log found before
    // is put back afterwards.
    if (ownLoad)
        budget.SetLoadLog(m_log);
    bool result = m_modelFactory.OnModelEnd();
    if (ownLoad)
        budget.SetLoadLog(outerLoadLog);
    if (ownLoad && budget.GetWidgetCount() > budget.GetWidgetLimit())
    {
        // Items past the skin's bound: the skin is refused, and none of its widgets needs opening.
        if (!budget.IsWidgetBoundNamed() && m_log != nullptr)
        {
            budget.SetWidgetBoundNamed();
            m_log->Log(Core::IMessageLog::kError, (budget.DescribeWidgetBound() + "; the skin is refused").c_str(), 0);
        }
        // With the queue empty the loop below does nothing, but the layout flag is still set and
        // the factories are still detached.
        m_openList.clear();
        result = false;
    }
    // A collection's item finds the cell where it stands already held inactive: handing the flag down
    // again would walk every item built before it.
    Layout::ILayoutCell* cell = m_baseState.defaultParentCell;
    if (cell != nullptr && cell->IsLayoutActive() != m_layoutActiveAtBuild)
        cell->SetLayoutActive(m_layoutActiveAtBuild);
    if (m_log != nullptr)
        m_log->Log(Core::IMessageLog::kInfo, Names::kBuildingWidgets, 0);
    while (!m_openList.empty())
    {
        // The entry leaves the queue before it runs, so a command may add or remove openings
        // without disturbing it. Openings added at the end meanwhile are run by this same loop.
        SQueued entry = std::move(m_openList.front());
        m_openList.pop_front();
        if (entry.command != nullptr)
            entry.command->Execute();
        else if (entry.point != nullptr)
            entry.point->MarkReached();
    }
    // Only after the loop, since the markers in the queue point to the insertion points that are
    // destroyed here.
    DetachItemFactories();
    return result;
}

// The factories let go of their insertion points first, and the points are destroyed afterwards;
// the other way round they would hold dangling pointers. A handle whose factory is gone reads null
// and is skipped.
void CSkinUIElementsHandler::DetachItemFactories()
{
    // From now on the items of these collections open their widgets themselves.
    for (const std::shared_ptr<CSkinUICollectionItemFactory*>& factory : m_itemFactories)
        if (*factory != nullptr)
            (*factory)->SetElementsHandler(nullptr);
    m_itemFactories.clear();
    m_insertionPoints.clear();
}

// Run at construction and destruction too. The base state and its places are not touched: they
// stay as SetState and the parse left them.
void CSkinUIElementsHandler::Reset()
{
    m_openList.clear();
    // The factories of a parse that did not complete still point at this handler's queue.
    DetachItemFactories();
    m_openCells.clear();
    m_tables.clear();
    m_3DObjects.clear();
    m_refusedViewers = 0;
    m_openWidgets.clear();
    m_textColors.clear();
    m_fonts.clear();
    m_modelFactory.Cleanup();
}

bool CSkinUIElementsHandler::OnCollectionOpen(const Attributes& attributes)
{
    return m_modelFactory.OnCollectionStart(attributes);
}

bool CSkinUIElementsHandler::OnForEachOpen(const Attributes& attributes)
{
    return m_modelFactory.OnForEachStart(attributes);
}

bool CSkinUIElementsHandler::OnCollectionClose()
{
    return HandOver(false);
}

bool CSkinUIElementsHandler::OnForEachClose()
{
    return HandOver(true);
}

bool CSkinUIElementsHandler::HandOver(bool forEach)
{
    // The recorded attributes come back owned by the caller and are not used here, so they are
    // deleted at once.
    Containers::CNamedAttributes* recordedAttributes = nullptr;
    IParsedTemplate* content = m_parser->EndContentRecording(&recordedAttributes);
    delete recordedAttributes;
    // Nothing was recorded, so there are no items to build and no factory is made.
    if (content == nullptr)
        return true;
    // Taken before the places are changed below. The items have to start from the old places; a
    // state that already said kAfterItems for this factory would lead back to itself.
    const CHandlerState state = MakeCollectionState();
    // Inside an item the factory belongs to the parent skin data, that is to the skin itself, not
    // to the item's own data.
    CGUISkinData& owner = m_parentSkinData != nullptr ? *m_parentSkinData : m_skinData;
    auto* factory = new CSkinUICollectionItemFactory(owner, content, owner, state, m_parser->GetPublicState(),
                                                     m_modelFactory.GetModelBudget());
    // A factory that finds no collection is deleted at once by the hand-over: it must not stay listed.
    const bool pending = forEach ? m_modelFactory.HasPendingForEach() : m_modelFactory.HasPendingCollection();
    // Later elements read these places: a cell written after the element goes after whatever its
    // items placed last, even if they are built long after that cell.
    if (pending)
    {
        // What follows the element stacks above its items, and stands after them in its group and
        // table, whenever they are built.
        if (state.defaultLightParent != nullptr)
            CurrentLightPlace() = SLightPlace{SLightPlace::kAfterItems, nullptr, factory->GetHandle()};
        CurrentNativePlace() = SNativePlace{SNativePlace::kAfterItems, nullptr, factory->GetHandle()};
        // When the parent cell and the table are the same, the same place is simply written twice;
        // a null cell has no place and is passed over.
        for (const Layout::IGroupLayoutCell* cell : {static_cast<Layout::IGroupLayoutCell*>(state.defaultParentCell),
                                                     static_cast<Layout::IGroupLayoutCell*>(state.defaultTable)})
            if (SCellPlace* place = PlaceOf(cell))
                *place = SCellPlace{SCellPlace::kAfterItems, nullptr, nullptr, factory->GetHandle()};
        // The items' openings keep the collection's place among the skin's own, those of an item around
        // it included.
        factory->SetElementsHandler(m_openListTarget->PlaceForItems(factory->GetQueueHandle()));
    }
    return forEach ? m_modelFactory.SetForeachItemFactory(factory) : m_modelFactory.SetCollectionItemFactory(factory);
}

CSkinUIElementsHandler::CHandlerState CSkinUIElementsHandler::MakeCollectionState() const
{
    CHandlerState state = m_baseState;
    state.defaultParentCell = CurrentParentCell();
    state.defaultTable = CurrentTable();
    // A copy of what the places are now: PlaceOf answers for a cell of the base state or an open one.
    const SCellPlace* cellPlace = PlaceOf(state.defaultParentCell);
    state.cellPlace = cellPlace != nullptr ? *cellPlace : SCellPlace();
    // Left at kAsItStands when the table is also the parent cell, because the state's PlaceOf
    // answers with cellPlace for it.
    const SCellPlace* tablePlace =
        state.defaultTable != state.defaultParentCell ? PlaceOf(state.defaultTable) : nullptr;
    state.tablePlace = tablePlace != nullptr ? *tablePlace : SCellPlace();
    if (!m_openWidgets.empty())
    {
        // The three parents are taken together from the innermost widget, nulls included, so that
        // no parent of the base state mixes with those of an open widget.
        state.defaultNativeParent = m_openWidgets.back().nativeWidget;
        state.defaultLightParent = m_openWidgets.back().lightWidget;
        state.stackingLightParent = m_openWidgets.back().stackingLightWidget;
    }
    state.nativePlace = CurrentNativePlace();
    state.lastPlacedLightWidget = m_lastLightWidget;
    state.lightPlace = CurrentLightPlace();
    if (!m_3DObjects.empty())
        state.default3DParent = m_3DObjects.back();
    // The items start from the style that stands where the element does, as the elements around it do.
    state.BaseFont().Assign(CurrentFont());
    state.baseTextColor = GetCurrentTextColor();
    return state;
}

// Null brings the openings back to this handler's own queue.
void CSkinUIElementsHandler::SetOpenListTarget(ISkinWidgetOpenList* target)
{
    m_openListTarget = target != nullptr ? target : this;
}

void CSkinUIElementsHandler::SetState(const ISkinUIHandlerState& state)
{
    // A state of another kind is ignored, and the base state stays as it was.
    const auto* handlerState = dynamic_cast<const CHandlerState*>(&state);
    if (handlerState == nullptr)
        return;
    m_baseState = *handlerState;
    // A state made elsewhere than by a collection may not say whether its light parent stacks.
    if (m_baseState.stackingLightParent == nullptr && m_baseState.defaultLightParent != nullptr)
        m_baseState.stackingLightParent = dynamic_cast<GUI::CLightWidget*>(m_baseState.defaultLightParent);
    // The places are copied out because they move on with each child placed at the base level,
    // while m_baseState keeps the ones the parse started from.
    m_baseLightPlace = m_baseState.lightPlace;
    m_baseNativePlace = m_baseState.nativePlace;
    m_baseCellPlace = m_baseState.cellPlace;
    m_baseTablePlace = m_baseState.tablePlace;
    m_lastLightWidget = m_baseState.lastPlacedLightWidget;
}

// The base state with its places as they have moved on since SetState. Unlike MakeCollectionState
// it ignores the stacks, so it describes the point after the elements parsed here once these are
// closed.
std::unique_ptr<ISkinUIHandlerState> CSkinUIElementsHandler::GetCurrentState() const
{
    auto state = std::make_unique<CHandlerState>(m_baseState);
    state->nativePlace = m_baseNativePlace;
    state->lastPlacedLightWidget = m_lastLightWidget;
    state->lightPlace = m_baseLightPlace;
    state->cellPlace = m_baseCellPlace;
    state->tablePlace = m_baseTablePlace;
    return state;
}

void CSkinUIElementsHandler::ShareModelBudget(const std::shared_ptr<CModelBudget>& budget)
{
    m_modelFactory.ShareModelBudget(budget, false);
}

// The refresh priority is taken over from the parent even when starting the model failed; the
// answer is the model factory's alone.
bool CSkinUIElementsHandler::StartItemModel(const Attributes& attributes)
{
    const bool result = m_modelFactory.OnModelStart(attributes);
    // The item's widgets refresh as the skin's do.
    if (m_parentSkinData != nullptr)
        m_skinData.SetRefreshPriority(m_parentSkinData->GetRefreshPriority());
    return result;
}

CSkinUIElementsHandler::SStackDepths CSkinUIElementsHandler::GetStackDepths() const
{
    // Filled by position: the order has to match the fields of SStackDepths.
    return {m_openCells.size(), m_tables.size(), m_3DObjects.size(),
            m_openWidgets.size(), m_fonts.size(), m_textColors.size()};
}

size_t CSkinUIElementsHandler::GetQueuedOpensCount() const
{
    // Markers do not count: W1, marker, W2 gives 2, though the list holds three entries.
    size_t count = 0;
    for (const SQueued& entry : m_openList)
        count += entry.command != nullptr ? 1 : 0;
    return count;
}
} // namespace Orvak::SkinEngine

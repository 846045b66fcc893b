// The elements handler's layout: group cell settings, placement options, widget cells, and the model
// parameters that expose them.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/Align.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/GUI/CLightWidgetLayoutCell.h"
#include "Orvak/GUI/CWidgetLayoutCell.h"
#include "Orvak/GUI/ILightWidget.h"
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"
#include "Orvak/GUI/Mac/CWidget.h"
#include "Orvak/Layout/CGroupLayoutCell.h"
#include "Orvak/Layout/CLayoutOptions.h"
#include "Orvak/Layout/CTableLayoutCell.h"
#include "Orvak/Layout/IGroupLayoutCell.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Orvak/SkinEngine/UI/SkinUIPropertyExposure.h"
#include "Orvak/SkinEngine/UI/SkinUIVocabulary.h"

#include <cstring>
#include <type_traits>

namespace Orvak::SkinEngine
{
namespace
{
using Containers::CNamedAttributes;
using Layout::CGroupLayoutCell;
using Layout::IGroupLayoutCell;
using Layout::ILayoutCell;
using Layout::ILayoutOptions;

// Turns the attributes of skin elements into placed layout cells. A widget arrives through one of
// the Place functions, gets a cell built around it, has that cell's settings applied and exposed
// to the skin model, and is then added to the current parent cell. Model parameters are made only
// for elements with an id; the settings themselves apply either way. The functions share the
// handler's record of open cells and the skin data, and a cell is pushed as open only after it has
// been placed. A refused property makes the result false but does not stop the placing.
constexpr const char* kAlignTexts = "left;center;right";
constexpr const char* kVAlignTexts = "top;center;bottom";
constexpr const char* kPixels = "%.0f";

// A missing id and an empty one both come back as null, so callers need a single test to decide
// whether to expose parameters.
const char* ElementId(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    return id != nullptr && *id != '\0' ? id : nullptr;
}

// Bounds of exposed parameters are floats, while skins give them as integers, so they go through
// the handler's own integer reading first.
float IntAttribute(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes,
                   const char* name, int defaultValue)
{
    return static_cast<float>(handler.ReadInteger(attributes, name, defaultValue));
}

// "width" and "height" name a fraction of the parent only when a percent sign ends them.
void ReadFraction(const Containers::IConstNamedAttributes& attributes, const char* name, ILayoutOptions& options,
                  void (ILayoutOptions::*set)(float))
{
    const char* text = attributes.GetValue(name);
    if (text == nullptr || *text == '\0')
        return;
    // The last percent sign must be the last character: "50%" is a fraction, while "50% " with a
    // trailing space is not and leaves the option untouched.
    const int length = static_cast<int>(std::strlen(text));
    if (Core::CCharString::ReverseFindChar(text, '%', 0) != length - 1)
        return;
    double value = 0.0;
    // "50%" is parsed as 50 and stored as 0.5. Nothing is clamped, so "150%" gives 1.5; a text
    // where no number is parsed, such as "%", keeps the option's present value.
    if (Core::CCharString::ParseDouble(text, value) > 0)
        (options.*set)(static_cast<float>(value * 0.01));
}

// A missing or unknown "layout_type" means a column, so a misspelt value is not reported.
int LayoutTypeOf(const Containers::IConstNamedAttributes& attributes)
{
    if (CNamedAttributes::ValueEquals(attributes, "layout_type", "row"))
        return Layout::kRowLayout;
    if (CNamedAttributes::ValueEquals(attributes, "layout_type", "layer_stack"))
        return Layout::kLayerStackLayout;
    return Layout::kColumnLayout;
}
} // namespace

// Sets the cell directly from the attributes, then exposes the same properties for an element with
// an id. False means that a parameter was refused; alignment and display are already set by then.
// Tables call this directly, without the layout type and spacing parameters that group cells add.
bool CSkinUIElementsHandler::ApplyGroupCellAttributes(IGroupLayoutCell& cell, const Attributes& attributes)
{
    // Centre is the default on both axes and also the outcome for any text not tested below, so
    // "center" needs no branch.
    int hAlign = Core::Align::kHCenter;
    int vAlign = Core::Align::kVCenter;
    if (CNamedAttributes::ValueEquals(attributes, "internal_v_align", "top"))
        vAlign = Core::Align::kTop;
    else if (CNamedAttributes::ValueEquals(attributes, "internal_v_align", "bottom"))
        vAlign = Core::Align::kBottom;
    if (CNamedAttributes::ValueEquals(attributes, "internal_h_align", "left"))
        hAlign = Core::Align::kLeft;
    else if (CNamedAttributes::ValueEquals(attributes, "internal_h_align", "right"))
        hAlign = Core::Align::kRight;
    cell.SetInternalAlign(hAlign, vAlign);
    // Only "false" hides the cell; a missing attribute or any other text displays it.
    cell.SetDisplay(!CNamedAttributes::ValueEquals(attributes, "display", "false"));

    const char* id = ElementId(attributes);
    if (id == nullptr)
        return true;
    ISkinModel& model = m_skinData.GetModel();
    const ISkinModelExposure& exposure = m_modelFactory.GetExposure();
    // The "min_" and "max_" attributes bound the exposed parameter only; the margin the cell
    // already has is not clamped here. With min_h_margin 0 and max_h_margin 20 the parameter runs
    // from 0 to 20 instead of -100 to 100.
    const SExposedParam hMargin{".h_margin", "H Margin", 1, IntAttribute(*this, attributes, "min_h_margin", -100),
                                IntAttribute(*this, attributes, "max_h_margin", 100), nullptr, kPixels};
    const SExposedParam vMargin{".v_margin", "V Margin", 1, IntAttribute(*this, attributes, "min_v_margin", -100),
                                IntAttribute(*this, attributes, "max_v_margin", 100), nullptr, kPixels};
    // Three texts cover the values 0, 1 and 2, so the upper bound has to change together with the
    // list.
    const SExposedParam internalH{".internal_h_align", "Internal H-Align", 1, 0.0f, 2.0f, kAlignTexts, nullptr};
    const SExposedParam internalV{".internal_v_align", "Internal V-Align", 1, 0.0f, 2.0f, kVAlignTexts, nullptr};
    const SExposedParam display{".display", "Display", 0, 0.0f, 1.0f, "false;true", nullptr};
    // The chain stops at the first refusal: if the vertical margin is refused, the horizontal one
    // stays exposed and the alignments and display are not tried.
    return ExposeWritableParam<IGroupLayoutCell, int>(model, exposure, id, hMargin, cell, &IGroupLayoutCell::GetHMargin,
                                                      &IGroupLayoutCell::SetHMargin) &&
           ExposeWritableParam<IGroupLayoutCell, int>(model, exposure, id, vMargin, cell, &IGroupLayoutCell::GetVMargin,
                                                      &IGroupLayoutCell::SetVMargin) &&
           ExposeWritableParam<IGroupLayoutCell, int>(model, exposure, id, internalH, cell,
                                                      &IGroupLayoutCell::GetInternalHAlign,
                                                      &IGroupLayoutCell::SetInternalHAlign) &&
           ExposeWritableParam<IGroupLayoutCell, int>(model, exposure, id, internalV, cell,
                                                      &IGroupLayoutCell::GetInternalVAlign,
                                                      &IGroupLayoutCell::SetInternalVAlign) &&
           ExposeWritableParam<ILayoutCell, bool>(model, exposure, id, display, cell, &ILayoutCell::GetDisplay,
                                                  &ILayoutCell::SetDisplay);
}

// Adds the layout type and spacing to what every group cell exposes. The attributes are applied
// even without an id, and a refusal in that first step keeps these two parameters from being
// exposed.
bool CSkinUIElementsHandler::ExposeGroupLayoutProperties(CGroupLayoutCell& cell, const Attributes& attributes)
{
    const bool applied = ApplyGroupCellAttributes(cell, attributes);
    const char* id = ElementId(attributes);
    if (id == nullptr || !applied)
        return applied;
    ISkinModel& model = m_skinData.GetModel();
    const ISkinModelExposure& exposure = m_modelFactory.GetExposure();
    const SExposedParam layoutType{".layout_type", "Layout", 1, 0.0f, 2.0f, "horizontal;vertical;stack", nullptr};
    const SExposedParam spacing{".spacing", "Spacing", 1, IntAttribute(*this, attributes, "min_spacing", -100),
                                IntAttribute(*this, attributes, "max_spacing", 100), nullptr, kPixels};
    return ExposeWritableParam<CGroupLayoutCell, int>(model, exposure, id, layoutType, cell,
                                                      &CGroupLayoutCell::GetLayoutType,
                                                      &CGroupLayoutCell::SetLayoutType) &&
           ExposeWritableParam<CGroupLayoutCell, int>(model, exposure, id, spacing, cell, &CGroupLayoutCell::GetSpacing,
                                                      &CGroupLayoutCell::SetSpacing);
}

// Fills in the options a parent keeps for one of its cells, so it can run only after the parent
// has taken the cell. Null options count as success, with nothing to set.
bool CSkinUIElementsHandler::ApplyLayoutOptions(ILayoutOptions* options, const Attributes& attributes)
{
    if (options == nullptr)
        return true;
    // Unlike the internal alignment, there is no centre assigned here: "center" or an unknown text
    // keeps the alignment the options came with.
    if (CNamedAttributes::ValueEquals(attributes, "h_align", "left"))
        options->SetHAlign(Core::Align::kLeft);
    else if (CNamedAttributes::ValueEquals(attributes, "h_align", "right"))
        options->SetHAlign(Core::Align::kRight);
    if (CNamedAttributes::ValueEquals(attributes, "v_align", "top"))
        options->SetVAlign(Core::Align::kTop);
    else if (CNamedAttributes::ValueEquals(attributes, "v_align", "bottom"))
        options->SetVAlign(Core::Align::kBottom);
    // A text without a number still sets the position, to 0. A position is added to sizes and negated
    // where the widgets are drawn: one out of the skin's range is refused with the element.
    if (attributes.GetValue("h_position") != nullptr)
        options->SetHPosition(ReadInteger(attributes, "h_position", 0));
    if (attributes.GetValue("v_position") != nullptr)
        options->SetVPosition(ReadInteger(attributes, "v_position", 0));
    // Only percentages are taken here; a plain number such as "120" leaves both fractions alone.
    ReadFraction(attributes, "width", *options, &ILayoutOptions::SetWidth);
    ReadFraction(attributes, "height", *options, &ILayoutOptions::SetHeight);
    // Flex is written even when the attribute is absent, which resets it to 0, whereas absent
    // alignments and positions are left as they were.
    options->SetFlex(CNamedAttributes::GetFloatValue(attributes, "flex", 0.0f));

    const char* id = ElementId(attributes);
    if (id == nullptr)
        return true;
    ISkinModel& model = m_skinData.GetModel();
    const ISkinModelExposure& exposure = m_modelFactory.GetExposure();
    const SExposedParam hAlign{".h_align", "H Align", 1, 0.0f, 2.0f, kAlignTexts, nullptr};
    const SExposedParam vAlign{".v_align", "V Align", 1, 0.0f, 2.0f, kVAlignTexts, nullptr};
    // The 0 to 100 range belongs to the parameter; the "flex" attribute read above is not held to
    // it.
    const SExposedParam flex{".flex", "Flex", 2, 0.0f, 100.0f, nullptr, kPixels};
    return ExposeWritableParam<ILayoutOptions, int>(model, exposure, id, hAlign, *options, &ILayoutOptions::GetHAlign,
                                                    &ILayoutOptions::SetHAlign) &&
           ExposeWritableParam<ILayoutOptions, int>(model, exposure, id, vAlign, *options, &ILayoutOptions::GetVAlign,
                                                    &ILayoutOptions::SetVAlign) &&
           ExposeWritableParam<ILayoutOptions, float>(model, exposure, id, flex, *options, &ILayoutOptions::GetFlex,
                                                      &ILayoutOptions::SetFlex);
}

// Hands the skin data a cell that no parent took. The flag chooses between the ordinary list,
// without a message, and the list of cells out of layout, with a warning.
void CSkinUIElementsHandler::KeepUnplacedCell(IGroupLayoutCell* cell, bool warn)
{
    if (!warn)
    {
        m_skinData.AddLayoutCell(cell);
        return;
    }
    // Never laid out, its widgets would stand at their parent's corner over the others.
    m_skinData.AddCellOutOfLayout(cell);
    WarnNotShown();
}

// Only logs: the element's result is not affected, and without a log nothing happens. The text
// names the element being parsed, so call it while that element is still opening.
void CSkinUIElementsHandler::WarnNotShown()
{
    if (m_log == nullptr)
        return;
    Core::CCharString message(m_parser->GetCurrentElementName());
    message.Append(": the element is in no layout and is not shown.", true);
    m_log->Log(Core::IMessageLog::kWarning, message.GetString(), 0);
}

// Adds the cell to the current parent and makes it the open cell. Every path pushes the cell,
// including those where no parent takes it, because the element's close pops one. A cell left out
// of the layout still returns true; false comes only from a refused layout option.
bool CSkinUIElementsHandler::PlaceLayoutCell(IGroupLayoutCell* cell, const Attributes& attributes)
{
    IGroupLayoutCell* parent = CurrentParentCell();
    if (parent == nullptr || cell == nullptr)
    {
        // The skin's root cell has no parent by design; any other cell without one would be lost.
        const char* element = m_parser->GetCurrentElementName();
        // An element without a name is treated like the root: kept without a warning, and never
        // passed to strcmp.
        KeepUnplacedCell(cell, element != nullptr && std::strcmp(element, SkinUIVocabulary::kSkin) != 0);
        PushOpenCell(cell);
        return true;
    }
    SCellPlace* place = PlaceOf(parent);
    Layout::CTableLayoutCell* table = AsCurrentTable(parent);
    // Must come before the row test and AddCell below, since both depend on where the parent
    // currently stands.
    if (place != nullptr)
        GoToPlace(*parent, table, *place);
    // A table holds the cells before its first row out of view, until a row comes before them.
    if (table != nullptr && table->GetCurrentRow() == nullptr)
        WarnNotShown();
    ILayoutOptions* options = parent->AddCell(cell, Layout::CLayoutOptions(), true);
    // The place moves on to just after the new cell, so siblings keep their order: A and then B
    // opened at one place end up as A, B. A refused cell leaves the place unchanged.
    if (options != nullptr && place != nullptr)
        *place = SCellPlace{SCellPlace::kAfter, cell, nullptr, nullptr};
    if (options == nullptr)
    {
        KeepUnplacedCell(cell, true);
        PushOpenCell(cell);
        return true;
    }
    const bool result = ApplyLayoutOptions(options, attributes);
    // Only a cell put straight into the default parent is recorded in the skin data here; one
    // nested in another cell is not.
    if (parent == m_baseState.defaultParentCell)
        m_skinData.AddLayoutCell(cell);
    // Pushed last, because from here on the cell is itself the parent for the elements inside it.
    PushOpenCell(cell);
    return result;
}

// Builds, exposes and places the cell for either kind of widget. Null means that a property was
// refused, not that no cell exists: by then the cell has been placed and pushed, so callers must
// not delete it or build another.
template <class Cell, class Widget>
Cell* CSkinUIElementsHandler::MakeWidgetLayoutCell(Widget* widget, const Attributes& attributes,
                                                   const Core::C2DSize& size, bool autoWidth, bool autoHeight,
                                                   bool applyFixedSize)
{
    // "margin" is the fallback for both axes: with margin 4 and h_margin 10, the cell gets 10
    // horizontally and 4 vertically.
    const int margin = ReadInteger(attributes, "margin", 0);
    auto* cell = new Cell(widget, ReadInteger(attributes, "h_margin", margin),
                          ReadInteger(attributes, "v_margin", margin),
                          ReadInteger(attributes, "spacing", 0), LayoutTypeOf(attributes));
    cell->SetAutoWidth(autoWidth);
    cell->SetAutoHeight(autoHeight);
    // One axis that is not automatic is enough for the size to be set; with both automatic it is
    // ignored, whatever the caller asked for.
    if (!(autoWidth && autoHeight) && applyFixedSize)
        cell->SetFixedSize(size);
    // A light widget sized by its content and given no fixed size keeps the layout following it.
    if constexpr (std::is_same_v<Cell, GUI::CLightWidgetLayoutCell>)
        cell->SetFollowWidgetSize(!applyFixedSize && !autoWidth && !autoHeight);
    // Placed and pushed even when a property was refused: the element's close pops it.
    const bool exposed = ExposeGroupLayoutProperties(*cell, attributes);
    const bool placed = PlaceLayoutCell(cell, attributes);
    // The layout hides a widget whose cell is not displayed when it places it; a cell that no layout
    // takes is never placed, so its widget is hidden here.
    if (!cell->IsDisplayed())
        cell->SetWidgetVisible(cell->IsWidgetVisible());
    if (!exposed || !placed)
        return nullptr;
    const char* id = ElementId(attributes);
    if (id == nullptr)
        return cell;
    // Separate from ".display": this one switches the widget's visibility through the cell, while
    // the other belongs to the cell's place in the layout.
    const SExposedParam visible{".visible", nullptr, 0, 0.0f, 1.0f, "Hide;Show", nullptr};
    return ExposeWritableParam<Cell, bool>(m_skinData.GetModel(), m_modelFactory.GetExposure(), id, visible, *cell,
                                           &Cell::IsWidgetVisible, &Cell::SetWidgetVisible)
               ? cell
               : nullptr;
}

GUI::CWidgetLayoutCell* CSkinUIElementsHandler::CreateWidgetLayoutCell(GUI::IWidget* widget,
                                                                       const Attributes& attributes,
                                                                       const Core::C2DSize& size, bool autoWidth,
                                                                       bool autoHeight, bool applyFixedSize)
{
    return MakeWidgetLayoutCell<GUI::CWidgetLayoutCell>(widget, attributes, size, autoWidth, autoHeight,
                                                        applyFixedSize);
}

// Light widgets get their own cell type, the only one for which the shared template sets whether
// the layout follows the widget's size.
GUI::CLightWidgetLayoutCell* CSkinUIElementsHandler::CreateWidgetLayoutCell(GUI::ILightWidget* widget,
                                                                            const Attributes& attributes,
                                                                            const Core::C2DSize& size, bool autoWidth,
                                                                            bool autoHeight, bool applyFixedSize)
{
    return MakeWidgetLayoutCell<GUI::CLightWidgetLayoutCell>(widget, attributes, size, autoWidth, autoHeight,
                                                             applyFixedSize);
}

// Places a system widget and registers it with the handler and the skin data. The result is false
// when a property was refused, yet the widget is still queued, added, pushed and counted, so that
// its element can close normally.
bool CSkinUIElementsHandler::PlaceSystemWidget(GUI::CWidget& widget, const Attributes& attributes,
                                               const Core::C2DSize& size, bool autoWidth, bool autoHeight,
                                               bool applyFixedSize)
{
    GUI::CWidgetLayoutCell* cell = CreateWidgetLayoutCell(&widget, attributes, size, autoWidth, autoHeight,
                                                          applyFixedSize);
    // The cell is null after a refusal, so the reference widget is set only when everything was
    // accepted.
    if (cell != nullptr)
        cell->SetReferenceWidget(CurrentLightParent());
    QueueOpenWidget(widget);
    m_skinData.AddWidget(&widget);
    PushOpenWidget(&widget, nullptr);
    CountWidget();
    return cell != nullptr;
}

// Follows the same path for an adapter, but neither adds it to the skin data nor counts it here.
bool CSkinUIElementsHandler::PlaceAdapterWidget(GUI::CLightWidgetAdapter& adapter, const Attributes& attributes,
                                                const Core::C2DSize& size, bool autoWidth, bool autoHeight,
                                                bool applyFixedSize)
{
    GUI::CWidgetLayoutCell* cell = CreateWidgetLayoutCell(&adapter, attributes, size, autoWidth, autoHeight,
                                                          applyFixedSize);
    if (cell != nullptr)
        cell->SetReferenceWidget(CurrentLightParent());
    QueueOpenWidget(adapter);
    // The adapter's root light widget is pushed along with it, where a system widget pushes null.
    PushOpenWidget(&adapter, adapter.GetRootLightWidget());
    return cell != nullptr;
}
} // namespace Orvak::SkinEngine

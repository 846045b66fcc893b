// The layout elements: ROW, COLUMN, LAYER_STACK and CELL arrange their content in a group cell, TABLE in
// rows and columns, and TABLE_ROW starts a new row of the innermost open table.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/Layout/CGroupLayoutCell.h"
#include "Orvak/Layout/CTableLayoutCell.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Orvak/SkinEngine/UI/SkinUIVocabulary.h"

#include <cstring>

namespace Orvak::SkinEngine
{
namespace
{
using Containers::CNamedAttributes;
using Containers::IConstNamedAttributes;

// The "width" and "height" of a group or table, -1 where none is given.
Core::C2DSize ReadCellSize(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    return {handler.ReadInteger(attributes, "width", -1), handler.ReadInteger(attributes, "height", -1)};
}

// A size given on an axis fixes it; without one (or with -1) the axis follows the content.
void ApplySizeMode(Layout::IGroupLayoutCell& cell, const Core::C2DSize& size)
{
    cell.SetAutoWidth(true);
    cell.SetAutoHeight(true);
    if (size.width != -1)
        cell.SetAutoWidth(false);
    if (size.height != -1)
        cell.SetAutoHeight(false);
    cell.SetFixedSize(size);
}

// "height" ending in a percent sign is a share of the table's inner height; any other number is pixels,
// within the range of the skin's other sizes (rows' heights are summed into the table's).
Layout::CTableLayoutCell::SRowOptions ReadRowOptions(CSkinUIElementsHandler& handler,
                                                     const IConstNamedAttributes& attributes)
{
    Layout::CTableLayoutCell::SRowOptions options;
    const char* text = attributes.GetValue("height");
    if (text == nullptr || *text == '\0')
        return options;
    const int length = static_cast<int>(std::strlen(text));
    if (Core::CCharString::ReverseFindChar(text, '%', 0) == length - 1)
    {
        double ratio = 0.0;
        if (Core::CCharString::ParseDouble(text, ratio) > 0)
            options.heightFraction = static_cast<float>(ratio * 0.01);
        return options;
    }
    options.fixedHeight = handler.ReadInteger(attributes, "height", -1);
    return options;
}
} // namespace

void CSkinUIElementsHandler::RegisterLayoutElements()
{
    using Open = bool (CSkinUIElementsHandler::*)(const Attributes&);
    const std::pair<const char*, Open> opens[] = {
        {SkinUIVocabulary::kRow, &CSkinUIElementsHandler::OnRowOpen},
        {SkinUIVocabulary::kColumn, &CSkinUIElementsHandler::OnColumnOpen},
        {SkinUIVocabulary::kLayerStack, &CSkinUIElementsHandler::OnLayerStackOpen},
        {SkinUIVocabulary::kCell, &CSkinUIElementsHandler::OnCellOpen},
        {SkinUIVocabulary::kTable, &CSkinUIElementsHandler::OnTableOpen},
        {SkinUIVocabulary::kTableRow, &CSkinUIElementsHandler::OnTableRowOpen},
    };
    for (const auto& [element, open] : opens)
        RegisterElementOpen(element, new Core::TArgReturnCommand<CSkinUIElementsHandler, bool, const Attributes&>(
                                         this, open));
}

bool CSkinUIElementsHandler::OnGroupOpen(const Attributes& attributes, Layout::ELayoutType layoutType)
{
    PushStyleState(attributes);
    const int margin = ReadInteger(attributes, "margin", 0);
    // Each attribute read once, so that one out of range is said once.
    const Core::C2DSize size = ReadCellSize(*this, attributes);
    auto* cell = new Layout::CGroupLayoutCell(
        size.width == -1 ? 0 : size.width, size.height == -1 ? 0 : size.height,
        ReadInteger(attributes, "h_margin", margin),
        ReadInteger(attributes, "v_margin", margin),
        ReadInteger(attributes, "spacing", 0), layoutType);
    // Sized, placed and made the current parent even when a property was refused.
    const bool exposed = ExposeGroupLayoutProperties(*cell, attributes);
    ApplySizeMode(*cell, size);
    const bool placed = PlaceLayoutCell(cell, attributes);
    return exposed && placed;
}

bool CSkinUIElementsHandler::OnRowOpen(const Attributes& attributes)
{
    return OnGroupOpen(attributes, Layout::kRowLayout);
}

bool CSkinUIElementsHandler::OnColumnOpen(const Attributes& attributes)
{
    return OnGroupOpen(attributes, Layout::kColumnLayout);
}

bool CSkinUIElementsHandler::OnLayerStackOpen(const Attributes& attributes)
{
    return OnGroupOpen(attributes, Layout::kLayerStackLayout);
}

bool CSkinUIElementsHandler::OnCellOpen(const Attributes& attributes)
{
    Layout::ELayoutType layoutType = Layout::kColumnLayout;
    if (CNamedAttributes::ValueEquals(attributes, "layout_type", "row"))
        layoutType = Layout::kRowLayout;
    else if (CNamedAttributes::ValueEquals(attributes, "layout_type", "layer_stack"))
        layoutType = Layout::kLayerStackLayout;
    return OnGroupOpen(attributes, layoutType);
}

bool CSkinUIElementsHandler::OnTableOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    const int margin = ReadInteger(attributes, "margin", 0);
    const int spacing = ReadInteger(attributes, "spacing", 0);
    int hSpacing = ReadInteger(attributes, "h_spacing", -1);
    int vSpacing = ReadInteger(attributes, "v_spacing", -1);
    if (hSpacing == -1)
        hSpacing = spacing;
    if (vSpacing == -1)
        vSpacing = spacing;
    auto* table = new Layout::CTableLayoutCell(0, 0, ReadInteger(attributes, "h_margin", margin),
                                               ReadInteger(attributes, "v_margin", margin),
                                               hSpacing, vSpacing);
    PushTable(table);
    // A refused property leaves the table's element successful.
    ApplyGroupCellAttributes(*table, attributes);
    ApplySizeMode(*table, ReadCellSize(*this, attributes));
    return PlaceLayoutCell(table, attributes);
}

bool CSkinUIElementsHandler::OnTableRowOpen(const Attributes& attributes)
{
    PushStyleState(attributes);
    Layout::CTableLayoutCell* table = CurrentTable();
    if (table == nullptr)
    {
        if (m_log != nullptr)
            m_log->Log(Core::IMessageLog::kError, "Cannot TABLE_ROW element outside a TABLE element.", 0);
        return false;
    }
    // The row goes where the table's place is, whatever cell of the table it stands in.
    SCellPlace* place = PlaceOf(table);
    if (place != nullptr)
        GoToPlace(*table, table, *place);
    table->AddRow(ReadRowOptions(*this, attributes));
    if (place != nullptr)
        *place = SCellPlace{SCellPlace::kRowStart, nullptr, table->GetCurrentRow(), nullptr};
    // A row that an item of a collection adds to the skin's table goes with the item.
    if (table == m_baseState.defaultTable)
        m_skinData.AddTableRow(table->GetCurrentRow());
    return true;
}
} // namespace Orvak::SkinEngine

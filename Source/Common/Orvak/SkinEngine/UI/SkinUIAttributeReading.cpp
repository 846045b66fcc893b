/*
 * Turns the text attributes of a skin element into values the drawing code can use: side lengths,
 * pixel ranges, pen style numbers and colours. Most of the work goes through the static readers of
 * CNamedAttributes, each called with a fallback for an absent attribute, while element sizes go
 * through the handler. ReadGridStyle combines the colour and pen helpers to fill a whole grid.
 * Nothing is kept between calls.
 */
#include "Orvak/SkinEngine/UI/SkinUIAttributeReading.h"

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/DataModel/GUIWidgets/CGridGraphics.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"

#include <iterator>

namespace Orvak::SkinEngine
{
namespace
{
using Containers::CNamedAttributes;

// Doubles as the fallback and as a value a skin may write, so "-1" and an absent attribute give
// the same result.
constexpr int kSideNotGiven = -1;

Graphics::CRGBColor ReadStyleColor(const Containers::IConstNamedAttributes& attributes, const char* name,
                                   const Graphics::CRGBColor& defaultColor)
{
    const CNamedAttributes::SColor color = CNamedAttributes::GetColorValue(
        attributes, name, CNamedAttributes::SColor{defaultColor.red, defaultColor.green, defaultColor.blue});
    return {color.red, color.green, color.blue};
}
} // namespace

SElementSize ReadElementSize(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes)
{
    const int width = handler.ReadInteger(attributes, "width", kSideNotGiven);
    const int height = handler.ReadInteger(attributes, "height", kSideNotGiven);
    // The flags test the raw numbers and the size takes the clamped ones: -1 gives 0 with the
    // automatic flag set, while -5 gives a fixed side of 0.
    return {{std::max(width, 0), std::max(height, 0)}, width == kSideNotGiven, height == kSideNotGiven};
}

int ReadPixelRange(const Containers::IConstNamedAttributes& attributes, const char* name, int notGiven)
{
    return CNamedAttributes::GetIntValue(attributes, name, notGiven);
}

int ReadPenStyle(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    static const char* const styles[] = {"dash", "dot", "dash_dot", "dash_dot_dot"};
    // The result is the table index plus one, so "dash_dot" at index 2 gives 3. Reordering the
    // table changes the pen numbers handed to the grid.
    for (int style = 0; style < static_cast<int>(std::size(styles)); ++style)
        if (CNamedAttributes::ValueEquals(attributes, name, styles[style]))
            return style + 1;
    return 0;
}

void ReadGridStyle(DataModel::GUIWidgets::CGridGraphics& grid, const Containers::IConstNamedAttributes& attributes,
                   uint32_t textColor)
{
    // Red sits in the lowest byte: 0x112233 gives red 0x33, green 0x22 and blue 0x11. The shift
    // binds tighter than the mask, so each byte is moved down before it is cut out.
    const Graphics::CRGBColor text{static_cast<uint8_t>(textColor & 0xFF), static_cast<uint8_t>(textColor >> 8 & 0xFF),
                                   static_cast<uint8_t>(textColor >> 16 & 0xFF)};
    grid.SetOriginColor(ReadStyleColor(attributes, "origin_color", text));
    grid.SetOriginPenStyle(ReadPenStyle(attributes, "origin_pen_style"));
    // Kept in a local because the subdivision colour below falls back to it and not to the text
    // colour.
    const Graphics::CRGBColor lines = ReadStyleColor(attributes, "color", text);
    grid.SetColor(lines);
    grid.SetPenStyle(ReadPenStyle(attributes, "pen_style"));
    grid.SetSubdivColor(ReadStyleColor(attributes, "subdiv_color", lines));
    grid.SetSubdivPenStyle(ReadPenStyle(attributes, "subdiv_pen_style"));
    grid.SetXSubdivCount(CNamedAttributes::GetIntValue(attributes, "x_subdiv_count", 0));
    grid.SetYSubdivCount(CNamedAttributes::GetIntValue(attributes, "y_subdiv_count", 0));
}
} // namespace Orvak::SkinEngine

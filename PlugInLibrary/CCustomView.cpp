/*
 * Reads a view's id and look from its description and draws the view as a bevelled plate, raised
 * or inverse. The scheme is chosen at drawing time from the hilite and highlight state, and both
 * the plate and the background colour take their colours from it. Two background patterns are
 * shared by all views through a global holder count: each view tries to load them in its
 * constructor and again in Configure, and the last holder to be destroyed disposes of them.
 */
#include "PlugInLibrary/CCustomView.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/ViewDescription.h"

#include <iterator>

namespace
{
constexpr int16_t kPlatePatternIDs[2] = {1001, 1002};
constexpr int16_t kHilitedScheme = 1;

constexpr RGBColor Grey(uint16_t level)
{
    return RGBColor{level, level, level};
}

// One row per scheme. On a raised plate, columns 0 and 1 are the outer and inner top-left lines, 2
// the face, 3 the line next to the face, and 4 and 5 the inner and outer bottom-right lines; an
// inverse plate swaps 0 with 5 and 1 with 4.
constexpr RGBColor kSchemes[CCustomView::kSchemeCount][CCustomView::kSchemeColours] = {
    {Grey(0xDDDD), Grey(0xBBBB), Grey(0xAAAA), Grey(0x8888), Grey(0x5555), Grey(0x2222)},
    {Grey(0xFFFF), Grey(0xFFFF), Grey(0xEEEE), Grey(0xCCCC), Grey(0x8888), Grey(0x3333)},
    {{0xFFFF, 0xCCCC, 0xCCCC}, {0xFFFF, 0x9999, 0x9999}, {0xFFFF, 0x9999, 0x9999}, {0xFFFF, 0x6666, 0x6666},
     {0xFFFF, 0x3333, 0x3333}, {0x6666, 0x0000, 0x0000}},
    {{0xCCCC, 0xFFFF, 0xCCCC}, {0xCCCC, 0xFFFF, 0x9999}, {0x9999, 0xCCCC, 0x9999}, {0x6666, 0x9999, 0x6666},
     {0x3333, 0x6666, 0x3333}, {0x0000, 0x3333, 0x0000}},
    {Grey(0xEEEE), Grey(0xEEEE), Grey(0xDDDD), Grey(0xBBBB), Grey(0x7777), Grey(0x3333)},
    {{0xFFFF, 0xFFFF, 0xFFFF}, {0xCCCC, 0xFFFF, 0xFFFF}, {0x9999, 0xCCCC, 0xFFFF}, {0x6666, 0x9999, 0xCCCC},
     {0x3333, 0x6666, 0x9999}, {0x0000, 0x3333, 0x6666}},
    {{0xFFFF, 0xFFFF, 0xCCCC}, {0xFFFF, 0xFFFF, 0x9999}, {0xCCCC, 0xCCCC, 0x6666}, {0x9999, 0x9999, 0x3333},
     {0x6666, 0x6666, 0x0000}, {0x3333, 0x3333, 0x0000}},
};

// The scheme each highlight colour shows.
constexpr int16_t kHighlightSchemes[] = {2, 5, 3, 6};

// The holders are views, not patterns: a view counts once even when both patterns are loaded.
struct SPlatePatterns
{
    PixPatHandle patterns[2] = {nullptr, nullptr};
    int32_t holders = 0;
};

SPlatePatterns g_plates;

bool HavePlatePattern()
{
    return g_plates.patterns[0] != nullptr || g_plates.patterns[1] != nullptr;
}

// Loads the patterns that are missing from the plug-in's resource file. Without a resource file (no
// bundle yet) they stay missing, and plates erase in plain colour.
void LoadPlatePatterns(CPlugInView& loader)
{
    if (g_plates.patterns[0] != nullptr && g_plates.patterns[1] != nullptr)
        return;
    int16_t previous = 0;
    try
    {
        // Makes the plug-in's resource file current and keeps the former one, which has to be put
        // back after loading. If this throws, there is nothing to restore.
        previous = CPlugInView::UseResourceFile();
    }
    catch (const CDAEError&)
    {
        return;
    }
    for (int i = 0; i < 2; ++i)
    {
        if (g_plates.patterns[i] == nullptr)
            g_plates.patterns[i] = loader.LoadPixPat(kPlatePatternIDs[i]);
    }
    CPlugInView::RestoreResourceFile(previous);
}
} // namespace

CCustomView::CCustomView()
{
    LoadPlatePatterns(*this);
    HoldSharedPatterns();
}

CCustomView::~CCustomView()
{
    // A view that holds nothing leaves the count alone, since the first test ends the condition
    // before the decrement.
    if (!m_holdsPatterns || --g_plates.holders > 0)
        return;
    for (PixPatHandle& pattern : g_plates.patterns)
    {
        DisposePixPat(pattern);
        // Cleared so that a view made later loads the patterns afresh instead of using a disposed
        // handle.
        pattern = nullptr;
    }
}

void CCustomView::HoldSharedPatterns()
{
    // Called from both the constructor and Configure, so the flag keeps a view from being counted
    // twice.
    if (m_holdsPatterns || !HavePlatePattern())
        return;
    m_holdsPatterns = true;
    ++g_plates.holders;
}

void CCustomView::Configure(SViewDescription& description)
{
    const SViewToken* token = description.TakeAttributeList();
    RequireCondition(token != nullptr && token->kind == kViewTokenCode);
    SetID(static_cast<OSType>(token->value.number));
    for (token = token->next; token != nullptr; token = token->next)
    {
        if (token->kind == kViewTokenAttribute && token->value.number == kViewAttributePlate)
        {
            m_plate = true;
        }
        else if (token->kind == kViewTokenAttribute && token->value.number == kViewAttributeInversePlate)
        {
            m_plate = true;
            m_inversePlate = true;
        }
        else if (token->kind == kViewTokenInteger)
        {
            m_colourScheme = static_cast<int16_t>(token->value.number);
        }
        else
        {
            RequireCondition(false);
        }
    }
    LoadPlatePatterns(*this);
    // A view made while the patterns could not load holds them once they do, so that the last view
    // to go still disposes of them.
    HoldSharedPatterns();
}

void CCustomView::SetPlate(bool plate, int16_t colourScheme, int16_t grips)
{
    m_plate = plate;
    m_colourScheme = colourScheme;
    m_grips = grips;
    // Without a port there is nothing to draw on; the stored look is used at the next drawing.
    if (m_port != nullptr)
        Draw(&m_frame);
}

int16_t CCustomView::GetPlateScheme()
{
    if (IsHilited())
        return kHilitedScheme;
    if (IsHighlighted())
    {
        // Stays -1, and so selects the view's own scheme, if GetHighlight leaves it alone. The
        // text is fetched only because the call needs a buffer.
        int16_t colour = -1;
        int16_t code = 0;
        char text[256];
        GetHighlight(&colour, &code, text);
        return GetHighlightColourScheme(colour, m_colourScheme);
    }
    return m_colourScheme;
}

int16_t CCustomView::GetHighlightColourScheme(int16_t colour, int16_t otherwise)
{
    // Colour 1 gives scheme 5; -1 or 4 falls outside the table and gives the caller's fallback.
    if (colour >= 0 && colour < static_cast<int16_t>(std::size(kHighlightSchemes)))
        return kHighlightSchemes[colour];
    return otherwise;
}

bool CCustomView::GetSchemeForeColor(int16_t scheme, RGBColor* colour)
{
    if (scheme == 1)
        *colour = RGBColor{0x0000, 0x6666, 0xFFFF};
    else if (scheme == 4)
        *colour = RGBColor{0x0000, 0x0000, 0xAAAA};
    else
        return false;
    return true;
}

const RGBColor* CCustomView::GetSchemeColours(int16_t scheme)
{
    return kSchemes[scheme >= 0 && scheme < kSchemeCount ? scheme : 0];
}

PixPatHandle CCustomView::GetSharedPlatePattern(int index)
{
    return index == 0 || index == 1 ? g_plates.patterns[index] : nullptr;
}

void CCustomView::GetBackColor(RGBColor* colour)
{
    if (!m_plate)
    {
        CPlugInView::GetBackColor(colour);
        return;
    }
    *colour = GetSchemeColours(GetPlateScheme())[2];
}

PixPatHandle CCustomView::GetBackPattern()
{
    if (!m_plate)
        return CPlugInView::GetBackPattern();
    // Depends on the view's own scheme, not on GetPlateScheme, so a highlight does not change the
    // pattern.
    return g_plates.patterns[m_colourScheme == 0 ? 0 : 1];
}

void CCustomView::DrawBackground(const Rect* area)
{
    if (m_plate)
    {
        DrawPlate(area);
        return;
    }
    Rect erased;
    // A plain view erases only the part of the area inside its frame, whereas a plate is redrawn
    // whole whatever the area.
    SectRect(area, &m_frame, &erased);
    CPlugInView::DrawBackground(&erased);
}

void CCustomView::DrawPlate(const Rect*)
{
    const RGBColor* c = GetSchemeColours(GetPlateScheme());
    const bool inverse = m_inversePlate;
    const int16_t T = m_frame.top;
    const int16_t L = m_frame.left;
    const int16_t B = m_frame.bottom;
    const int16_t R = m_frame.right;
    auto at = [](int value) { return static_cast<int16_t>(value); };
    RGBColor saved;
    ::GetForeColor(&saved);

    RGBForeColor(&c[2]);
    // The face leaves room for the bevel, which is one pixel thicker at the bottom right when
    // raised and at the top left when inverse. A frame 20 high and 40 wide at 0,0 has rows 2 to 16
    // and columns 2 to 36 as its raised face, or rows 3 to 17 and columns 3 to 37 inverse.
    const Rect face = inverse ? Rect{at(T + 3), at(L + 3), at(B - 2), at(R - 2)}
                              : Rect{at(T + 2), at(L + 2), at(B - 3), at(R - 3)};
    PaintRect(&face);

    RGBForeColor(&c[inverse ? 5 : 0]);
    ::MoveTo(L, at(B - 2));
    ::LineTo(L, T);
    ::LineTo(at(R - 2), T);
    // Uses the current pen colour, so it must come before the next colour is set; the second
    // stroke below likewise takes the middle colour.
    DrawGrips(false);

    RGBForeColor(&c[inverse ? 4 : 1]);
    ::MoveTo(at(L + 1), at(B - 3));
    ::LineTo(at(L + 1), at(T + 1));
    ::LineTo(at(R - 3), at(T + 1));

    // One path from the bottom-left corner to the top-right one, with a diagonal at each end where
    // light and dark edges meet. Raised, the 20 by 40 frame runs (0,19), (2,17), (37,17), (37,2),
    // (39,0) as column and row; inverse, it turns at (2,2) instead.
    RGBForeColor(&c[3]);
    ::MoveTo(L, at(B - 1));
    ::LineTo(at(L + 2), at(B - 3));
    if (inverse)
        ::LineTo(at(L + 2), at(T + 2));
    else
        ::LineTo(at(R - 3), at(B - 3));
    ::LineTo(at(R - 3), at(T + 2));
    ::LineTo(at(R - 1), T);
    DrawGrips(true);

    RGBForeColor(&c[inverse ? 1 : 4]);
    ::MoveTo(at(L + 2), at(B - 2));
    ::LineTo(at(R - 2), at(B - 2));
    ::LineTo(at(R - 2), at(T + 2));

    RGBForeColor(&c[inverse ? 0 : 5]);
    ::MoveTo(at(L + 1), at(B - 1));
    ::LineTo(at(R - 1), at(B - 1));
    ::LineTo(at(R - 1), at(T + 1));

    // Puts back the caller's pen colour saved at the start.
    RGBForeColor(&saved);
}

void CCustomView::DrawGrips(bool secondStroke)
{
    Rect inside = m_frame;
    // Keeps the ridges clear of the three-pixel bevel.
    InsetRect(&inside, 3, 3);
    const int width = inside.right - inside.left;
    const int height = inside.bottom - inside.top;
    auto at = [](int value) { return static_cast<int16_t>(value); };
    // A ridge runs along `along` from `start`, `across` being the other axis: the first stroke is the
    // line one pixel in with a tick back at its far end, the second the tick at its near end and the line.
    auto ridge = [&](bool horizontal, int startAlong, int startAcross, int length) {
        // Swaps the axes for vertical ridges, so one set of strokes serves both directions.
        auto point = [&](int along, int across, bool move) {
            const int16_t h = at(horizontal ? along : across);
            const int16_t v = at(horizontal ? across : along);
            if (move)
                ::MoveTo(h, v);
            else
                ::LineTo(h, v);
        };
        if (!secondStroke)
        {
            point(startAlong + 1, startAcross + 1, true);
            point(startAlong + length, startAcross + 1, false);
            point(startAlong + length, startAcross, false);
        }
        else
        {
            point(startAlong, startAcross + 1, true);
            point(startAlong, startAcross, false);
            point(startAlong + length - 1, startAcross, false);
        }
    };
    if ((m_grips & kHorizontalGrips) != 0)
    {
        // Each ridge takes two pixel rows and leaves a third showing the face. A frame 20 high has
        // 14 rows inside, so 14 / 3 = 4 ridges start at rows 3, 6, 9 and 12; under 3 rows gives
        // none.
        for (int i = 0; i < height / 3; ++i)
            ridge(true, inside.left, inside.top + 3 * i, width - 2);
    }
    if ((m_grips & kVerticalGrips) != 0)
    {
        for (int i = 0; i < width / 3; ++i)
            ridge(false, inside.top, inside.left + 3 * i, height - 2);
    }
}

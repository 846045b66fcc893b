/*
 * Draws a skin's pictures with cairo, stores them as PNG files, and checks that the images a skin
 * names exist. Pictures() builds a table that pairs a file name, size, frame count and storage
 * form with a drawing function. DrawAndWrite runs that function once per frame on one tall
 * surface, and WritePng puts the finished file in place by a rename. SkinImageNames walks the same
 * table and has to follow the same naming of masks. The check works from the other side: it reads
 * the skin's text, collects the attributes that name images, fills in template parameters and
 * looks for each file beside the skin.
 */
#include "Bundle/Tools/SkinImages.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace BundleTools
{
namespace
{
constexpr double kPi = 3.14159265358979323846;

// Channels run from 0 to 1, as cairo takes them.
struct SColor
{
    double r, g, b;
};

// Splits 0xRRGGBB into channels: 0x3FB6E8 gives 63/255, 182/255 and 232/255, about 0.25, 0.71 and
// 0.91.
constexpr SColor Hex(std::uint32_t rgb)
{
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

// The palette of the skin (its text colours are in the skin file).
constexpr SColor kWindow = Hex(0x15181D);
constexpr SColor kPanel = Hex(0x1E2229);
constexpr SColor kEdge = Hex(0x323945);
constexpr SColor kRaised = Hex(0x2A3039);
constexpr SColor kRaisedLight = Hex(0x39414D);
constexpr SColor kTrack = Hex(0x0F1115);
constexpr SColor kText = Hex(0xC9D1D9);
constexpr SColor kDim = Hex(0x6B7685);
constexpr SColor kAccent = Hex(0x3FB6E8);
constexpr SColor kAmber = Hex(0xF2A541);
constexpr SColor kGreen = Hex(0x5BD08A);
constexpr SColor kRed = Hex(0xE5534B);

// The colour stays the context's source for later strokes and fills, until another source is set
// or a cairo_restore brings back the earlier one.
void Set(cairo_t* cr, SColor c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// A t of 0 gives a and 1 gives b. Nothing is clamped, so callers keep t between 0 and 1.
SColor Mix(SColor a, SColor b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Adds a closed outline to the path and leaves filling or stroking to the caller. Cairo joins the
// four corner arcs with straight lines by itself.
void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // The radius is held to half the shorter side. Beyond that the corner arcs would cross each
    // other.
    radius = std::min({radius, w / 2, h / 2});
    // Without a new sub-path, cairo would draw a line from the current point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -kPi / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, kPi / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// The look of a widget in one of its states.
enum class EState
{
    eNormal,
    eHover,
    ePushed,
    eDisabled,
};

// Derives a state's colour from the normal one, so a drawing needs one base colour: hover moves
// 18% towards white, pushed 25% towards black, disabled 60% towards the panel's colour.
SColor Lit(SColor c, EState state)
{
    switch (state)
    {
    case EState::eHover:
        return Mix(c, Hex(0xFFFFFF), 0.18);
    case EState::ePushed:
        return Mix(c, Hex(0x000000), 0.25);
    case EState::eDisabled:
        return Mix(c, kPanel, 0.6);
    case EState::eNormal:
        break;
    }
    return c;
}

// How a picture is stored: 32-bit with its alpha, 24-bit opaque, or 24-bit with a "_mask" file whose
// lightness is the picture's opacity.
enum class EStorage
{
    eAlpha,
    eOpaque,
    eMasked,
};

// Draws one frame of a picture into the frame's box at the origin.
using FDraw = std::function<void(cairo_t*, double width, double height, int frame, int frames)>;

// The frames are stacked from top to bottom in one image, so its height is height times frames.
// The name must end in ".png": the mask's name is made by cutting off the last four characters.
struct SPicture
{
    std::string name;
    int width;
    int height; // of one frame
    int frames;
    EStorage storage;
    FDraw draw;
};

// ---- The drawings ----

void DrawBackground(cairo_t* cr, double w, double h, int, int)
{
    Set(cr, kWindow);
    cairo_paint(cr);
    // A faint, fixed grain: a small linear congruential sequence, the same every build.
    std::uint32_t seed = 0x2545F491u;
    for (int y = 0; y < int(h); ++y)
        for (int x = 0; x < int(w); ++x)
        {
            // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. The top byte is
            // used because the low bits of such a sequence repeat after short periods.
            seed = seed * 1664525u + 1013904223u;
            const double grain = double((seed >> 24) & 0xFF) / 255.0;
            // Bytes from 210 up pass, about 18% of the pixels. Their white has an opacity between
            // roughly 0.018 and 0.027.
            if (grain > 0.82)
            {
                Set(cr, Hex(0xFFFFFF), 0.018 + (grain - 0.82) * 0.05);
                cairo_rectangle(cr, x, y, 1, 1);
                cairo_fill(cr);
            }
        }
}

// Draws a knob at the turn that belongs to its frame. The radii follow from the box: at 44 pixels
// the ring covers 17.5 to 20.5 from the centre and the cap has a radius of 15, so a dark gap
// remains between them.
void DrawKnob(cairo_t* cr, double w, double h, int frame, int frames, SColor accent, EState state)
{
    const double cx = w / 2, cy = h / 2, outer = std::min(w, h) / 2 - 1.5;
    // Cairo's y axis points down, so angles grow clockwise: the scale starts at 135 degrees, lower
    // left, and sweeps 270 degrees over the top to the lower right.
    const double start = kPi * 0.75, sweep = kPi * 1.5;
    // Dividing by frames - 1 lets the last frame reach exactly 1: of 64 frames, frame 63 is fully
    // turned. A single frame would divide by zero and shows the start instead.
    const double t = frames > 1 ? double(frame) / (frames - 1) : 0.0;
    // The track and the lit arc up to the value.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3);
    Set(cr, kTrack);
    cairo_arc(cr, cx, cy, outer - 1.5, start, start + sweep);
    cairo_stroke(cr);
    // Skipped at zero, since the round line caps could leave a dot even for an arc without length.
    if (t > 0.0)
    {
        Set(cr, Lit(accent, state));
        cairo_arc(cr, cx, cy, outer - 1.5, start, start + sweep * t);
        cairo_stroke(cr);
    }
    // The cap, lit from above.
    const double cap = outer - 5.5;
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, cy - cap, 0, cy + cap);
    const SColor top = Lit(kRaisedLight, state), bottom = Lit(kRaised, state);
    cairo_pattern_add_color_stop_rgb(shade, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, bottom.r, bottom.g, bottom.b);
    cairo_arc(cr, cx, cy, cap, 0, 2 * kPi);
    cairo_set_source(cr, shade);
    // The path is kept after the fill so that the same circle can be stroked as the cap's outline.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so ours can be dropped as soon as the
    // pattern has been set and used.
    cairo_pattern_destroy(shade);
    Set(cr, Hex(0x000000), 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The pointer.
    const double angle = start + sweep * t;
    cairo_set_line_width(cr, 2.2);
    Set(cr, state == EState::eDisabled ? kDim : kText);
    // The pointer runs from a quarter of the cap's radius to 2 pixels inside its edge, at the
    // angle where the lit arc ends.
    cairo_move_to(cr, cx + std::cos(angle) * cap * 0.25, cy + std::sin(angle) * cap * 0.25);
    cairo_line_to(cr, cx + std::cos(angle) * (cap - 2), cy + std::sin(angle) * (cap - 2));
    cairo_stroke(cr);
}

// The correlation's gauge: a half dial from -1 (left, red) to +1 (right, green) and its needle.
void DrawNeedle(cairo_t* cr, double w, double h, int frame, int frames)
{
    // The dial's centre lies 8 pixels above the bottom edge. For the 150 by 82 picture the radius
    // is min(75, 82) - 10 = 65, which leaves room at the sides for the thick arc.
    const double cx = w / 2, cy = h - 8, radius = std::min(w / 2, h) - 10;
    cairo_set_line_width(cr, 6);
    const int steps = 48;
    for (int i = 0; i < steps; ++i)
    {
        // Angles from pi to 2 pi trace the upper half from left to right. The extra 0.01 makes
        // neighbouring segments overlap, so no thin seam shows between them.
        const double a0 = kPi + kPi * i / steps, a1 = kPi + kPi * (i + 1) / steps + 0.01;
        const double u = double(i) / (steps - 1);
        // Two blends meet at amber in the middle: the first half goes from red to amber, the
        // second from amber to green.
        Set(cr, u < 0.5 ? Mix(kRed, kAmber, u * 2) : Mix(kAmber, kGreen, (u - 0.5) * 2), 0.85);
        cairo_arc(cr, cx, cy, radius, a0, a1);
        cairo_stroke(cr);
    }
    // Ticks every quarter.
    cairo_set_line_width(cr, 1.2);
    Set(cr, kDim);
    for (int i = 0; i <= 8; ++i)
    {
        const double a = kPi + kPi * i / 8;
        // Even ticks are longer, starting 14 pixels inside the arc's radius instead of 10. They
        // fall on -1, -0.5, 0, 0.5 and 1.
        const double inner = radius - (i % 2 == 0 ? 14 : 10);
        cairo_move_to(cr, cx + std::cos(a) * inner, cy + std::sin(a) * inner);
        cairo_line_to(cr, cx + std::cos(a) * (radius - 5), cy + std::sin(a) * (radius - 5));
        cairo_stroke(cr);
    }
    // A single frame rests in the middle. With 41 frames, frame 20 gives 0.5 and points straight
    // up, and each step is 0.05 on the scale from -1 to +1.
    const double t = frames > 1 ? double(frame) / (frames - 1) : 0.5;
    const double a = kPi + kPi * t;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.5);
    Set(cr, kText);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(a) * (radius + 2), cy + std::sin(a) * (radius + 2));
    cairo_stroke(cr);
    Set(cr, kRaisedLight);
    cairo_arc(cr, cx, cy, 5, 0, 2 * kPi);
    cairo_fill(cr);
}

// A track for a bar; `lit` fills it with the accent (the selected part of a meter or slider).
void DrawTrack(cairo_t* cr, double w, double h, bool lit, SColor accent, bool centreMark)
{
    // The longer side sets the direction, and a square counts as horizontal. Half the thickness as
    // radius makes the ends full half circles.
    const bool horizontal = w >= h;
    const double thickness = horizontal ? h : w;
    RoundedRectangle(cr, 0, 0, w, h, thickness / 2);
    if (lit)
    {
        // The gradient starts at the low end of the bar, left or bottom, so the accent is at full
        // strength at the right or the top.
        cairo_pattern_t* fill = horizontal ? cairo_pattern_create_linear(0, 0, w, 0) : cairo_pattern_create_linear(0, h, 0, 0);
        const SColor from = Mix(accent, kTrack, 0.45);
        cairo_pattern_add_color_stop_rgb(fill, 0, from.r, from.g, from.b);
        cairo_pattern_add_color_stop_rgb(fill, 1, accent.r, accent.g, accent.b);
        cairo_set_source(cr, fill);
        cairo_fill(cr);
        cairo_pattern_destroy(fill);
        // A lit bar ends here: it has no rim, and centreMark has no effect on it.
        return;
    }
    Set(cr, kTrack);
    cairo_fill_preserve(cr);
    Set(cr, kEdge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (centreMark)
    {
        Set(cr, kDim);
        // Rounding down to a whole pixel keeps the one-pixel mark sharp; a bar 180 wide gets it at
        // x = 90.
        if (horizontal)
            cairo_rectangle(cr, std::floor(w / 2), 1, 1, h - 2);
        else
            cairo_rectangle(cr, 1, std::floor(h / 2), w - 2, 1);
        cairo_fill(cr);
    }
}

void DrawThumb(cairo_t* cr, double w, double h, SColor colour, EState state)
{
    // The inset of half a pixel puts the one-pixel outline on pixel centres. On whole coordinates
    // it would be smeared over two pixels.
    RoundedRectangle(cr, 0.5, 0.5, w - 1, h - 1, std::min(w, h) / 3);
    Set(cr, Lit(colour, state));
    cairo_fill_preserve(cr);
    Set(cr, Hex(0x000000), 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // A grip line across the thumb.
    Set(cr, Hex(0xFFFFFF), 0.55);
    if (w >= h)
        cairo_rectangle(cr, 3, std::floor(h / 2), w - 6, 1);
    else
        cairo_rectangle(cr, std::floor(w / 2), 3, 1, h - 6);
    cairo_fill(cr);
}

// A button's body: a rounded, slightly raised box.
void DrawButtonBody(cairo_t* cr, double w, double h, EState state, SColor rim)
{
    RoundedRectangle(cr, 0.5, 0.5, w - 1, h - 1, 5);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, h);
    // A pushed button swaps the two shades, so the light seems to come from below and the face
    // looks pressed in. Lit then darkens both.
    const SColor top = Lit(state == EState::ePushed ? kRaised : kRaisedLight, state);
    const SColor bottom = Lit(state == EState::ePushed ? kRaisedLight : kRaised, state);
    cairo_pattern_add_color_stop_rgb(shade, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    Set(cr, rim);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The power sign of the bypass: frame 0 analysing (lit green), frame 1 bypassed (red).
void DrawBypass(cairo_t* cr, double w, double h, int frame, int, EState state)
{
    // The body is drawn first, since its fill would cover a sign drawn before it.
    DrawButtonBody(cr, w, h, state, kEdge);
    const SColor sign = Lit(frame == 0 ? kGreen : kRed, state);
    const double cx = w / 2, cy = h / 2 + 0.5, r = std::min(w, h) * 0.27;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2);
    Set(cr, sign);
    // The ring leaves 0.6 radians open on each side of the top, about 69 degrees in all, and the
    // upright stroke stands in that gap.
    cairo_arc(cr, cx, cy, r, -kPi / 2 + 0.6, 3 * kPi / 2 - 0.6);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy - r - 2);
    cairo_line_to(cr, cx, cy - 1);
    cairo_stroke(cr);
}

// A level arrow from one x to the other, its head at the second, added to the path.
void AddArrow(cairo_t* cr, double fromX, double toX, double y)
{
    // The head's two strokes start 3.5 pixels behind the tip, so the offset has to turn round with
    // the arrow's direction.
    const double back = toX > fromX ? -3.5 : 3.5;
    cairo_move_to(cr, fromX, y);
    cairo_line_to(cr, toX, y);
    cairo_move_to(cr, toX + back, y - 3);
    cairo_line_to(cr, toX, y);
    cairo_line_to(cr, toX + back, y + 3);
}

// Two arrows the other way round: the reverse switch of a transform (frame 1 on).
void DrawReverse(cairo_t* cr, double w, double h, int frame, int, EState state)
{
    DrawButtonBody(cr, w, h, state, frame == 1 ? kAmber : kEdge);
    Set(cr, Lit(frame == 1 ? kAmber : kDim, state));
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Both arrows span the middle half of the width and share one path, which a single stroke
    // draws.
    const double x0 = w * 0.25, x1 = w * 0.75;
    AddArrow(cr, x0, x1, h * 0.36);
    AddArrow(cr, x1, x0, h * 0.64);
    cairo_stroke(cr);
}

// A snowflake: the freeze of the histories (frame 1 frozen).
void DrawFreeze(cairo_t* cr, double w, double h, int frame, int, EState state)
{
    DrawButtonBody(cr, w, h, state, frame == 1 ? kAccent : kEdge);
    Set(cr, Lit(frame == 1 ? kAccent : kDim, state));
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The flake sits in the left part and the lamp in the right: at 40 by 22 their centres are at
    // x = 14 and x = 28.
    const double cx = h / 2 + 3, cy = h / 2, r = h * 0.3;
    for (int i = 0; i < 3; ++i)
    {
        const double a = kPi / 2 + i * kPi / 3;
        cairo_move_to(cr, cx - std::cos(a) * r, cy - std::sin(a) * r);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_stroke(cr);
    // The lamp on the right tells the state from afar.
    Set(cr, frame == 1 ? Lit(kAccent, state) : kTrack);
    cairo_arc(cr, w - h / 2 - 1, cy, 3, 0, 2 * kPi);
    cairo_fill(cr);
}

void DrawSwitch(cairo_t* cr, double w, double h, EState state)
{
    // The face holds no drawing of its own; pushed differs from the other states by its amber rim
    // as well as its shading.
    DrawButtonBody(cr, w, h, state, state == EState::ePushed ? kAmber : kEdge);
}

void DrawMenuButton(cairo_t* cr, double w, double h, EState state)
{
    DrawButtonBody(cr, w, h, state, state == EState::eHover ? kAccent : kEdge);
    // The chevron on the right.
    Set(cr, Lit(kText, state));
    cairo_set_line_width(cr, 1.5);
    // The chevron is placed from the right edge, so a change of width leaves it 10 pixels from
    // that edge.
    const double cx = w - 10, cy = h / 2;
    cairo_move_to(cr, cx - 4, cy - 2);
    cairo_line_to(cr, cx, cy + 2);
    cairo_line_to(cr, cx + 4, cy - 2);
    cairo_stroke(cr);
}

// The icons of the action buttons, drawn in a box of 26 pixels.
enum class EIcon
{
    eMenu,
    eUndo,
    eRedo,
    eLoad,
    eSave,
    eAbout,
    eManual,
    eWebsite,
    eMidi,
};

// Draws one icon around the box's centre. The strokes use fixed pixel offsets, so a larger box
// would give more space around the icon and not a larger icon.
void DrawIcon(cairo_t* cr, double w, double h, EIcon icon, EState state)
{
    // The normal and disabled states get no backdrop and stay transparent around the strokes. A
    // pushed icon keeps the text colour and shows a darker ground.
    if (state == EState::eHover || state == EState::ePushed)
    {
        RoundedRectangle(cr, 0.5, 0.5, w - 1, h - 1, 5);
        Set(cr, state == EState::ePushed ? kTrack : kRaised);
        cairo_fill(cr);
    }
    Set(cr, state == EState::eHover ? kAccent : (state == EState::eDisabled ? kDim : kText));
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double cx = w / 2, cy = h / 2;
    switch (icon)
    {
    case EIcon::eMenu:
        for (int i = -1; i <= 1; ++i)
        {
            cairo_move_to(cr, cx - 6, cy + i * 5);
            cairo_line_to(cr, cx + 6, cy + i * 5);
        }
        cairo_stroke(cr);
        break;
    case EIcon::eUndo:
    case EIcon::eRedo:
    {
        // Redo is the undo drawing mirrored: a horizontal scale of -1 around the centre turns left
        // into right.
        const double s = icon == EIcon::eUndo ? 1.0 : -1.0;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, s, 1);
        cairo_arc(cr, 1, 1, 6, -kPi / 2, kPi / 2);
        cairo_move_to(cr, 1, -5);
        cairo_line_to(cr, -6, -5);
        cairo_move_to(cr, -3, -8.5);
        cairo_line_to(cr, -6.5, -5);
        cairo_line_to(cr, -3, -1.5);
        // The transform is undone before the stroke. The path keeps its mirrored points, while the
        // pen is shaped by the transform in force when stroking.
        cairo_restore(cr);
        cairo_stroke(cr);
        break;
    }
    case EIcon::eLoad:
        cairo_move_to(cr, cx - 7, cy + 6);
        cairo_line_to(cr, cx - 7, cy - 6);
        cairo_line_to(cr, cx - 2, cy - 6);
        cairo_line_to(cr, cx, cy - 4);
        cairo_line_to(cr, cx + 7, cy - 4);
        cairo_line_to(cr, cx + 7, cy + 6);
        cairo_close_path(cr);
        cairo_stroke(cr);
        break;
    case EIcon::eSave:
        cairo_rectangle(cr, cx - 7, cy - 7, 14, 14);
        cairo_stroke(cr);
        // The filled bar at the top has to be its own fill: the outline above is stroked first,
        // which clears the path for it.
        cairo_rectangle(cr, cx - 4, cy - 7, 8, 5);
        cairo_fill(cr);
        cairo_rectangle(cr, cx - 4, cy + 1, 8, 6);
        cairo_stroke(cr);
        break;
    case EIcon::eAbout:
        cairo_arc(cr, cx, cy, 8, 0, 2 * kPi);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy - 4, 1.3, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_move_to(cr, cx, cy - 0.5);
        cairo_line_to(cr, cx, cy + 4.5);
        cairo_stroke(cr);
        break;
    case EIcon::eManual:
        cairo_move_to(cr, cx, cy - 5);
        cairo_curve_to(cr, cx - 3, cy - 7, cx - 6, cy - 7, cx - 8, cy - 6);
        cairo_line_to(cr, cx - 8, cy + 6);
        cairo_curve_to(cr, cx - 6, cy + 5, cx - 3, cy + 5, cx, cy + 7);
        cairo_curve_to(cr, cx + 3, cy + 5, cx + 6, cy + 5, cx + 8, cy + 6);
        cairo_line_to(cr, cx + 8, cy - 6);
        cairo_curve_to(cr, cx + 6, cy - 7, cx + 3, cy - 7, cx, cy - 5);
        cairo_line_to(cr, cx, cy + 7);
        cairo_stroke(cr);
        break;
    case EIcon::eWebsite:
        cairo_arc(cr, cx, cy, 8, 0, 2 * kPi);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // The scale squeezes a circle of radius 8 into an ellipse 3.6 wide on each side, the
        // globe's meridian. As the scale is restored before the stroke, the line keeps an even
        // thickness.
        cairo_scale(cr, 0.45, 1);
        cairo_arc(cr, 0, 0, 8, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_move_to(cr, cx - 8, cy);
        cairo_line_to(cr, cx + 8, cy);
        cairo_stroke(cr);
        break;
    case EIcon::eMidi:
        cairo_arc(cr, cx, cy, 8, 0, 2 * kPi);
        cairo_stroke(cr);
        for (int i = 0; i < 5; ++i)
        {
            // Five dots at steps of 45 degrees run over the upper half from left to right, and the
            // added 1.5 lowers the group within the ring.
            const double a = kPi + kPi * i / 4;
            cairo_arc(cr, cx + std::cos(a) * 4.5, cy + std::sin(a) * 4.5 + 1.5, 1.1, 0, 2 * kPi);
            cairo_fill(cr);
        }
        break;
    }
}

// The joystick's field: a dark square with a cross and rings.
void DrawPad(cairo_t* cr, double w, double h, bool dots)
{
    // Paints the whole clipped area, so the opaque picture has no pixel left at the surface's
    // initial black.
    Set(cr, kTrack);
    cairo_paint(cr);
    cairo_set_line_width(cr, 1);
    if (dots)
    {
        Set(cr, kEdge);
        for (double y = 6; y < h; y += 10)
            for (double x = 6; x < w; x += 10)
            {
                cairo_rectangle(cr, x, y, 1.5, 1.5);
                cairo_fill(cr);
            }
    }
    else
    {
        Set(cr, kEdge);
        for (int i = 1; i <= 3; ++i)
        {
            // Dividing by 3.2 and not 3 keeps the outer ring off the border: in the 160 by 150 pad
            // the radii are about 23.4, 46.9 and 70.3, where the edge is at 75.
            cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 * i / 3.2, 0, 2 * kPi);
            cairo_stroke(cr);
        }
        // The half pixel keeps the cross sharp when the size is even, as the line then covers one
        // column and one row.
        cairo_move_to(cr, w / 2 + 0.5, 0);
        cairo_line_to(cr, w / 2 + 0.5, h);
        cairo_move_to(cr, 0, h / 2 + 0.5);
        cairo_line_to(cr, w, h / 2 + 0.5);
        cairo_stroke(cr);
    }
    Set(cr, kEdge);
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    cairo_stroke(cr);
}

void DrawJoystickThumb(cairo_t* cr, double w, double h, EState state)
{
    const double r = std::min(w, h) / 2 - 1;
    // The inner circle lies 2 pixels up and to the left of the centre, which makes the ball look
    // lit from that side.
    cairo_pattern_t* shade = cairo_pattern_create_radial(w / 2 - 2, h / 2 - 2, 1, w / 2, h / 2, r);
    const SColor inner = Lit(Mix(kAmber, Hex(0xFFFFFF), 0.3), state), outer = Lit(kAmber, state);
    cairo_pattern_add_color_stop_rgb(shade, 0, inner.r, inner.g, inner.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, outer.r, outer.g, outer.b);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * kPi);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    Set(cr, Hex(0x000000), 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The product's mark: two overlapping rings, left and right.
void DrawLogo(cairo_t* cr, double w, double h)
{
    cairo_set_line_width(cr, 2.2);
    Set(cr, kAccent);
    // At 40 by 26 the centres are 9.6 pixels apart and the radii 7.8, so the rings overlap. The
    // second is drawn over the first.
    cairo_arc(cr, w * 0.38, h / 2, h * 0.3, 0, 2 * kPi);
    cairo_stroke(cr);
    Set(cr, kAmber);
    cairo_arc(cr, w * 0.62, h / 2, h * 0.3, 0, 2 * kPi);
    cairo_stroke(cr);
}

// A small square of colour, the legend of a curve.
void DrawSwatch(cairo_t* cr, double w, double h, SColor colour)
{
    RoundedRectangle(cr, 0.5, 0.5, w - 1, h - 1, 2);
    Set(cr, colour);
    cairo_fill(cr);
}

// ---- The table of pictures ----

void AddStates(std::vector<SPicture>& pictures, const std::string& base, int width, int height, int frames,
               EStorage storage, const std::function<void(cairo_t*, double, double, int, int, EState)>& draw,
               std::initializer_list<std::pair<const char*, EState>> states)
{
    // Adds one picture per state, named base, suffix and ".png"; the normal state's suffix is
    // empty. The lambda copies the drawing function and the state, since the table is used after
    // this call has returned.
    for (const auto& [suffix, state] : states)
        pictures.push_back({base + suffix + ".png", width, height, frames, storage,
                            [draw, state = state](cairo_t* cr, double w, double h, int f, int n) {
                                draw(cr, w, h, f, n, state);
                            }});
}

// A frame of nine pieces cut from one square box: corners of `corner` pixels, edges and centre
// `middle` pixels long, so that few tiles fill a large frame. The whole box is written as `base`.png.
void AddNinePieces(std::vector<SPicture>& pictures, const std::string& base, int corner, int middle,
                   EStorage storage, const std::function<void(cairo_t*, double size)>& drawBox)
{
    // The pieces' lengths add up to this size. The panel, with corners of 8 and a middle of 64, is
    // a box of 80 cut at 0, 8 and 72.
    const int size = 2 * corner + middle;
    pictures.push_back({base + ".png", size, size, 1, storage,
                        [drawBox, size](cairo_t* cr, double, double, int, int) { drawBox(cr, size); }});
    const char* const suffixes[3][3] = {{"_top_left", "_top", "_top_right"},
                                        {"_left", "_center", "_right"},
                                        {"_bottom_left", "_bottom", "_bottom_right"}};
    const int offsets[3] = {0, corner, corner + middle};
    const int lengths[3] = {corner, middle, corner};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            pictures.push_back({base + suffixes[row][column] + ".png", lengths[column], lengths[row], 1, storage,
                                [drawBox, size, x = offsets[column], y = offsets[row]](cairo_t* cr, double, double,
                                                                                       int, int) {
                                    // Shifts the whole box so that the wanted piece lies at the
                                    // origin. The box is drawn in full each time, and the clip set
                                    // by DrawAndWrite cuts off the rest.
                                    cairo_translate(cr, -x, -y);
                                    drawBox(cr, size);
                                }});
}

// The single list that both writing and SkinImageNames go by. It is built anew on each call, so
// callers may keep or drop it freely, and adding an entry here is enough to have a picture written
// and listed.
std::vector<SPicture> Pictures()
{
    std::vector<SPicture> p;
    // The suffixes are part of the file names that a skin refers to, so changing one renames the
    // pictures of each widget that has that state.
    constexpr auto kNormal = std::make_pair("", EState::eNormal);
    constexpr auto kHover = std::make_pair("_hover", EState::eHover);
    constexpr auto kPushed = std::make_pair("_pushed", EState::ePushed);
    constexpr auto kDisabled = std::make_pair("_disabled", EState::eDisabled);

    p.push_back({"background.png", 96, 96, 1, EStorage::eOpaque, DrawBackground});
    // The frame of the panels, with its alpha at the rounded corners.
    AddNinePieces(p, "panel", 8, 64, EStorage::eAlpha, [](cairo_t* cr, double size) {
        RoundedRectangle(cr, 0.5, 0.5, size - 1, size - 1, 6);
        Set(cr, kPanel);
        cairo_fill_preserve(cr);
        Set(cr, kEdge);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
    // The field of the graphs, opaque.
    AddNinePieces(p, "plot", 4, 64, EStorage::eOpaque, [](cairo_t* cr, double size) {
        Set(cr, kTrack);
        cairo_paint(cr);
        Set(cr, kEdge);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, 0.5, 0.5, size - 1, size - 1);
        cairo_stroke(cr);
    });

    // Knobs: the large one 32-bit, the small one of the transforms 24-bit with a mask.
    AddStates(p, "knob", 44, 44, 64, EStorage::eAlpha,
              [](cairo_t* cr, double w, double h, int f, int n, EState s) { DrawKnob(cr, w, h, f, n, kAccent, s); },
              {kNormal, kHover, kDisabled});
    // Masked storage writes two files per state: knob_small.png with the colours and
    // knob_small_mask.png with the opacity.
    AddStates(p, "knob_small", 32, 32, 48, EStorage::eMasked,
              [](cairo_t* cr, double w, double h, int f, int n, EState s) { DrawKnob(cr, w, h, f, n, kAmber, s); },
              {kNormal, kHover});
    p.push_back({"needle.png", 150, 82, 41, EStorage::eAlpha, DrawNeedle});

    // Bars: the gain slider (vertical, 32-bit), the position meters (horizontal, 24-bit) and their thumbs.
    p.push_back({"slider.png", 8, 120, 1, EStorage::eAlpha,
                 [](cairo_t* cr, double w, double h, int, int) { DrawTrack(cr, w, h, false, kAccent, true); }});
    p.push_back({"slider_selected.png", 8, 120, 1, EStorage::eAlpha,
                 [](cairo_t* cr, double w, double h, int, int) { DrawTrack(cr, w, h, true, kAccent, false); }});
    AddStates(p, "slider_thumb", 26, 12, 1, EStorage::eMasked,
              [](cairo_t* cr, double w, double h, int, int, EState s) { DrawThumb(cr, w, h, kRaisedLight, s); },
              {kNormal, kHover});
    p.push_back({"meter.png", 180, 8, 1, EStorage::eOpaque,
                 [](cairo_t* cr, double w, double h, int, int) {
                     // The picture has no alpha, so the panel's colour is painted first; otherwise
                     // the corners outside the rounded ends would stay black.
                     Set(cr, kPanel);
                     cairo_paint(cr);
                     DrawTrack(cr, w, h, false, kAccent, true);
                 }});
    p.push_back({"meter_thumb.png", 6, 14, 1, EStorage::eAlpha,
                 [](cairo_t* cr, double w, double h, int, int) { DrawThumb(cr, w, h, kAccent, EState::eNormal); }});
    p.push_back({"meter_thumb_amber.png", 6, 14, 1, EStorage::eAlpha,
                 [](cairo_t* cr, double w, double h, int, int) { DrawThumb(cr, w, h, kAmber, EState::eNormal); }});

    // Buttons.
    AddStates(p, "bypass", 30, 24, 2, EStorage::eAlpha, DrawBypass, {kNormal, kHover, kPushed});
    AddStates(p, "reverse", 34, 20, 2, EStorage::eAlpha, DrawReverse, {kNormal, kHover});
    AddStates(p, "freeze", 40, 22, 2, EStorage::eAlpha, DrawFreeze, {kNormal, kHover});
    AddStates(p, "switch", 92, 22, 1, EStorage::eMasked,
              [](cairo_t* cr, double w, double h, int, int, EState s) { DrawSwitch(cr, w, h, s); },
              {kNormal, kHover, kPushed});
    AddStates(p, "menu", 100, 22, 1, EStorage::eAlpha,
              [](cairo_t* cr, double w, double h, int, int, EState s) { DrawMenuButton(cr, w, h, s); },
              {kNormal, kHover, kPushed});
    // Each icon yields five files: four states and a mouse mask shared by them.
    const std::pair<const char*, EIcon> icons[] = {
        {"icon_menu", EIcon::eMenu},   {"icon_undo", EIcon::eUndo},       {"icon_redo", EIcon::eRedo},
        {"icon_load", EIcon::eLoad},   {"icon_save", EIcon::eSave},       {"icon_about", EIcon::eAbout},
        {"icon_manual", EIcon::eManual}, {"icon_website", EIcon::eWebsite}, {"icon_midi", EIcon::eMidi},
    };
    for (const auto& [name, icon] : icons)
    {
        AddStates(p, name, 26, 26, 1, EStorage::eAlpha,
                  [icon = icon](cairo_t* cr, double w, double h, int, int, EState s) { DrawIcon(cr, w, h, icon, s); },
                  {kNormal, kHover, kPushed, kDisabled});
        // An icon is thin strokes on a clear ground, and a clear pixel lets the mouse through: the whole
        // box of the button takes the pointer, in every state.
        p.push_back({std::string(name) + "_mouse_mask.png", 26, 26, 1, EStorage::eOpaque,
                     [](cairo_t* cr, double, double, int, int) {
                         cairo_set_source_rgb(cr, 1, 1, 1);
                         cairo_paint(cr);
                     }});
    }

    // Pads.
    p.push_back({"pad.png", 160, 150, 1, EStorage::eOpaque,
                 [](cairo_t* cr, double w, double h, int, int) { DrawPad(cr, w, h, false); }});
    p.push_back({"scratch.png", 120, 120, 1, EStorage::eOpaque,
                 [](cairo_t* cr, double w, double h, int, int) { DrawPad(cr, w, h, true); }});
    AddStates(p, "joystick_thumb", 18, 18, 1, EStorage::eAlpha,
              [](cairo_t* cr, double w, double h, int, int, EState s) { DrawJoystickThumb(cr, w, h, s); },
              {kNormal, kHover, kPushed});

    // The mark and the legend's swatches.
    p.push_back({"logo.png", 40, 26, 1, EStorage::eAlpha,
                 [](cairo_t* cr, double w, double h, int, int) { DrawLogo(cr, w, h); }});
    const std::pair<const char*, SColor> swatches[] = {
        {"swatch_instant", Hex(0x3FB6E8)}, {"swatch_max", Hex(0xE5534B)},
        {"swatch_average", Hex(0xF2A541)}, {"swatch_zones", Hex(0x2A6B47)},
    };
    for (const auto& [name, colour] : swatches)
        p.push_back({std::string(name) + ".png", 10, 10, 1, EStorage::eMasked,
                     [colour = colour](cairo_t* cr, double w, double h, int, int) { DrawSwatch(cr, w, h, colour); }});
    return p;
}

// ---- Writing ----

bool IsPlainName(const std::string& name)
{
    // A name must stay inside the folder it is joined to, so separators and the two dot names are
    // refused. An embedded null is refused too, because it would cut the path short when passed as
    // a C string.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Lives on WritePng's stack for one picture. The descriptor is closed there, not by the sink.
struct SPngSink
{
    int fd;
    bool failed;
};

// Cairo hands over the PNG in chunks. A write may take less than it was given, so the loop goes on
// from where it stopped; an interrupted call is repeated, and another error ends the picture
// through the returned status.
cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length)
{
    auto* sink = static_cast<SPngSink*>(closure);
    while (length > 0 && !sink->failed)
    {
        const ssize_t written = ::write(sink->fd, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            sink->failed = true;
            break;
        }
        data += written;
        length -= static_cast<unsigned int>(written);
    }
    return sink->failed ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

// Writes the surface as `name` in `folder`: into a new file of its own, then renamed over the name.
bool WritePng(cairo_surface_t* surface, const std::string& folder, const std::string& name, std::string& error)
{
    if (!IsPlainName(name))
    {
        error = "refused to write \"" + name + "\": not a plain file name";
        return false;
    }
    const std::string target = folder + "/" + name;
    // The temporary file is in the same folder, because a rename replaces its target in one step
    // only within a file system. A reader then sees either the old picture or the complete new
    // one.
    const std::string partial = folder + "/." + name + ".partial";
    ::unlink(partial.c_str());
    // O_EXCL demands that this call creates the file, so a leftover of an earlier run has to be
    // removed first. O_NOFOLLOW keeps a link from being opened in its place.
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        error = "cannot write " + partial + ": " + std::strerror(errno);
        return false;
    }
    SPngSink sink{fd, false};
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, WriteToSink, &sink);
    // Closed before the rename, and the result counts, as a late write error may first show up
    // here.
    const bool closed = ::close(fd) == 0;
    // The order matters: the rename is the last test and runs only when the picture is complete,
    // so a failure leaves the old file in place.
    if (status != CAIRO_STATUS_SUCCESS || sink.failed || !closed || std::rename(partial.c_str(), target.c_str()) != 0)
    {
        error = "cannot write " + target;
        ::unlink(partial.c_str());
        return false;
    }
    return true;
}

// A 24-bit copy of an ARGB picture: its colours taken out of the alpha, or its alpha as grey levels.
cairo_surface_t* OpaqueCopy(cairo_surface_t* source, bool alphaAsGrey)
{
    const int width = cairo_image_surface_get_width(source), height = cairo_image_surface_get_height(source);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // Cairo may hold back drawing, so it is flushed before the pixels are read directly.
    cairo_surface_flush(source);
    const unsigned char* in = cairo_image_surface_get_data(source);
    unsigned char* out = cairo_image_surface_get_data(copy);
    // Rows are stepped by stride, which cairo may make larger than width times 4, and which may
    // differ between two surfaces.
    const int inStride = cairo_image_surface_get_stride(source), outStride = cairo_image_surface_get_stride(copy);
    for (int y = 0; y < height; ++y)
    {
        const auto* from = reinterpret_cast<const std::uint32_t*>(in + std::ptrdiff_t(y) * inStride);
        auto* to = reinterpret_cast<std::uint32_t*>(out + std::ptrdiff_t(y) * outStride);
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t pixel = from[x];
            const std::uint32_t alpha = pixel >> 24;
            if (alphaAsGrey)
            {
                // The mask takes the opacity for all three channels: an alpha of 128 becomes the
                // grey 0x808080.
                to[x] = 0xFF000000u | (alpha << 16) | (alpha << 8) | alpha;
                continue;
            }
            std::uint32_t rgb = 0;
            for (int shift = 0; shift < 24; shift += 8)
            {
                const std::uint32_t c = (pixel >> shift) & 0xFF;
                // Cairo stores colours already multiplied by alpha, so they are divided back, with
                // rounding: a stored 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. A clear
                // pixel has no colour left to recover and becomes black, which also avoids a
                // division by zero.
                rgb |= (alpha == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + alpha / 2) / alpha)) << shift;
            }
            to[x] = 0xFF000000u | rgb;
        }
    }
    // Tells cairo that the pixels were changed behind its back, so that it does not use stale data
    // when the copy is written.
    cairo_surface_mark_dirty(copy);
    return copy;
}

// Draws one table entry and stores it in the form that the entry asks for. The caller must have
// checked the folder.
bool DrawAndWrite(const SPicture& picture, const std::string& folder, std::string& error)
{
    const bool opaque = picture.storage == EStorage::eOpaque;
    cairo_surface_t* surface = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                                          picture.width, picture.height * picture.frames);
    cairo_t* cr = cairo_create(surface);
    for (int frame = 0; frame < picture.frames; ++frame)
    {
        cairo_save(cr);
        // The clip holds each frame to its own band, so a stroke that runs over the edge, or a
        // cairo_paint, cannot touch the neighbouring frames.
        cairo_rectangle(cr, 0, double(frame) * picture.height, picture.width, picture.height);
        cairo_clip(cr);
        // Moves the origin to the band's top, which lets the drawing functions work as if each
        // frame were a picture alone. Frame 2 of a 44-pixel knob starts at y = 88.
        cairo_translate(cr, 0, double(frame) * picture.height);
        picture.draw(cr, picture.width, picture.height, frame, picture.frames);
        // Drops the clip and the shift together with the colours, line widths and caps that the
        // drawing set, so each frame starts from the same state.
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (!written)
        error = "cannot draw " + picture.name;
    else if (picture.storage == EStorage::eMasked)
    {
        const std::string stem = picture.name.substr(0, picture.name.size() - 4);
        cairo_surface_t* colour = OpaqueCopy(surface, false);
        cairo_surface_t* mask = OpaqueCopy(surface, true);
        // The mask is written after its picture has succeeded. Both copies are released whatever
        // the outcome.
        written = WritePng(colour, folder, picture.name, error) && WritePng(mask, folder, stem + "_mask.png", error);
        cairo_surface_destroy(colour);
        cairo_surface_destroy(mask);
    }
    else
        written = WritePng(surface, folder, picture.name, error);
    cairo_surface_destroy(surface);
    return written;
}

std::string ReadWhole(const std::string& path, bool& ok)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened leaves the stream neither good nor at its end, so ok becomes
    // false.
    ok = in.good() || in.eof();
    return text.str();
}

// The attributes of every element of an XML text, name and value in the order of the text; comments,
// declarations and element names are skipped. Values are taken as written (the skin's image names hold
// no entities).
std::vector<std::pair<std::string, std::string>> ReadAttributes(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> attributes;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos)
    {
        if (text.compare(at, 4, "<!--") == 0)
        {
            // An unclosed comment takes in the rest of the text, which ends the outer loop.
            const std::size_t end = text.find("-->", at + 4);
            at = end == std::string::npos ? text.size() : end + 3;
            continue;
        }
        // The tag ends at the first ">" outside a quoted value.
        std::size_t end = at + 1;
        // Remembers which quote opened the value, so the other kind may appear inside it. In <a
        // b="x>y"> the first ">" is passed over and the tag ends at the second.
        for (char quote = 0; end < text.size() && (quote != 0 || text[end] != '>'); ++end)
            if (quote == 0 && (text[end] == '"' || text[end] == '\''))
                quote = text[end];
            else if (text[end] == quote)
                quote = 0;
        const std::string tag = text.substr(at + 1, end - at - 1);
        at = end < text.size() ? end + 1 : text.size();
        const auto isNameCharacter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; };
        std::size_t i = 0;
        // Skips the element's name, which would otherwise be taken for the first attribute.
        while (i < tag.size() && !std::isspace(static_cast<unsigned char>(tag[i])))
            ++i; // the element's name
        while (i < tag.size())
        {
            while (i < tag.size() && !isNameCharacter(tag[i]))
                ++i;
            const std::size_t nameStart = i;
            while (i < tag.size() && isNameCharacter(tag[i]))
                ++i;
            const std::string name = tag.substr(nameStart, i - nameStart);
            while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i])))
                ++i;
            // A word without "=" is no attribute. The scan goes on behind it, and at the tag's end
            // the loop stops by its own test.
            if (name.empty() || i >= tag.size() || tag[i] != '=')
                continue;
            ++i;
            while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i])))
                ++i;
            if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\''))
                continue;
            const char quote = tag[i++];
            const std::size_t close = tag.find(quote, i);
            // With no closing quote the rest of this tag cannot be split, so it is given up;
            // attributes already found are kept.
            if (close == std::string::npos)
                break;
            attributes.emplace_back(name, tag.substr(i, close - i));
            i = close + 1;
        }
    }
    return attributes;
}

bool IsImageAttribute(const std::string& name)
{
    // Has to come first, as this name would pass the "image_" test below though it names no file.
    if (name == "image_orientation")
        return false;
    return name == "image" || name.rfind("image_", 0) == 0 || name.find("_image") != std::string::npos;
}
} // namespace

std::vector<std::string> SkinImageNames()
{
    std::vector<std::string> names;
    for (const SPicture& picture : Pictures())
    {
        names.push_back(picture.name);
        // Must make the mask's name just as DrawAndWrite does, or the list would name a file that
        // is not written.
        if (picture.storage == EStorage::eMasked)
            names.push_back(picture.name.substr(0, picture.name.size() - 4) + "_mask.png");
    }
    return names;
}

bool IsSkinsFolder(const std::string& folder, std::string& error)
{
    std::string trimmed = folder;
    // Trailing slashes would leave the last component empty, and would make lstat follow a link.
    // One character is kept, so "/" stays "/".
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    const std::string last = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    // The parent is a bundle's data folder, "<module> data": never the sources' Resources/.
    const std::string parent = slash == std::string::npos ? std::string() : trimmed.substr(0, slash);
    const std::size_t parentSlash = parent.rfind('/');
    const std::string parentName = parentSlash == std::string::npos ? parent : parent.substr(parentSlash + 1);
    const std::string kDataSuffix = " data";
    // The strict comparison asks for at least one character before the suffix. For "out/X
    // data/Skins/" the last component is "Skins" and its parent "X data", which passes.
    const bool inDataFolder = parentName.size() > kDataSuffix.size() &&
                              parentName.compare(parentName.size() - kDataSuffix.size(), kDataSuffix.size(),
                                                 kDataSuffix) == 0;
    if (last != "Skins" || !inDataFolder)
    {
        error = "refused to write into " + folder + ": the pictures go only into the Skins folder of a data folder";
        return false;
    }
    struct stat status{};
    // lstat looks at the entry itself, so a link to a folder is refused as well.
    if (::lstat(trimmed.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
    {
        error = "refused to write into " + folder + ": no such folder (or a link)";
        return false;
    }
    return true;
}

bool WriteSkinImages(const std::string& skinsFolder, std::string& error)
{
    // The folder is checked before the first picture is drawn, so a refused path has nothing
    // written to it.
    if (!IsSkinsFolder(skinsFolder, error))
        return false;
    // Stops at the first failure; the pictures written before it remain in the folder.
    for (const SPicture& picture : Pictures())
        if (!DrawAndWrite(picture, skinsFolder, error))
            return false;
    return true;
}

std::vector<std::string> ImageAttributeValues(const std::string& skinText)
{
    const std::vector<std::pair<std::string, std::string>> attributes = ReadAttributes(skinText);
    std::vector<std::string> values;
    const auto add = [&values](const std::string& value) {
        // Keeps the order of first appearance and drops repeats, so one missing image is reported
        // once however often the skin uses it.
        if (std::find(values.begin(), values.end(), value) == values.end())
            values.push_back(value);
    };
    // A name made in a template from one of its parameters ("$icon$.png") stands for the name made
    // from each value that a call gives that parameter (icon="icon_undo").
    for (const auto& [name, value] : attributes)
    {
        if (!IsImageAttribute(name))
            continue;
        const std::size_t open = value.find('$');
        // Without a first "$" there is nothing to search from, and close stays npos, so the value
        // is taken as it stands.
        const std::size_t close = open == std::string::npos ? open : value.find('$', open + 1);
        if (close == std::string::npos)
        {
            add(value);
            continue;
        }
        const std::string parameter = value.substr(open + 1, close - open - 1);
        bool called = false;
        // Searches the attributes of the whole text, whichever element they belong to.
        // "$icon$_hover.png" has its signs at 0 and 5, so icon="icon_undo" gives
        // "icon_undo_hover.png". A value that is itself a parameter is passed over.
        for (const auto& [callName, callValue] : attributes)
            if (callName == parameter && !callValue.empty() && callValue.find('$') == std::string::npos)
            {
                add(value.substr(0, open) + callValue + value.substr(close + 1));
                called = true;
            }
        // Kept with its "$" signs, by which CheckSkinImages recognises and reports it.
        if (!called)
            add(value);
    }
    return values;
}

// Gathers the problems of the whole skin into one message, so they can be mended together. An
// unreadable or empty file counts as a failure, because it would otherwise pass for having no
// missing images.
bool CheckSkinImages(const std::string& skinFile, std::string& error)
{
    bool ok = false;
    const std::string text = ReadWhole(skinFile, ok);
    if (!ok || text.empty())
    {
        error = "cannot read the skin " + skinFile;
        return false;
    }
    const std::size_t slash = skinFile.rfind('/');
    // Image names are relative to the skin's own folder; a bare file name means the current one.
    const std::string folder = slash == std::string::npos ? "." : skinFile.substr(0, slash);
    std::string problems;
    for (const std::string& value : ImageAttributeValues(text))
    {
        // The tests run from the name to the disk: a name that is unresolved or points elsewhere
        // is reported as such and not looked up. A link is no regular file to lstat, so it counts
        // as missing.
        struct stat status{};
        if (value.find('$') != std::string::npos)
            problems += "\n  " + value + ": a name made from a parameter that no call gives";
        else if (value.empty() || value.front() == '/' || value.find("..") != std::string::npos)
            problems += "\n  " + value + ": not a file beside the skin";
        else if (::lstat((folder + "/" + value).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            problems += "\n  " + value + ": missing";
    }
    if (problems.empty())
        return true;
    error = "the skin " + skinFile + " names images that are not there:" + problems;
    return false;
}
} // namespace BundleTools

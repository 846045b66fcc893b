/*
 * Samples a curve through its viewer and draws it as a line or as bars. Draw has Sample fill
 * m_drawn with the frame and the y positions, then turns these into pixels with templates
 * instantiated for whole or fractional points. When the curve changes, OnCurveChanged samples
 * again, compares with m_drawn bit for bit and skips the redraw if nothing differs. Sampling and
 * drawing walk the x axis with the same steps, so a value's place in the list is all that ties it
 * to its place on the axis.
 */
#include "Orvak/DataModel/GUIWidgets/CCurveGraphics.h"

#include "Orvak/DataModel/Controls/ICurveViewer.h"
#include "Orvak/DataModel/GUIWidgets/DrawingLimits.h"
#include "Orvak/DataModel/GUIWidgets/StoreChange.h"
#include "Orvak/Graphics/IDrawSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace Orvak::DataModel::GUIWidgets
{
namespace
{
using Core::C2DFloatPoint;
using Core::C2DPoint;

// The drawer's frame: its size and which way the curve's x axis runs.
struct SCurveFrame
{
    int width;
    int height;
    bool vertical;

    [[nodiscard]] int Length() const { return vertical ? height : width; }
    // The normalised x position of a coordinate along the curve's x axis.
    [[nodiscard]] float Position(float along) const
    {
        // Dividing by the last pixel's index puts the two edges at exactly 0 and 1: in a length of
        // 101, pixel 50 is at 0.5. A length of one pixel would divide by zero, so it stays at 0.
        const int last = Length() - 1;
        return last > 0 ? along / static_cast<float>(last) : 0.0f;
    }
    // Where a sample falls: `along` the curve's x axis, at the y position `value`.
    [[nodiscard]] C2DFloatPoint FloatPoint(float along, float value) const
    {
        if (vertical)
            return {NearDrawer(value * static_cast<float>(width - 1), width), along};
        // Rows count downwards, so the value is flipped: at height 101, value 1 falls on row 0,
        // 0.25 on row 75 and 0 on row 100.
        return {along, NearDrawer(static_cast<float>(height) - value * static_cast<float>(height - 1) - 1.0f, height)};
    }
    [[nodiscard]] C2DPoint IntPoint(float along, float value) const
    {
        const int a = NearestPixel(along, Length());
        if (vertical)
            return {NearestPixel(value * static_cast<float>(width - 1), width), a};
        return {a, (height - 1) - NearestPixel(value * static_cast<float>(height - 1), height)};
    }
    // Lets the drawing templates pick whole or fractional coordinates at compile time through
    // their point type.
    template <class Point>
    [[nodiscard]] Point At(float along, float value) const
    {
        if constexpr (std::is_same_v<Point, C2DPoint>)
            return IntPoint(along, value);
        else
            return FloatPoint(along, value);
    }
};

bool SamePoint(const C2DPoint& a, const C2DPoint& b)
{
    return a == b;
}

bool SamePoint(const C2DFloatPoint& a, const C2DFloatPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// The run of points [first, end) as a line; a lone point as a dot, so that a sample between two
// gaps still shows.
template <class Point>
void DrawCurveRun(Graphics::IDrawSurface& surface, const std::vector<Point>& points, size_t first, size_t end)
{
    // An empty run, as between two gaps in a row, draws nothing.
    if (end - first >= 2)
        surface.DrawPolyline(points.data() + first, static_cast<int>(end - first));
    else if (end - first == 1)
        surface.DrawPoint(points[first]);
}

// Hands `take` the y positions of a line's samples, then that of the far edge when the samples stop
// short of it after one with a position, until `take` answers false.
template <class Take>
void SampleLine(const Controls::ICurveViewer& viewer, const SCurveFrame& frame, int count, float step, Take&& take)
{
    float s = 0.0f;
    bool lastValid = false;
    for (int k = 0; k < count; ++k, s += step)
    {
        const float value = viewer.GetYPosition(frame.Position(s), false);
        lastValid = std::isfinite(value);
        if (!take(value))
            return;
    }
    // After the loop s lies one step past the last sample. With length 100 and step 2, 50 samples
    // end at 98, short of pixel 99, so position 1 is read as well; with step 1 they end at 99 and
    // nothing is added.
    const float last = static_cast<float>(frame.Length() - 1);
    if (s - step < last && lastValid)
        take(viewer.GetYPosition(1.0f, false));
}

template <class Point>
void DrawCurveLine(Graphics::IDrawSurface& surface, const SCurveFrame& frame, int count, float step,
                   const std::vector<float>& values)
{
    // Holds the regular samples only; values may have one more, the far edge's, which is drawn at
    // the end.
    std::vector<Point> points(static_cast<size_t>(count));
    // Samples 0 to 4, a gap at 5 and samples 6 to 9 give the runs [0, 5) and [6, 10). The point at
    // a gap is never set, and no run includes it.
    size_t runStart = 0;
    float s = 0.0f;
    for (size_t k = 0; k < points.size(); ++k, s += step)
    {
        const float value = values[k];
        if (std::isfinite(value))
        {
            points[k] = frame.At<Point>(s, value);
            continue;
        }
        DrawCurveRun(surface, points, runStart, k);
        runStart = k + 1;
    }
    DrawCurveRun(surface, points, runStart, points.size());

    // Samples that stop short of the far edge are closed there.
    if (values.size() > points.size() && std::isfinite(values.back()))
        surface.DrawLine(points.back(), frame.At<Point>(static_cast<float>(frame.Length() - 1), values.back()));
}

// Calls `bar` with each bar's position along the x axis, in order: whole pixels unless `fractions`.
template <class Bar>
void ForEachBar(const SCurveFrame& frame, float step, bool fractions, Bar&& bar)
{
    const float length = static_cast<float>(frame.Length());
    for (float s = 0.0f; s < length;)
    {
        // Only the reported position is rounded, not s itself, so errors do not add up: step 2.5
        // over 10 pixels gives 0, 2.5, 5 and 7.5, reported as pixels 0, 3, 5 and 8.
        bar(fractions ? s : std::floor(s + 0.5f));
        const float next = s + step;
        // A step too small to change s in float arithmetic would loop forever, so the walk ends
        // there. The negated test also ends it on NaN.
        if (!(next > s))
            break;
        s = next;
    }
}

template <class Take>
void SampleBars(const Controls::ICurveViewer& viewer, const SCurveFrame& frame, float step, bool fractions,
                Take&& take)
{
    // ForEachBar cannot be stopped, so this flag keeps `take` from being called again after it
    // answers false. DiffersFromDrawn relies on that: a later equal sample would overwrite the
    // difference it found.
    bool more = true;
    ForEachBar(frame, step, fractions, [&](float along) {
        if (more)
            more = take(viewer.GetYPosition(frame.Position(along), false));
    });
}

template <class Point>
void DrawCurveBars(Graphics::IDrawSurface& surface, const SCurveFrame& frame, float step, float origin,
                   const std::vector<float>& values)
{
    constexpr bool kPixels = std::is_same_v<Point, C2DPoint>;
    size_t k = 0;
    // This walk must use the same step and rounding as SampleBars, or values[k] would belong to
    // another bar. Draw picks Point by the same antiAlias flag that SampleValues passes on.
    ForEachBar(frame, step, !kPixels, [&](float along) {
        const float value = k < values.size() ? values[k] : std::numeric_limits<float>::quiet_NaN();
        // Counted before the gap test, so that a bar without a position still uses up its value.
        ++k;
        if (!std::isfinite(value))
            return;
        const Point from = frame.At<Point>(along, origin);
        const Point to = frame.At<Point>(along, value);
        // A bar whose value falls on the origin still shows, as a dot.
        if (SamePoint(from, to))
            surface.DrawPoint(to);
        else
            surface.DrawLine(from, to);
    });
}

// Compares bits because NaN can mark a gap and is unequal to itself: with ==, a curve with a gap
// would differ from its own last drawing every time. 0 and -0 count as different, which costs no
// more than a redraw.
bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

CCurveGraphics::CCurveGraphics(Controls::ICurveViewer& viewer) : m_viewer(viewer)
{
    // Zoom and size both decide the extra pixels, so they share a listener; the curve's own
    // changes go to the redraw check.
    m_viewer.GetZoomChangedEventProvider().AddListener(m_extraPixelsListener);
    GetSizeChangedEventProvider().AddListener(m_extraPixelsListener);
    m_viewer.GetChangedEventProvider().AddListener(m_curveListener);
}

CCurveGraphics::~CCurveGraphics()
{
    // The viewer outlives the drawer and must not keep listeners that are destroyed with it.
    m_viewer.GetChangedEventProvider().RemoveListener(m_curveListener);
    GetSizeChangedEventProvider().RemoveListener(m_extraPixelsListener);
    m_viewer.GetZoomChangedEventProvider().RemoveListener(m_extraPixelsListener);
}

bool CCurveGraphics::SSamples::IsSameFrameAs(const SSamples& other) const
{
    return width == other.width && height == other.height && vertical == other.vertical && bars == other.bars &&
           antiAlias == other.antiAlias && count == other.count && SameBits(step, other.step) &&
           SameBits(origin, other.origin);
}

bool CCurveGraphics::SampleFrame(SSamples& samples) const
{
    const Core::C2DSize size = GetSize();
    // Every field that IsSameFrameAs compares is set before the first return, so a frame with
    // nothing to draw can be compared too.
    samples.width = size.width;
    samples.height = size.height;
    samples.vertical = m_viewer.GetDisplayFlag();
    samples.bars = m_barGraph != 0;
    samples.antiAlias = m_antiAlias;
    samples.count = 0;
    samples.step = 0.0f;
    samples.origin = 0.0f;
    samples.values.clear();
    if (size.width < 1 || size.height < 1)
        return false;
    const SCurveFrame frame{size.width, size.height, samples.vertical};
    const int length = frame.Length();

    const float positions = m_viewer.GetXConfig().GetVisibleStepsCount();
    int count = 0;
    float step = 0.0f;
    if (positions == -1.0f)
    {
        // One sample a pixel at rate 1; the rate is bounded so that the points stay few.
        float rate = m_sampleRate > 0.0f ? m_sampleRate : 0.0f;
        rate = std::min({rate, static_cast<float>(kMaxSamplesPerPixel),
                         static_cast<float>(kMaxCurvePoints) / static_cast<float>(length)});
        // At length 200 a rate of 0.5, if no limit lowers it, gives step 2 and 100 samples. A rate
        // of 0 leaves the step at 0, which the last check refuses.
        if (rate > 0.0f)
            step = 1.0f / rate;
        count = static_cast<int>(std::floor(static_cast<float>(length) * rate + 0.5f));
    }
    else
    {
        const float most = std::min(static_cast<float>(kMaxSamplesPerPixel) * static_cast<float>(length) + 1.0f,
                                    static_cast<float>(kMaxCurvePoints));
        // Written as a negation so that NaN is refused too. With fewer than two positions there is
        // no interval to divide the length into.
        if (!(positions >= 2.0f))
            return false;
        count = static_cast<int>(std::min(positions, most));
        // Both steps must be positive, as a discrete axis places its first and last samples on the
        // drawer's two edges.
        if (size.width < 2 || size.height < 2)
            return false;
        // Five positions over 101 pixels give a step of 25 and samples at 0, 25, 50, 75 and 100.
        step = static_cast<float>(length - 1) / static_cast<float>(count - 1);
    }
    if (count < 2 || !(step > 0.0f))
        return false;
    samples.count = count;
    samples.step = step;
    // Read for bars only, so a change of the y default cannot make a line count as changed.
    if (samples.bars)
        samples.origin = m_viewer.GetYConfig().GetDefaultPosition(false);
    return true;
}

template <class Take>
void CCurveGraphics::SampleValues(const SSamples& frameOnly, Take&& take) const
{
    const SCurveFrame frame{frameOnly.width, frameOnly.height, frameOnly.vertical};
    if (!frameOnly.bars)
        SampleLine(m_viewer, frame, frameOnly.count, frameOnly.step, take);
    else if (std::isfinite(frameOnly.origin))
        SampleBars(m_viewer, frame, frameOnly.step, frameOnly.antiAlias, take);
}

bool CCurveGraphics::Sample(SSamples& samples) const
{
    if (!SampleFrame(samples))
        return false;
    // SampleFrame's clear keeps the vector's capacity, so drawings of similar length reuse its
    // memory.
    SampleValues(samples, [&samples](float value) {
        samples.values.push_back(value);
        return true;
    });
    return true;
}

bool CCurveGraphics::DiffersFromDrawn() const
{
    // Receives the frame only. Its values stay empty, as each new one is compared when read
    // instead of being stored.
    SSamples& changed = m_changed;
    const bool drawable = SampleFrame(changed);
    if (!changed.IsSameFrameAs(m_drawn))
        return true;
    if (!drawable)
        return !m_drawn.values.empty();
    size_t k = 0;
    bool differs = false;
    SampleValues(changed, [&](float value) {
        differs = k >= m_drawn.values.size() || !SameBits(value, m_drawn.values[k]);
        ++k;
        return !differs;
    });
    // All the values read may match while the last drawing had more of them, so the counts must
    // agree too.
    return differs || k != m_drawn.values.size();
}

void CCurveGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*)
{
    // Set even if nothing can be drawn: m_drawn then holds that empty frame, and later changes are
    // compared with it.
    m_hasDrawn = true;
    if (!Sample(m_drawn))
        return;
    const SSamples& drawn = m_drawn;
    const SCurveFrame frame{drawn.width, drawn.height, drawn.vertical};
    surface.SetTransparentBackground(true);
    surface.SetColor(m_color);
    if (drawn.bars)
    {
        if (!std::isfinite(drawn.origin))
            return;
        if (drawn.antiAlias)
            DrawCurveBars<C2DFloatPoint>(surface, frame, drawn.step, drawn.origin, drawn.values);
        else
            DrawCurveBars<C2DPoint>(surface, frame, drawn.step, drawn.origin, drawn.values);
    }
    else if (drawn.antiAlias)
        DrawCurveLine<C2DFloatPoint>(surface, frame, drawn.count, drawn.step, drawn.values);
    else
        DrawCurveLine<C2DPoint>(surface, frame, drawn.count, drawn.step, drawn.values);
}

bool CCurveGraphics::HitTest(const Core::C2DPoint& point) const
{
    const Core::C2DSize size = GetSize();
    if (size.width < 2 || size.height < 2)
        return false;
    const float rows = static_cast<float>(size.height - 1);
    // Asks the viewer for the curve at the point's column now, not for the samples of the last
    // drawing.
    const float value =
        m_viewer.GetYPosition(static_cast<float>(point.x) / static_cast<float>(size.width - 1), false);
    if (!std::isfinite(value))
        return false;
    const int curveRow = NearestPixel((1.0f - value) * rows, size.height);
    if (m_barGraph == 0)
        return point.y >= curveRow - 2 && point.y <= curveRow + 1;
    const float origin = m_viewer.GetYConfig().GetDefaultPosition(false);
    if (!std::isfinite(origin))
        return false;
    const int originRow = NearestPixel((1.0f - origin) * rows, size.height);
    // With the origin on row 60, a value on row 20 is hit on rows 20 to 59, and a value on row 80
    // on rows 60 to 80.
    return point.y < originRow ? point.y >= curveRow : point.y <= curveRow;
}

bool CCurveGraphics::IsTransparent() const
{
    return true;
}

void CCurveGraphics::SetColor(const Graphics::CRGBColor& color)
{
    // Asks for the redraw directly, not through OnCurveChanged: the colour is no part of the
    // compared samples, so that check would find no difference.
    if (StoreChange(m_color, color))
        NotifyRedraw();
}

void CCurveGraphics::SetPenStyle(int penStyle)
{
    if (StoreChange(m_penStyle, penStyle))
        NotifyRedraw();
}

void CCurveGraphics::SetBarGraph(int barGraph)
{
    if (StoreChange(m_barGraph, barGraph))
        NotifyRedraw();
}

void CCurveGraphics::SetAntiAlias(bool antiAlias)
{
    if (StoreChange(m_antiAlias, antiAlias))
        NotifyRedraw();
}

void CCurveGraphics::SetSampleRate(float sampleRate)
{
    if (StoreChange(m_sampleRate, sampleRate))
        NotifyRedraw();
}

float CCurveGraphics::GetMaxXExtraPixels() const
{
    // At zoom 2.5 and width 200 this is 300; at zoom 1 it is 0.
    return (m_viewer.GetXConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().width);
}

float CCurveGraphics::GetMaxYExtraPixels() const
{
    return (m_viewer.GetYConfig().GetZoom() - 1.0f) * static_cast<float>(GetSize().height);
}

void CCurveGraphics::OnExtraPixelsChanged()
{
    m_extraPixelsChanged.Notify();
}

void CCurveGraphics::OnCurveChanged()
{
    // Until Draw has run, m_drawn describes no real drawing, so every change asks for a redraw.
    if (m_hasDrawn && !DiffersFromDrawn())
        return;
    NotifyRedraw();
}
} // namespace Orvak::DataModel::GUIWidgets

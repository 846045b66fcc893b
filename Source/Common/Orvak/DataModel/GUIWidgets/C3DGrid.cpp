/*
 * Draws three crossing planes of grid lines through the default positions of three parameter
 * mappings. Each draw reads the step and the positions of every axis, gives up if one of them is
 * unusable, and then walks the axes in turn. One listener serves all three mappings, so a change
 * in any of them raises the same change notice.
 */
#include "Platform/AppKit/OpenGL/GLFunctions.h"

#include "Orvak/DataModel/GUIWidgets/C3DGrid.h"

#include "Orvak/DataModel/GUIWidgets/Scene3DAxis.h"

#include <array>
#include <cmath>

namespace Orvak::DataModel::GUIWidgets
{
namespace
{
// One axis's start, end and origin positions and its spacing.
struct SGridAxis
{
    // Held in double so that adding the step many times gathers little rounding error before the
    // result is narrowed to float for drawing.
    double start;
    double end;
    double origin;
    double step;
};

SGridAxis GridAxis(const Controls::IParamViewerConfig& config, float step)
{
    return {config.GetRangeStartPosition(false), config.GetRangeEndPosition(false), config.GetDefaultPosition(false),
            step};
}

// Calls `line` at the origin, then at each step towards the end and towards the start, a quarter
// step beyond each end kept so that rounding keeps the end lines; never more than `most` a side.
template <class Line>
void ForEachGridPosition(const SGridAxis& axis, int most, Line line)
{
    // With start 0, end 1, origin 0.5 and step 0.25, the first loop gives 0.5, 0.75 and 1 and the
    // second 0.25 and 0. The limits are 1.0625 and -0.0625, so an end that rounding has moved
    // slightly is still drawn.
    const double quarter = axis.step / 4.0;
    int drawn = 0;
    for (double v = axis.origin; v < axis.end + quarter && drawn < most; v += axis.step, ++drawn)
        line(static_cast<float>(v));
    drawn = 0;
    // Begins one step below the origin, which the first loop has already drawn.
    for (double v = axis.origin - axis.step; v > axis.start - quarter && drawn < most; v -= axis.step, ++drawn)
        line(static_cast<float>(v));
}
} // namespace

C3DGrid::C3DGrid(Objects::IConstParamInfo& x, Objects::IConstParamInfo& y, Objects::IConstParamInfo& z)
    : m_x(x), m_y(y), m_z(z)
{
    for (Controls::CParamViewerConfig* config : {&m_x, &m_y, &m_z})
        config->GetConfigChangedEventProvider().AddListener(m_changeListener);
}

C3DGrid::~C3DGrid()
{
    // The listener is the last member and so is destroyed before the mappings; it must be off
    // their lists by then.
    for (Controls::CParamViewerConfig* config : {&m_z, &m_y, &m_x})
        config->GetConfigChangedEventProvider().RemoveListener(m_changeListener);
}

void C3DGrid::DrawContent()
{
    const Platform::AppKit::SGLFunctions& gl = Platform::AppKit::GL();
    const S3DAxisSampling xSampling = Sample3DAxis(m_x, 11, kMaxAxisLines);
    const S3DAxisSampling ySampling = Sample3DAxis(m_y, 11, kMaxAxisLines);
    const S3DAxisSampling zSampling = Sample3DAxis(m_z, 11, kMaxAxisLines);
    // One axis without at least two samples suppresses the whole grid, not just its own lines.
    if (xSampling.count <= 1 || ySampling.count <= 1 || zSampling.count <= 1)
        return;
    const SGridAxis x = GridAxis(m_x, xSampling.step);
    const SGridAxis y = GridAxis(m_y, ySampling.step);
    const SGridAxis z = GridAxis(m_z, zSampling.step);
    // A position without a value would never end the walk along its axis.
    for (const SGridAxis& axis : {x, y, z})
    {
        // Written as a negated comparison so that a NaN step is refused along with zero and
        // negative ones.
        if (!std::isfinite(axis.start) || !std::isfinite(axis.end) || !std::isfinite(axis.origin) ||
            !(axis.step > 0.0))
            return;
    }

    gl.glColor4f(m_color.red / 255.0f, m_color.green / 255.0f, m_color.blue / 255.0f, GetOpacity());
    gl.glBegin(GL_LINES);
    const auto f = [](double v) { return static_cast<float>(v); };
    // Each x position gives two lines, one along y at the z origin and one along z at the y
    // origin. The y and z walks do the same for their axes, so each plane gets its two directions
    // from two different walks.
    ForEachGridPosition(x, kMaxAxisLines, [&](float v) {
        gl.glVertex3f(v, f(y.start), f(z.origin));
        gl.glVertex3f(v, f(y.end), f(z.origin));
        gl.glVertex3f(v, f(y.origin), f(z.start));
        gl.glVertex3f(v, f(y.origin), f(z.end));
    });
    ForEachGridPosition(y, kMaxAxisLines, [&](float v) {
        gl.glVertex3f(f(x.start), v, f(z.origin));
        gl.glVertex3f(f(x.end), v, f(z.origin));
        gl.glVertex3f(f(x.origin), v, f(z.start));
        gl.glVertex3f(f(x.origin), v, f(z.end));
    });
    ForEachGridPosition(z, kMaxAxisLines, [&](float v) {
        gl.glVertex3f(f(x.origin), f(y.start), v);
        gl.glVertex3f(f(x.origin), f(y.end), v);
        gl.glVertex3f(f(x.start), f(y.origin), v);
        gl.glVertex3f(f(x.end), f(y.origin), v);
    });
    gl.glEnd();
}
} // namespace Orvak::DataModel::GUIWidgets

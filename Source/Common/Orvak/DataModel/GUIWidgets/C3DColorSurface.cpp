/*
 * Turns a surface viewer's z positions into a coloured mesh in immediate-mode OpenGL. A viewer
 * change, a new colour or a new draw style raises the change notice, and the mesh is sampled
 * afresh on each draw. The two end colours live both in members, for comparison, and in the
 * gradient, which does the blending, so the two must change together.
 */
#include "Platform/AppKit/OpenGL/GLFunctions.h"

#include "Orvak/DataModel/GUIWidgets/C3DColorSurface.h"

#include "Orvak/DataModel/GUIWidgets/Scene3DAxis.h"
#include "Orvak/DataModel/GUIWidgets/StoreChange.h"

#include <algorithm>
#include <cmath>

namespace Orvak::DataModel::GUIWidgets
{
C3DColorSurface::C3DColorSurface(Controls::IConstCaptureSurface& surface) : m_viewer(surface)
{
    m_gradient.SetEndColor(m_highColor.red, m_highColor.green, m_highColor.blue);
    m_gradient.SetStartColor(m_lowColor.red, m_lowColor.green, m_lowColor.blue);
    // The listener belongs to this object, so the destructor has to take it off again.
    m_viewer.GetChangedEventProvider().AddListener(m_changeListener);
}

C3DColorSurface::~C3DColorSurface()
{
    m_viewer.GetChangedEventProvider().RemoveListener(m_changeListener);
}

void C3DColorSurface::SetLowColor(const Graphics::CRGBColor& color)
{
    if (!StoreChange(m_lowColor, color))
        return;
    m_gradient.SetStartColor(color.red, color.green, color.blue);
    NotifyChanged();
}

void C3DColorSurface::SetHighColor(const Graphics::CRGBColor& color)
{
    if (!StoreChange(m_highColor, color))
        return;
    m_gradient.SetEndColor(color.red, color.green, color.blue);
    NotifyChanged();
}

void C3DColorSurface::SetDrawStyle(int drawStyle)
{
    if (StoreChange(m_drawStyle, drawStyle))
        NotifyChanged();
}

C3DColorSurface::SSample C3DColorSurface::Sample(float x, float y) const
{
    SSample sample{m_viewer.GetZPosition(x, y, false), 0.0f, 0.0f, 0.0f};
    // The finite test must come before the clamp, since clamping NaN gives NaN. Plus infinity
    // therefore takes the low colour too, not the high one.
    const float t = std::isfinite(sample.z) ? std::clamp(sample.z, 0.0f, 1.0f) : 0.0f;
    m_gradient.GetFloatRGB(t, sample.red, sample.green, sample.blue);
    return sample;
}

void C3DColorSurface::Vertex(float x, float y, const SSample& sample) const
{
    const Platform::AppKit::SGLFunctions& gl = Platform::AppKit::GL();
    // OpenGL attaches the current colour to a vertex when the vertex is issued, so the colour goes
    // first.
    gl.glColor4f(sample.red, sample.green, sample.blue, GetOpacity());
    gl.glVertex3f(x, y, sample.z);
}

void C3DColorSurface::DrawContent()
{
    const Platform::AppKit::SGLFunctions& gl = Platform::AppKit::GL();
    const S3DAxisSampling xs = Sample3DAxis(m_viewer.GetXConfig(), 128, kMaxAxisSamples);
    const S3DAxisSampling ys = Sample3DAxis(m_viewer.GetYConfig(), 128, kMaxAxisSamples);
    // A quad needs two samples along each axis; this also keeps the column from being empty below.
    if (xs.count <= 1 || ys.count <= 1)
        return;

    // The polygon mode cannot be changed between glBegin and glEnd, so it is set beforehand.
    gl.glPolygonMode(GL_FRONT_AND_BACK, m_drawStyle == 0 ? GL_POINT : m_drawStyle == 1 ? GL_LINE : GL_FILL);
    gl.glBegin(GL_QUADS);
    m_column.resize(static_cast<size_t>(ys.count));
    const float x0 = m_viewer.GetXConfig().GetRangeStartPosition(false);
    const float y0 = m_viewer.GetYConfig().GetRangeStartPosition(false);
    float y = y0;
    for (SSample& sample : m_column)
    {
        sample = Sample(x0, y);
        y += ys.step;
    }
    // Every surface value is computed once: each new column's samples replace the previous
    // column's once the quads that share them are out.
    float x = x0;
    for (int i = 0; i + 1 < xs.count; ++i)
    {
        const float x1 = x + xs.step;
        y = y0;
        SSample below = Sample(x1, y);
        // Slot j is overwritten only after the quad that needs its old value. With three y
        // samples, j = 0 reads slots 0 and 1 and then writes 0, and j = 1 reads slots 1 and 2 and
        // then writes 1.
        for (int j = 0; j + 1 < ys.count; ++j)
        {
            const float y1 = y + ys.step;
            const SSample above = Sample(x1, y1);
            Vertex(x, y, m_column[static_cast<size_t>(j)]);
            Vertex(x1, y, below);
            Vertex(x1, y1, above);
            Vertex(x, y1, m_column[static_cast<size_t>(j) + 1]);
            m_column[static_cast<size_t>(j)] = below;
            below = above;
            y = y1;
        }
        // The top slot has no quad of its own to replace it, so the last sample is stored here,
        // ready for the next column.
        m_column[static_cast<size_t>(ys.count) - 1] = below;
        x = x1;
    }
    gl.glEnd();
}
} // namespace Orvak::DataModel::GUIWidgets

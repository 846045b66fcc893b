/*
 * Draws two curves as one line through space, with a translucent band beside it. Both passes walk
 * the same points through one template, so line and band meet exactly. A change in either curve
 * viewer, the colour or the point count raises the change notice.
 */
#include "Platform/AppKit/OpenGL/GLFunctions.h"

#include "Orvak/DataModel/GUIWidgets/C3DXYZCurves.h"

#include "Orvak/DataModel/GUIWidgets/StoreChange.h"

#include <algorithm>

namespace Orvak::DataModel::GUIWidgets
{
C3DXYZCurves::C3DXYZCurves(Controls::IConstCaptureCurve& xCurve, Controls::IConstCaptureCurve& yCurve)
    : m_xViewer(xCurve), m_yViewer(yCurve)
{
    m_xViewer.GetChangedEventProvider().AddListener(m_changeListener);
    m_yViewer.GetChangedEventProvider().AddListener(m_changeListener);
}

C3DXYZCurves::~C3DXYZCurves()
{
    m_yViewer.GetChangedEventProvider().RemoveListener(m_changeListener);
    m_xViewer.GetChangedEventProvider().RemoveListener(m_changeListener);
}

void C3DXYZCurves::SetPositionsCount(int positionsCount)
{
    if (StoreChange(m_positionsCount, positionsCount))
        NotifyChanged();
}

void C3DXYZCurves::SetColor(const Graphics::CRGBColor& color)
{
    if (StoreChange(m_color, color))
        NotifyChanged();
}

// The count must be at least 2, because the steps divide by count - 1; DrawContent checks this
// first. With 5 points over input ranges 0 to 1 and 0 to 0.5, the steps are 0.25 and 0.125, and
// the third point has a = 0.5, b = 0.25 and height 0.375.
template <class Point>
void C3DXYZCurves::ForEachPoint(int count, Point point) const
{
    const Controls::IParamViewerConfig& xInput = m_xViewer.GetXConfig();
    const Controls::IParamViewerConfig& yInput = m_yViewer.GetXConfig();
    float a = xInput.GetRangeStartPosition(false);
    float b = yInput.GetRangeStartPosition(false);
    const float last = static_cast<float>(count - 1);
    const float da = (xInput.GetRangeEndPosition(false) - a) / last;
    const float db = (yInput.GetRangeEndPosition(false) - b) / last;
    for (int k = 0; k < count; ++k, a += da, b += db)
        point(m_xViewer.GetYPosition(a, false), m_yViewer.GetYPosition(b, false), (a + b) * 0.5f);
}

void C3DXYZCurves::DrawContent()
{
    const Platform::AppKit::SGLFunctions& gl = Platform::AppKit::GL();
    // The limit applies only here; the stored count stays as it was set.
    const int count = std::min(m_positionsCount, kMaxPositionsCount);
    if (count < 2)
        return;
    const float red = m_color.red / 255.0f;
    const float green = m_color.green / 255.0f;
    const float blue = m_color.blue / 255.0f;

    gl.glBegin(GL_LINES);
    gl.glColor4f(red, green, blue, GetOpacity());
    int k = 0;
    ForEachPoint(count, [&k, count, &gl](float x, float y, float z) {
        // Inner points end one segment and start the next.
        gl.glVertex3f(x, y, z);
        // GL_LINES takes vertices in pairs: four points go out as 0, 1, 1, 2, 2, 3, making three
        // segments.
        if (k != 0 && k != count - 1)
            gl.glVertex3f(x, y, z);
        ++k;
    });
    gl.glEnd();

    gl.glBegin(GL_QUADS);
    gl.glColor4f(red, green, blue, 0.5f * GetOpacity());
    // These output defaults fix the x and y of the band's straight edge, which runs along z.
    const float xd = m_xViewer.GetYConfig().GetDefaultPosition(false);
    const float yd = m_yViewer.GetYConfig().GetDefaultPosition(false);
    bool havePrevious = false;
    float px = 0.0f;
    float py = 0.0f;
    float pz = 0.0f;
    // The first point is only remembered, so n points give n - 1 quads.
    ForEachPoint(count, [&](float x, float y, float z) {
        if (havePrevious)
        {
            // The corners go round the outline, out to the curve at the old height and back at the
            // new one; another order could make the quad cross itself.
            gl.glVertex3f(xd, yd, pz);
            gl.glVertex3f(px, py, pz);
            gl.glVertex3f(x, y, z);
            gl.glVertex3f(xd, yd, z);
        }
        havePrevious = true;
        px = x;
        py = y;
        pz = z;
    });
    gl.glEnd();
}
} // namespace Orvak::DataModel::GUIWidgets

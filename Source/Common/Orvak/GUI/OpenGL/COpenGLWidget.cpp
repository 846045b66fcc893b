/*
 * Shows a 3D scene through an OpenGL context and lets the mouse move the viewpoint. The state is a
 * translation, three rotation angles in radians and a scale ratio per axis; setters store a value
 * and invalidate the view, and RenderScene builds the matrix from that state. Pointer drags go
 * from the mouse target to Drag, which reads back the viewport and projection that SetupViewport
 * established and then either pans or turns. In the array of change events, 0 to 2 stand for
 * translation and 3 to 5 for rotation.
 */
#include "Platform/AppKit/OpenGL/GLFunctions.h"

#include "Orvak/GUI/OpenGL/COpenGLWidget.h"

#include "Orvak/GUI/IMouseEvent.h"


#include <algorithm>
#include <cmath>

namespace Orvak::GUI::OpenGL
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
// Shorter arcball vectors and axes than this have no usable direction.
constexpr float kShortestVector = 4.37114e-5f;
// Distance along z for one wheel notch; at 0.3 the whole range of 10 takes 34 notches, and the
// fine step divides the speed by ten.
constexpr float kWheelStep = 0.3f;
constexpr float kFineWheelStep = 0.03f;
// Limits the wheel puts on the z translation. The eye looks along negative z, so -10 puts the
// scene ten units away and 0 brings its origin to the eye. SetTranslation itself does not apply
// them.
constexpr float kNearest = -10.0f;
constexpr float kFarthest = 0.0f;

// Used as the model matrix in the projection calls, so that their results are in eye coordinates,
// without the scene's own rotation.
constexpr std::array<double, 16> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

using Matrix = COpenGLWidget::Matrix;

// Works on row-major arrays, where element (row, column) is at row * 4 + column. The order of the
// arguments matters: the right matrix acts first on a column vector.
Matrix Multiply(const Matrix& left, const Matrix& right)
{
    Matrix product{};
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += left[row * 4 + k] * right[k * 4 + column];
            product[row * 4 + column] = sum;
        }
    }
    return product;
}

float Length(const std::array<float, 3>& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

void DrawPyramid()
{
    const Platform::AppKit::SGLFunctions& gl = Platform::AppKit::GL();
    // Apex, then the base corners of each side in turn.
    static constexpr float kCorners[5][3] = {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}, {-1, -1, 1}};
    gl.glBegin(GL_TRIANGLES);
    for (int side = 0; side < 4; ++side)
    {
        // The two base colours swap from side to side, so a corner shared by two sides has the
        // same colour in both. The first side ends in blue at the corner where the second starts
        // in blue.
        const bool even = side % 2 == 0;
        gl.glColor3f(1.0f, 0.0f, 0.0f);
        gl.glVertex3f(0.0f, 1.0f, 0.0f);
        gl.glColor3f(0.0f, even ? 1.0f : 0.0f, even ? 0.0f : 1.0f);
        gl.glVertex3fv(kCorners[side]);
        gl.glColor3f(0.0f, even ? 0.0f : 1.0f, even ? 1.0f : 0.0f);
        gl.glVertex3fv(kCorners[side + 1]);
    }
    gl.glEnd();
}

void DrawCube()
{
    const Platform::AppKit::SGLFunctions& gl = Platform::AppKit::GL();
    struct SFace
    {
        float color[3];
        float corners[4][3];
    };
    static constexpr SFace kFaces[6] = {
        {{0, 1, 0}, {{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}}},         // top
        {{1, 0.5f, 0}, {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}}},  // bottom
        {{1, 0, 0}, {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}},         // front
        {{1, 1, 0}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},     // back
        {{0, 0, 1}, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}},     // left
        {{1, 0, 1}, {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}},         // right
    };
    gl.glBegin(GL_QUADS);
    for (const SFace& face : kFaces)
    {
        // The colour stays current until the next face, so all four corners share it and the face
        // is flat.
        gl.glColor3fv(face.color);
        for (const auto& corner : face.corners)
            gl.glVertex3fv(corner);
    }
    gl.glEnd();
}
} // namespace

// ---- The widget ------------------------------------------------------------------------------

COpenGLWidget::COpenGLWidget() : m_ownMouseTarget(*this, &CWidget::GetMouseTarget()) {}

float COpenGLWidget::ToRadians(float degrees)
{
    return static_cast<float>(static_cast<double>(degrees) * kPi / 180.0);
}

float COpenGLWidget::ToDegrees(float radians)
{
    const float scaled = radians * 180.0f;
    return static_cast<float>(static_cast<double>(scaled) * (1.0 / kPi));
}

void COpenGLWidget::SetRatio(int axis, float ratio)
{
    // An unchanged ratio causes no redraw. Unlike translation and rotation, a ratio has no change
    // event.
    if (ratio == m_ratio[axis])
        return;
    m_ratio[axis] = ratio;
    Invalidate();
}

void COpenGLWidget::SetXRatio(float ratio)
{
    SetRatio(0, ratio);
}

void COpenGLWidget::SetYRatio(float ratio)
{
    SetRatio(1, ratio);
}

void COpenGLWidget::SetZRatio(float ratio)
{
    SetRatio(2, ratio);
}

void COpenGLWidget::SetTranslation(int axis, float value)
{
    // Stopping on an equal value also ends the loop when a listener writes the value it was just
    // told about back into the widget.
    if (value == m_translation[axis])
        return;
    m_translation[axis] = value;
    Invalidate();
    m_changed[axis].Notify();
}

void COpenGLWidget::SetRotation(int axis, float degrees)
{
    // Compared after conversion, in the form that is stored; 90 degrees is held as about 1.5708.
    const float radians = ToRadians(degrees);
    if (radians == m_rotation[axis])
        return;
    m_rotation[axis] = radians;
    Invalidate();
    m_changed[3 + axis].Notify();
}

void COpenGLWidget::ResetViewpoint()
{
    // The whole viewpoint is in place before the first event, so a listener never reads half of a
    // reset. The events fire even for values that did not change.
    m_rotation = m_defaultRotation;
    m_translation = m_defaultTranslation;
    Invalidate();
    for (const Core::CEventProvider& event : m_changed)
        event.Notify();
}

Matrix COpenGLWidget::RotationArray(float a, float b, float c)
{
    const float ca = std::cos(a);
    const float sa = std::sin(a);
    const float cb = std::cos(b);
    const float sb = std::sin(b);
    const float cc = std::cos(c);
    const float sc = std::sin(c);
    const Matrix rx = {1, 0, 0, 0, 0, ca, -sa, 0, 0, sa, ca, 0, 0, 0, 0, 1};
    const Matrix ry = {cb, 0, sb, 0, 0, 1, 0, 0, -sb, 0, cb, 0, 0, 0, 0, 1};
    const Matrix rz = {cc, -sc, 0, 0, sc, cc, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Turns about x first, then y, then z. AnglesFromMatrix depends on this order and on the
    // row-major layout, so the two must change together.
    return Multiply(Multiply(rz, ry), rx);
}

std::array<float, 3> COpenGLWidget::AnglesFromMatrix(const Matrix& m)
{
    // Rounding may push the element just past ±1, where it has no arcsine; past there it is the
    // gimbal-lock case.
    const float m8 = std::clamp(m[8], -1.0f, 1.0f);
    if (m8 == -1.0f || m8 == 1.0f)
    {
        // With y at a right angle, x and z turn about the same line and only their combination can
        // be recovered. All of it goes into x, and z becomes 0. An element of -1 gives y = +π/2.
        const float y = static_cast<float>(-m8 * kPi / 2.0);
        return {std::atan2(-m8 * m[1], -m8 * m[2]), y, 0.0f};
    }
    const float y = -std::asin(m8);
    // The common factor cos(y) cancels inside atan2 except for its sign, which is put back here;
    // rounding near a right angle can make it slightly negative.
    const float s = std::cos(y) >= 0.0f ? 1.0f : -1.0f;
    return {std::atan2(s * m[9], s * m[10]), y, std::atan2(s * m[4], s * m[0])};
}

// Needs the context to be current. The viewport and projection set here are also what Drag reads
// back to map pointer positions.
void COpenGLWidget::SetupViewport()
{
    const Platform::AppKit::SGLFunctions& gl = Platform::AppKit::GL();
    const Core::C2DSize size = GetSize();
    gl.glViewport(0, 0, size.width, size.height);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    // A view without height shows nothing; any finite aspect keeps the projection sound.
    const float aspect = size.height > 0 ? static_cast<float>(size.width) / static_cast<float>(size.height) : 1.0f;
    gl.gluPerspective(45.0, aspect, 0.1f, 100.0);
    gl.glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    gl.glClearDepth(1.0);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthFunc(GL_LEQUAL);
    gl.glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glShadeModel(GL_SMOOTH);
    gl.glEnable(GL_LINE_SMOOTH);
    gl.glEnable(GL_POINT_SMOOTH);
    gl.glEnable(GL_POLYGON_SMOOTH);
    gl.glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    gl.glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    gl.glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    gl.glEnable(GL_MULTISAMPLE);
}

void COpenGLWidget::RenderScene()
{
    const Platform::AppKit::SGLFunctions& gl = Platform::AppKit::GL();
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    // OpenGL applies the last matrix first: the scene is scaled, then turned about its own origin,
    // then moved. In another order, a turn would swing the scene around the eye.
    gl.glTranslatef(m_translation[0], m_translation[1], m_translation[2]);
    const Matrix rotation = RotationArray(m_rotation[0], m_rotation[1], m_rotation[2]);
    gl.glMultMatrixf(rotation.data());
    gl.glScalef(m_ratio[0], m_ratio[1], m_ratio[2]);
    DrawObjects();
    gl.glPopMatrix();
}

void COpenGLWidget::DrawObjects()
{
    const Platform::AppKit::SGLFunctions& gl = Platform::AppKit::GL();
    // The offsets add up: the pyramid is drawn at x -1.5 and the cube at -1.5 + 3 = 1.5.
    // RenderScene pops the matrix afterwards.
    gl.glTranslatef(-1.5f, 0.0f, 0.0f);
    DrawPyramid();
    gl.glTranslatef(3.0f, 0.0f, 0.0f);
    DrawCube();
}

// ---- Pointer geometry ------------------------------------------------------------------------

std::array<float, 2> COpenGLWidget::PlanePoint(Core::C2DPoint p, const double* projection,
                                               const int* viewport) const
{
    const Platform::AppKit::SGLFunctions& gl = Platform::AppKit::GL();
    // The window y goes in as it is, not turned into OpenGL's bottom-up coordinate: only
    // differences of plane points are used, and the pan's y runs the other way to make up for it.
    double x0 = 0;
    double y0 = 0;
    double z0 = 0;
    double x1 = 0;
    double y1 = 0;
    double z1 = 0;
    // Depth 0 gives the point under the pointer on the near plane and depth 1 the one on the far
    // plane; together they form the ray that is cut with the plane at the scene's z.
    gl.gluUnProject(p.x, p.y, 0.0, kIdentity.data(), projection, viewport, &x0, &y0, &z0);
    gl.gluUnProject(p.x, p.y, 1.0, kIdentity.data(), projection, viewport, &x1, &y1, &z1);
    // Equal depths, as when both calls leave their zeros, would divide by zero. Pan then gets the
    // same point twice and moves nothing.
    if (z0 == z1)
        return {0.0f, 0.0f};
    const double t = (z0 - m_translation[2]) / (z0 - z1);
    return {static_cast<float>(x0 + (x1 - x0) * t), static_cast<float>(y0 + (y1 - y0) * t)};
}

// Maps a pointer position to a unit vector on a ball centred at (qx, qy). In a view 201 wide, 50
// pixels to the right gives x = 0.5 and z = 0.866. At 150 pixels x is 1.5, outside the ball, so z
// is 0 and scaling brings the vector to the rim at (1, 0, 0). Width and height must be above 1,
// which Drag checks.
std::array<float, 3> COpenGLWidget::ArcballVector(Core::C2DPoint p, float qx, float qy) const
{
    const Core::C2DSize size = GetSize();
    const float x = 2.0f * (static_cast<float>(p.x) - qx) / static_cast<float>(size.width - 1);
    const float y = -2.0f * (static_cast<float>(p.y) - qy) / static_cast<float>(size.height - 1);
    const float rest = 1.0f - x * x - y * y;
    std::array<float, 3> v = {x, y, rest > 0.0f ? std::sqrt(rest) : 0.0f};
    const float length = Length(v);
    // Written as a negation so that a NaN length is caught too. The zero vector then gives Turn a
    // zero axis, and the view does not turn.
    if (!(length > kShortestVector))
        return {0.0f, 0.0f, 0.0f};
    for (float& c : v)
        c /= length;
    return v;
}

void COpenGLWidget::Drag(Core::C2DPoint from, Core::C2DPoint to, bool pan)
{
    const Platform::AppKit::SGLFunctions& gl = Platform::AppKit::GL();
    const Core::C2DSize size = GetSize();
    // Too small a view has no room for the arcball; without a context nothing can be read back.
    if (size.width <= 1 || size.height <= 1 || !HasContext())
        return;
    int viewport[4] = {};
    double projection[16] = {};
    // The context is current only while the two values are read; Turn makes it current again for
    // itself.
    MakeCurrentContext();
    gl.glGetIntegerv(GL_VIEWPORT, viewport);
    gl.glGetDoublev(GL_PROJECTION_MATRIX, projection);
    ClearCurrentContext();
    if (pan)
        Pan(from, to, projection, viewport);
    else
        Turn(from, to, projection, viewport);
}

void COpenGLWidget::Pan(Core::C2DPoint from, Core::C2DPoint to, const double* projection, const int* viewport)
{
    // Both points lie in the plane at the scene's z, so the scene's origin follows the pointer at
    // the same apparent speed at whatever distance it is.
    const std::array<float, 2> s = PlanePoint(from, projection, viewport);
    const std::array<float, 2> e = PlanePoint(to, projection, viewport);
    SetTranslationX(m_translation[0] + e[0] - s[0]);
    SetTranslationY(m_translation[1] + s[1] - e[1]);
}

void COpenGLWidget::Turn(Core::C2DPoint from, Core::C2DPoint to, const double* projection, const int* viewport)
{
    const Platform::AppKit::SGLFunctions& gl = Platform::AppKit::GL();
    double wx = 0;
    double wy = 0;
    double wz = 0;
    gl.gluProject(m_translation[0], m_translation[1], m_translation[2], kIdentity.data(), projection, viewport, &wx,
               &wy, &wz);
    const float qx = static_cast<float>(wx);
    // The projected y counts from the bottom while pointer positions count from the top: in a view
    // 600 high, 450 becomes 150.
    const float qy = static_cast<float>(GetSize().height - wy);
    const std::array<float, 3> a = ArcballVector(from, qx, qy);
    const std::array<float, 3> b = ArcballVector(to, qx, qy);
    // Rounding can push the dot product of two unit vectors just past 1, where acos would give
    // NaN.
    const float d = std::clamp(a[0] * b[0] + a[1] * b[1] + a[2] * b[2], -1.0f, 1.0f);
    const float angle = static_cast<float>(static_cast<double>(std::acos(d) * 180.0f) * (1.0 / kPi));
    const std::array<float, 3> axis = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const float length = Length(axis);
    // The same or opposite directions leave no axis to turn about, so nothing changes and no event
    // fires.
    if (!(length > kShortestVector))
        return;
    MakeCurrentContext();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    // The new turn goes in before the current rotation and so acts after it: the axis stays fixed
    // to the view, not to the turned scene. The matrix stack only does the arithmetic here, and
    // the pop restores it.
    gl.glRotatef(angle, axis[0] / length, axis[1] / length, axis[2] / length);
    const Matrix rotation = RotationArray(m_rotation[0], m_rotation[1], m_rotation[2]);
    gl.glMultMatrixf(rotation.data());
    Matrix product{};
    // OpenGL returns the product in the same element order in which it took the rotation, so
    // AnglesFromMatrix can read it without a transpose.
    gl.glGetFloatv(GL_MODELVIEW_MATRIX, product.data());
    m_rotation = AnglesFromMatrix(product);
    gl.glPopMatrix();
    ClearCurrentContext();
    Invalidate();
    // All three angles may change in one turn, so all three rotation events fire, after the angles
    // are stored and the context is released.
    for (int axisEvent = 3; axisEvent < 6; ++axisEvent)
        m_changed[axisEvent].Notify();
}

void COpenGLWidget::Wheel(float delta, bool fine)
{
    m_capture.Capture();
    // Whole notches only; an unusable amount moves nothing.
    float notches = std::trunc(delta);
    if (std::isnan(notches))
        notches = 0.0f;
    const float step = fine ? kFineWheelStep : kWheelStep;
    // A positive amount moves the scene away: from -5, two coarse notches lead to -5.6. An
    // infinite amount ends at one of the limits.
    const float z = std::clamp(m_translation[2] - notches * step, kNearest, kFarthest);
    SetTranslationZ(z);
    m_capture.Release();
}

// ---- The mouse target ------------------------------------------------------------------------

void COpenGLWidget::CMouseTarget::OnLeftButtonDown(const IMouseEvent& event)
{
    // Held until OnLeftButtonUp releases it, so the two handlers must stay paired.
    m_widget->m_capture.Capture();
    m_lastPosition = event.GetPosition();
    m_dragging = true;
}

void COpenGLWidget::CMouseTarget::OnLeftButtonUp(const IMouseEvent&)
{
    m_dragging = false;
    m_widget->m_capture.Release();
}

void COpenGLWidget::CMouseTarget::OnRightButtonDown(const IMouseEvent&)
{
    m_widget->m_capture.Capture();
    m_widget->ResetViewpoint();
    m_widget->m_capture.Release();
}

void COpenGLWidget::CMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
    // Drags count only between a left press and its release; before a press there is no valid last
    // position.
    if (!m_dragging)
        return;
    const Core::C2DPoint p = event.GetPosition();
    const bool pan = event.IsModifierDown(eModifierControl) ||
                     (event.IsButtonDown(eMouseButtonLeft) && event.IsButtonDown(eMouseButtonRight));
    m_widget->Drag(m_lastPosition, p, pan);
    // Each event is measured from the previous one, so a drag is a chain of small pans or turns
    // and can switch between them midway.
    m_lastPosition = p;
}

void COpenGLWidget::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    m_widget->Wheel(event.GetDelta(), event.IsModifierDown(eModifierShift));
}
} // namespace Orvak::GUI::OpenGL

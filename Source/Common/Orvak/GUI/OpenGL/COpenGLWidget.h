#pragma once

#include "Orvak/Core/C2DPoint.h"
#include "Orvak/Core/CCapture.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/GUI/CMouseTarget.h"
#include "Orvak/GUI/OpenGL/COpenGLWidgetBase.h"

#include <array>

namespace Orvak::GUI::OpenGL
{
// An OpenGL view showing a scene through a perspective camera that the user moves with the mouse:
// a left drag turns the scene like a trackball, a drag with Control or with both buttons moves it
// across the view, the wheel moves it nearer or farther, a right press puts back the default
// viewpoint. Each of the six viewpoint values has its own change event so that they can be bound.
// Angles are given and answered in degrees and kept in radians.
class COpenGLWidget : public COpenGLWidgetBase
{
public:
    class CMouseTarget : public GUI::CMouseTarget
    {
    public:
        CMouseTarget(COpenGLWidget& widget, IMouseTarget* next) : GUI::CMouseTarget(next), m_widget(&widget) {}
        void OnLeftButtonDown(const IMouseEvent& event) override;
        void OnLeftButtonUp(const IMouseEvent& event) override;
        void OnRightButtonDown(const IMouseEvent& event) override;
        void OnMouseDrag(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;

    private:
        bool m_dragging = false;
        Core::C2DPoint m_lastPosition;
        COpenGLWidget* m_widget;
    };

    COpenGLWidget();
    ~COpenGLWidget() override = default;

    IMouseTarget& GetMouseTarget() override { return m_ownMouseTarget; }
    void SetupViewport() override;
    void RenderScene() override;
    // Draws the scene in model coordinates; by default a pyramid left and a cube right of the origin.
    virtual void DrawObjects();

    void SetXRatio(float ratio);
    void SetYRatio(float ratio);
    void SetZRatio(float ratio);
    [[nodiscard]] float GetXRatio() const { return m_ratio[0]; }
    [[nodiscard]] float GetYRatio() const { return m_ratio[1]; }
    [[nodiscard]] float GetZRatio() const { return m_ratio[2]; }

    void SetTranslationX(float value) { SetTranslation(0, value); }
    void SetTranslationY(float value) { SetTranslation(1, value); }
    void SetTranslationZ(float value) { SetTranslation(2, value); }
    [[nodiscard]] float GetTranslationX() const { return m_translation[0]; }
    [[nodiscard]] float GetTranslationY() const { return m_translation[1]; }
    [[nodiscard]] float GetTranslationZ() const { return m_translation[2]; }

    void SetRotationX(float degrees) { SetRotation(0, degrees); }
    void SetRotationY(float degrees) { SetRotation(1, degrees); }
    void SetRotationZ(float degrees) { SetRotation(2, degrees); }
    [[nodiscard]] float GetRotationX() const { return ToDegrees(m_rotation[0]); }
    [[nodiscard]] float GetRotationY() const { return ToDegrees(m_rotation[1]); }
    [[nodiscard]] float GetRotationZ() const { return ToDegrees(m_rotation[2]); }

    void SetDefaultTranslationX(float value) { m_defaultTranslation[0] = value; }
    void SetDefaultTranslationY(float value) { m_defaultTranslation[1] = value; }
    void SetDefaultTranslationZ(float value) { m_defaultTranslation[2] = value; }
    void SetDefaultRotationX(float degrees) { m_defaultRotation[0] = ToRadians(degrees); }
    void SetDefaultRotationY(float degrees) { m_defaultRotation[1] = ToRadians(degrees); }
    void SetDefaultRotationZ(float degrees) { m_defaultRotation[2] = ToRadians(degrees); }

    Core::IEventProvider& GetTranslationXChangedEventProvider() { return m_changed[0]; }
    Core::IEventProvider& GetTranslationYChangedEventProvider() { return m_changed[1]; }
    Core::IEventProvider& GetTranslationZChangedEventProvider() { return m_changed[2]; }
    Core::IEventProvider& GetRotationXChangedEventProvider() { return m_changed[3]; }
    Core::IEventProvider& GetRotationYChangedEventProvider() { return m_changed[4]; }
    Core::IEventProvider& GetRotationZChangedEventProvider() { return m_changed[5]; }
    Core::ICapture& GetCapture() { return m_capture; }

    // Puts the defaults in force and fires all six events, changed or not.
    void ResetViewpoint();

    using Matrix = std::array<float, 16>;
    // Rz(c) · Ry(b) · Rx(a) for the radian angles, row by row (OpenGL, reading by columns, applies
    // its transpose).
    [[nodiscard]] static Matrix RotationArray(float a, float b, float c);
    // The radian angles (a, b, c) whose rotation array is m.
    [[nodiscard]] static std::array<float, 3> AnglesFromMatrix(const Matrix& m);

private:
    [[nodiscard]] static float ToRadians(float degrees);
    [[nodiscard]] static float ToDegrees(float radians);
    void SetTranslation(int axis, float value);
    void SetRotation(int axis, float degrees);
    void SetRatio(int axis, float ratio);
    void Drag(Core::C2DPoint from, Core::C2DPoint to, bool pan);
    void Pan(Core::C2DPoint from, Core::C2DPoint to, const double* projection, const int* viewport);
    void Turn(Core::C2DPoint from, Core::C2DPoint to, const double* projection, const int* viewport);
    void Wheel(float delta, bool fine);
    [[nodiscard]] std::array<float, 2> PlanePoint(Core::C2DPoint p, const double* projection,
                                                  const int* viewport) const;
    [[nodiscard]] std::array<float, 3> ArcballVector(Core::C2DPoint p, float qx, float qy) const;

    std::array<float, 3> m_translation{0.0f, 0.0f, 0.0f};
    std::array<float, 3> m_defaultTranslation{0.0f, 0.0f, 0.0f};
    std::array<float, 3> m_ratio{1.0f, 1.0f, 1.0f};
    std::array<float, 3> m_rotation{0.0f, 0.0f, 0.0f};
    std::array<float, 3> m_defaultRotation{0.0f, 0.0f, 0.0f};
    CMouseTarget m_ownMouseTarget;
    // Translation x, y, z, then rotation x, y, z.
    std::array<Core::CEventProvider, 6> m_changed;
    Core::CCapture m_capture;
};
} // namespace Orvak::GUI::OpenGL

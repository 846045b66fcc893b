#pragma once

#include "GUI/Mac/NativeTestSupport.h"

#include "Orvak/GUI/CDummyEvent.h"
#include "Orvak/GUI/IMouseEvent.h"
#include "Orvak/GUI/Mac/CWidget.h"

#include <cstdint>
#include <string>
#include <vector>

// Pointer events made by hand and a window to put OpenGL views in, for the 3D view's tests.
namespace OrvakTest::OpenGL
{
class CMouseEvent : public Orvak::GUI::IMouseEvent
{
public:
    CMouseEvent(Orvak::Core::C2DPoint position, std::vector<int> buttons, std::vector<int> modifiers = {})
        : m_position(position), m_buttons(std::move(buttons)), m_modifiers(std::move(modifiers))
    {
    }
    Orvak::GUI::INativeEvent& GetNativeEvent() const override { return m_native.GetNativeEvent(); }
    Orvak::Core::C2DPoint GetPosition() const override { return m_position; }
    bool IsModifierDown(int modifier) const override;
    bool IsButtonDown(int button) const override;
    bool IsAnyButtonDown() const override { return !m_buttons.empty(); }

private:
    Orvak::GUI::Private::CDummyEvent m_native;
    Orvak::Core::C2DPoint m_position;
    std::vector<int> m_buttons;
    std::vector<int> m_modifiers;
};

class CWheelEvent : public Orvak::GUI::IMouseWheelEvent
{
public:
    CWheelEvent(float delta, bool shift) : m_delta(delta), m_shift(shift) {}
    Orvak::GUI::INativeEvent& GetNativeEvent() const override { return m_native.GetNativeEvent(); }
    float GetDelta() const override { return m_delta; }
    bool IsModifierDown(int modifier) const override { return m_shift && modifier == Orvak::GUI::eModifierShift; }

private:
    Orvak::GUI::Private::CDummyEvent m_native;
    float m_delta;
    bool m_shift;
};

// A shown borderless window whose content holds a plain widget at its top-left corner, the
// parent of the views under test.
class COpenGLTest : public CNativeTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Creates the widget at the window's top-left corner with that size and draws the window.
    void Create(Orvak::GUI::CWidget& widget, int width, int height);
    // The window's pixel as 0xAARRGGBB (premultiplied), after a display pass.
    [[nodiscard]] std::uint32_t Pixel(int x, int y);

    NativeObject* m_window = nullptr;
    Orvak::GUI::CCustomWidget m_parent;
};

// Leaves the pixel formats' sample limit as it found it.
class CSampleLimit
{
public:
    explicit CSampleLimit(int limit);
    ~CSampleLimit();
    CSampleLimit(const CSampleLimit&) = delete;
    CSampleLimit& operator=(const CSampleLimit&) = delete;
};
} // namespace OrvakTest::OpenGL

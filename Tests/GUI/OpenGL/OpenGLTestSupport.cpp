/*
 * Supplies the window, parent view and pixel reading that the OpenGL tests share. SetUp makes a
 * window and fills it with a parent widget, Create puts a widget under test into that parent, and
 * Pixel draws before it reads. TearDown removes the parent's view before the base class cleans up.
 */
#include "GUI/OpenGL/OpenGLTestSupport.h"

#include "Platform/AppKit/Driver.h"
#include "Platform/AppKit/OpenGL/EglDevice.h"
#include "Platform/Runtime/MessageSend.h"

#include <algorithm>

namespace OrvakTest::OpenGL
{
namespace Driver = Platform::AppKit::Driver;

bool CMouseEvent::IsModifierDown(int modifier) const
{
    return std::find(m_modifiers.begin(), m_modifiers.end(), modifier) != m_modifiers.end();
}

bool CMouseEvent::IsButtonDown(int button) const
{
    return std::find(m_buttons.begin(), m_buttons.end(), button) != m_buttons.end();
}

void COpenGLTest::SetUp()
{
    CNativeTest::SetUp();
    m_window = Keep(MakeKeyNativeWindow(NSMakeRect(100, 400, 100, 100), 0));
    m_parent.SetSize({100, 100});
    ASSERT_TRUE(m_parent.CreateCustomView(ContentViewOf(m_window)));
}

void COpenGLTest::TearDown()
{
    m_parent.DestroySystemObject();
    CNativeTest::TearDown();
}

void COpenGLTest::Create(Orvak::GUI::CWidget& widget, int width, int height)
{
    widget.SetSize({width, height});
    // A failed ASSERT returns from this function only; the calling test goes on with its next
    // statement.
    ASSERT_TRUE(widget.Create(static_cast<Orvak::GUI::IWidget&>(m_parent)));
    Driver::Pump();
}

std::uint32_t COpenGLTest::Pixel(int x, int y)
{
    // Draws pending changes first, so a test may change a widget and read the pixel straight away.
    Driver::DisplayAll();
    return Driver::PixelAt(m_window, x, y);
}

CSampleLimit::CSampleLimit(int limit)
{
    Platform::AppKit::CEglDevice::LimitSamplesForTesting(limit);
}

CSampleLimit::~CSampleLimit()
{
    Platform::AppKit::CEglDevice::LimitSamplesForTesting(-1);
}
} // namespace OrvakTest::OpenGL

/*
 * Simulates mouse presses on buttons for the widget tests and detaches the buttons from the root
 * at the end of a test.
 */
#include "DataModel/GUIWidgets/ButtonsTestSupport.h"

#include "Platform/AppKit/Driver.h"

namespace Driver = Platform::AppKit::Driver;

namespace OrvakTest
{
void CButtonsTest::TearDown()
{
    // Buttons held as fixture members outlive TearDown, so they are detached before the base class
    // takes its part down.
    m_root.RemoveAllChildren();
    CLightWidgetsTest::TearDown();
}

void CButtonsTest::Press(int x, int y, int button, unsigned modifiers)
{
    m_lowRow = !m_lowRow;
    // For y = 110 the rows are 114 and 104, starting with 114.
    m_pressY = m_lowRow ? y + 4 : y - 6;
    Driver::MouseMove(m_window, 200, 150);
    Driver::MouseMove(m_window, x, m_pressY);
    Driver::MouseMove(m_window, x + 1, m_pressY);
    Driver::MouseDown(m_window, x, m_pressY, button, modifiers);
}

void CButtonsTest::Release(int x, int button, unsigned modifiers)
{
    // Uses the row stored by Press, so a Press has to come first.
    Driver::MouseUp(m_window, x, m_pressY, button, modifiers);
}

void CButtonsTest::Click(int x, int y, unsigned modifiers)
{
    Press(x, y, 0, modifiers);
    Release(x, 0, modifiers);
}
} // namespace OrvakTest

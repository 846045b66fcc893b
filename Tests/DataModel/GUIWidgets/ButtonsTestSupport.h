#pragma once

#include "DataModel/GUIWidgets/TextWidgetsTestSupport.h"

namespace OrvakTest
{
// Buttons in the light widgets' window, pressed as a user does: into the view, over the button,
// then the press. Successive presses alternate between two rows 10 pixels apart, so that separate
// clicks never count as a double click.
class CButtonsTest : public CLightWidgetsTest
{
protected:
    void TearDown() override;

    // Over (x, a row near y) and pressed there.
    void Press(int x, int y, int button = 0, unsigned modifiers = 0);
    // Released where the last press was.
    void Release(int x, int button = 0, unsigned modifiers = 0);
    void Click(int x, int y, unsigned modifiers = 0);
    // The row of the last press.
    [[nodiscard]] int PressY() const { return m_pressY; }

private:
    int m_pressY = 0;
    bool m_lowRow = false;
};
} // namespace OrvakTest

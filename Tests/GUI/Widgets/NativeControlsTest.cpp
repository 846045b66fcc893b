/*
 * Runs one check over five kinds of control: the size a control has before it is placed, and
 * whether it can take the focus once its native view exists.
 */
#include "TestControls.h"
#include "WidgetsTestSupport.h"

#include "Orvak/DataModel/CCaptureText.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Orvak/GUI/Widgets/CButton.h"
#include "Orvak/GUI/Widgets/CTabWidget.h"
#include "Orvak/GUI/Widgets/CTextEditBoxBase.h"

#include <memory>

using namespace Orvak::GUI;
using namespace Orvak::GUI::Widgets;
using Orvak::Core::C2DSize;

using NativeControlsTest = OrvakTest::CNativeControlsTest;

TEST_F(NativeControlsTest, EachControlHasItsSizeAndTakesTheFocus)
{
    // Declared before the cases, so it outlives the text box built on it.
    Orvak::DataModel::CCaptureText text("0.25");
    struct SCase
    {
        const char* name;
        std::unique_ptr<CWidget> widget;
        C2DSize size;
    };
    SCase cases[] = {
        {"button", std::make_unique<CButton>(), {80, 25}},
        {"check box", std::make_unique<OrvakTest::CTestCheckBox>(), {18, 18}},
        {"drop-down list", std::make_unique<OrvakTest::CTestDropDownList>(), {80, 25}},
        {"text box", std::make_unique<CTextEditBoxBase>(text), {75, 23}},
        {"tab widget", std::make_unique<CTabWidget>(), {200, 200}},
    };
    for (SCase& c : cases)
    {
        // Read before Place, so this is the size the constructor gave.
        EXPECT_EQ(c.widget->GetSize(), c.size) << c.name;
        Place(*c.widget, 10, 10);
        EXPECT_TRUE(c.widget->CanTakeFocus()) << c.name;
        FocusView(c.widget->GetNativeView());
        EXPECT_TRUE(c.widget->HasFocus()) << c.name;
        // Destroys the widget before the next one is placed at the same spot.
        c.widget.reset();
    }
}

/*
 * Prepares a key window whose content is filled by one custom widget, and gives tests the calls to
 * work in it. Place creates a control under that widget and lets it draw, ClickOnce presses and
 * releases the mouse over it, and PlatformClassOf names the class its view is built on. SetUp has
 * to run before a control is placed.
 */
#include "WidgetsTestSupport.h"

#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/MessageSend.h"

namespace OrvakTest
{
namespace Runtime = Platform::Runtime;

void CNativeControlsTest::SetUp()
{
    CNativeTest::SetUp();
    m_window = Keep(MakeKeyNativeWindow(NSMakeRect(100, 400, 300, 300), 1));
    m_parent = std::make_unique<Orvak::GUI::CCustomWidget>();
    m_parent->SetSize({300, 300});
    ASSERT_TRUE(m_parent->CreateCustomView(ContentViewOf(m_window)));
}

void CNativeControlsTest::TearDown()
{
    // The parent widget is destroyed before the base class tears down, the reverse of SetUp.
    m_parent.reset();
    CNativeTest::TearDown();
}

void CNativeControlsTest::Place(Orvak::GUI::CWidget& widget, int x, int y)
{
    widget.SetPosition({x, y});
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_TRUE(widget.Create(static_cast<Orvak::GUI::IWidget&>(*m_parent)));
    Platform::AppKit::Driver::Pump();
}

void CNativeControlsTest::ClickOnce(int x, int y, int clickCount)
{
    // Posted now, the release comes while the control tracks the press.
    Platform::Foundation::CThread::Main()->RunLoop().Post(
        [this, x, y] { Platform::AppKit::Driver::MouseUp(m_window, x, y); });
    Platform::AppKit::Driver::MouseDown(m_window, x, y, 0, 0, clickCount);
}

const char* CNativeControlsTest::PlatformClassOf(Orvak::GUI::CWidget& widget)
{
    Runtime::Class* cls = Runtime::GetObjectClass(widget.GetNativeView());
    return cls != nullptr ? Runtime::GetClassName(Runtime::GetSuperclass(cls)) : nullptr;
}
} // namespace OrvakTest

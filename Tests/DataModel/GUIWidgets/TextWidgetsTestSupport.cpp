/*
 * Readies parameters and strings for the text widgets' tests, reads back what a native field
 * shows, and gives light widgets a live window to be drawn in. SetUp makes the window before the
 * adapter puts its view into it, so a derived fixture calls SetUp before Place. Place then adds a
 * widget under the root and pumps events, and TearDown empties the root again.
 */
#include "DataModel/GUIWidgets/TextWidgetsTestSupport.h"

#include "Orvak/GUI/Mac/NativeClassBuilder.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/MessageSend.h"

namespace OrvakTest
{
using Orvak::DataModel::Objects::CParamInfo;

void SetParam(Orvak::DataModel::Objects::CCaptureParam& param, int type, float min, float max, float value,
              const char* name, const char* unit)
{
    // The fourth argument is the default, so the default is the minimum whatever the value: 0 .. 1
    // at 0.5 still defaults to 0.
    param.GetInfo().SetInfo(CParamInfo(type, min, max, min, name, unit, nullptr, nullptr, 1));
    param.SetValue(value);
}

void SetString(Orvak::DataModel::Objects::CCaptureString& string, const char* text, const char* name,
               const char* defaultText)
{
    string.GetInfo().SetName(name);
    string.GetInfo().SetDefault(defaultText);
    string.SetValue(text);
}

std::string FieldText(NativeObject* field)
{
    const Platform::Runtime::CAutoreleaseScope pool;
    return Platform::Foundation::StringText(
        Platform::Runtime::Send<NativeObject*>(field, Orvak::GUI::NativeSelector::Register("stringValue")));
}
} // namespace OrvakTest

#include "Platform/AppKit/Driver.h"

namespace OrvakTest
{
void CLightWidgetsTest::SetUp()
{
    CNativeTest::SetUp();
    m_root.SetSize(m_windowSize);
    m_window = Keep(MakeKeyNativeWindow(NSMakeRect(100, 400, m_windowSize.width, m_windowSize.height), 0));
    ASSERT_TRUE(m_adapter.CreateCustomView(ContentViewOf(m_window)));
    Platform::AppKit::Driver::Pump();
}

void CLightWidgetsTest::TearDown()
{
    // A derived fixture's widgets are destroyed before m_root, a member of this base, so the root
    // lets go of them here.
    m_root.RemoveAllChildren();
    CNativeTest::TearDown();
}

void CLightWidgetsTest::Place(Orvak::GUI::CLightWidget& widget, Orvak::Core::C2DPoint position,
                              Orvak::Core::C2DSize size)
{
    widget.SetPosition(position);
    // The width alone decides: a size of 0 x 20 leaves the widget's own size as it is.
    if (size.width > 0)
        widget.SetSize(size);
    m_root.AddChild(widget, 0);
    Platform::AppKit::Driver::Pump();
}
} // namespace OrvakTest

#pragma once

#include "GUI/Widgets/WidgetsTestSupport.h"

#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"

#include <string>

// Parameters, strings and the texts of native fields for the text widgets' tests, in the 300 x 300
// key window of the native controls' tests.
namespace OrvakTest
{
// A parameter of the type and range, at the value, with a name and a unit.
void SetParam(Orvak::DataModel::Objects::CCaptureParam& param, int type, float min, float max, float value,
              const char* name = "Gain", const char* unit = "dB");
// A string with its name and default text, holding the text.
void SetString(Orvak::DataModel::Objects::CCaptureString& string, const char* text, const char* name = "Title",
               const char* defaultText = "Untitled");
// The text a native text field shows.
[[nodiscard]] std::string FieldText(NativeObject* field);
} // namespace OrvakTest

#include "Orvak/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"
#include "Orvak/Graphics/CColorDrawer.h"

namespace OrvakTest
{
// Light widgets on a white background, in an adapter that fills a key window, 300 x 200 unless a
// fixture's constructor gives another size.
class CLightWidgetsTest : public CNativeTest
{
protected:
    CLightWidgetsTest() = default;
    explicit CLightWidgetsTest(Orvak::Core::C2DSize windowSize) : m_windowSize(windowSize) {}

    void SetUp() override;
    void TearDown() override;

    // Adds the widget at the position (with its size, unless empty), and lets the window draw.
    void Place(Orvak::GUI::CLightWidget& widget, Orvak::Core::C2DPoint position, Orvak::Core::C2DSize size = {});

    Orvak::Core::C2DSize m_windowSize{300, 200};
    Orvak::Graphics::CColorDrawer m_background{Orvak::Graphics::CRGBColor(255, 255, 255), false};
    Orvak::GUI::LightWidgets::CGraphicsLightWidget m_root{&m_background, 0};
    Orvak::GUI::CLightWidgetAdapter m_adapter{&m_root, 0};
    NativeObject* m_window = nullptr;
};
} // namespace OrvakTest

#pragma once

#include "SkinEngine/UI/SkinUITestSupport.h"

#include "Orvak/Core/C2DPoint.h"
#include "Orvak/GUI/ILightWidget.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace OrvakTest
{
// A skin window whose controls, meters and buttons are the elements handler's own; each element with a
// "name" is noted, so that the test reaches its widget. Pictures are plain PNG files of one colour in
// the skin's folder; the pointer acts through the stand-in platform's driver, in window pixels.
class SkinControlsTest : public SkinWindowTest
{
protected:
    using ElementOpen =
        bool (Orvak::SkinEngine::CSkinUIElementsHandler::*)(const Orvak::Containers::IConstNamedAttributes&);

    void SetUp() override;
    // Opens each element with the handler's own operation, noting in m_named and m_namedNative the
    // widgets each element with a "name" opened.
    void OpenNamed(std::initializer_list<std::pair<const char*, ElementOpen>> elements);

    // Loads <SKIN>model content</SKIN> as the plug-in's editor does: the pre-parse, m_beforeLoad, the
    // full parse. The parse report's texts go to m_report.
    bool Load(const std::string& content, const std::string& model = "");
    // Writes an opaque picture of one colour (0xRRGGBB).
    void Picture(const std::string& name, int width, int height, uint32_t rgb = 0x808080);
    // Orders the window in and draws it.
    void Show();

    template <class Widget>
    Widget& Named(const std::string& name)
    {
        auto* widget = dynamic_cast<Widget*>(m_named.at(name));
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
    Orvak::GUI::ILightWidget& Named(const std::string& name) { return *m_named.at(name); }
    // Any parameter of the loaded skin's model, and whether the model can write it.
    Orvak::SkinEngine::CConstParamObject& ConstParam(const char* id);
    bool IsWritable(const char* id);
    // The widget's centre in the window.
    [[nodiscard]] Orvak::Core::C2DPoint CentreOf(const std::string& name);

    void Press(Orvak::Core::C2DPoint at);
    void DragTo(Orvak::Core::C2DPoint to);
    void ReleaseAt(Orvak::Core::C2DPoint at);
    void ClickAt(Orvak::Core::C2DPoint at);

    std::map<std::string, Orvak::GUI::ILightWidget*> m_named;
    // The native widget on top when each named element had opened.
    std::map<std::string, Orvak::GUI::IWidget*> m_namedNative;
    std::string m_report;
    // Names the next loads ask the model for, as a skin referring to them would.
    std::vector<std::string> m_asked;
    // Between the pre-parse and the full parse, where the plug-in's editor adds its own objects.
    std::function<void(Orvak::SkinEngine::CSkinModel&, Orvak::SkinEngine::ISkinModelExposure&)> m_beforeLoad;
};
} // namespace OrvakTest

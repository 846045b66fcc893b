#pragma once
#include "Orvak/DataModel/CCaptureText.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"
#include "Orvak/Graphics/CTextDrawer.h"

namespace Orvak::GUI::LightWidgets
{
// A static text as a light widget, in the platform's text colours; the text, font and format are set
// through GetText and GetTextDrawer.
class CTextLightWidget : public CLightWidget
{
public:
    explicit CTextLightWidget(bool transparent);
    ~CTextLightWidget() override;
    Graphics::I2DGraphics& GetGraphics() override { return m_textDrawer; }
    [[nodiscard]] DataModel::CCaptureText& GetText() { return m_text; }
    [[nodiscard]] Graphics::CTextDrawer& GetTextDrawer() { return m_textDrawer; }

private:
    DataModel::CCaptureText m_text{""};
    Graphics::CTextDrawer m_textDrawer{m_text};
};
} // namespace Orvak::GUI::LightWidgets

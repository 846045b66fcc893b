#pragma once

#include "Orvak/DataModel/GUIWidgets/CImageGroupBoxGraphics.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"

namespace Orvak::DataModel::GUIWidgets
{
// A resizable panel frame of nine images (a skin's "IMAGE_GROUP_BOX"); the mouse passes through it
// to the widgets inside and below.
class CGUIImageGroupBox : public GUI::CLightWidget
{
public:
    CGUIImageGroupBox();
    ~CGUIImageGroupBox() override;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    [[nodiscard]] CImageGroupBoxGraphics& GetBoxGraphics() { return m_graphics; }

private:
    CImageGroupBoxGraphics m_graphics;
};
} // namespace Orvak::DataModel::GUIWidgets

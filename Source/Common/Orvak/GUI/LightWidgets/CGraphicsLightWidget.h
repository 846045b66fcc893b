#pragma once
#include "Orvak/Core/TOwnership.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"
#include "Orvak/Graphics/CImageGraphics.h"

namespace Orvak::GUI::LightWidgets
{
// A light widget showing a drawer made elsewhere; ownership 1 makes the widget delete it.
class CGraphicsLightWidget : public CLightWidget
{
public:
    CGraphicsLightWidget(Graphics::I2DGraphics* graphics, int ownership);
    ~CGraphicsLightWidget() override;
    Graphics::I2DGraphics& GetGraphics() override { return *m_graphics.GetObject(); }

private:
    Core::TOwnership<Graphics::I2DGraphics> m_graphics;
};

// A light widget showing an image; the image and sizes are set through its graphics.
class CBitmapLightWidget : public CLightWidget
{
public:
    CBitmapLightWidget();
    ~CBitmapLightWidget() override;
    Graphics::I2DGraphics& GetGraphics() override { return m_imageGraphics; }
    [[nodiscard]] Graphics::CImageGraphics& GetImageGraphics() { return m_imageGraphics; }

private:
    Graphics::CImageGraphics m_imageGraphics;
};
} // namespace Orvak::GUI::LightWidgets

#pragma once

#include "SkinEngine/UI/SkinControlsTestSupport.h"

#include "Platform/Graphics/TextLine.h"

namespace OrvakTest
{
// Texts measured 10 pixels a character in lines 12 high, whatever the font.
class CCharacterMeasurer final : public Platform::Graphics::ITextMeasurer
{
public:
    CCharacterMeasurer();
    ~CCharacterMeasurer() override;
    CCharacterMeasurer(const CCharacterMeasurer&) = delete;
    CCharacterMeasurer& operator=(const CCharacterMeasurer&) = delete;

    Platform::Graphics::TextMetrics Measure(const char* text, const Platform::Graphics::Font* font) override;

private:
    Platform::Graphics::ITextMeasurer* m_previous;
};

// The controls' window with the texts and the curve graphs noted by "name" too, texts measured by
// CCharacterMeasurer.
class SkinDisplayTest : public SkinControlsTest
{
protected:
    void SetUp() override;
    // Lays the window out again and draws it.
    void Relayout();

    CCharacterMeasurer m_measurer;
};
} // namespace OrvakTest

#include "SkinEngine/UI/SkinDisplayTestSupport.h"

#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Platform/AppKit/Driver.h"

#include <cstring>

namespace OrvakTest
{
namespace
{
using Handler = Orvak::SkinEngine::CSkinUIElementsHandler;
} // namespace

CCharacterMeasurer::CCharacterMeasurer() : m_previous(Platform::Graphics::SetTextMeasurer(this)) {}

CCharacterMeasurer::~CCharacterMeasurer()
{
    Platform::Graphics::SetTextMeasurer(m_previous);
}

Platform::Graphics::TextMetrics CCharacterMeasurer::Measure(const char* text, const Platform::Graphics::Font*)
{
    Platform::Graphics::TextMetrics metrics;
    metrics.width = text != nullptr ? 10.0 * static_cast<double>(std::strlen(text)) : 0.0;
    metrics.ascent = 9.0;
    metrics.descent = 3.0;
    metrics.inkBounds = {0.0, -3.0, metrics.width, 9.0};
    return metrics;
}

void SkinDisplayTest::SetUp()
{
    SkinControlsTest::SetUp();
    OpenNamed({
        {"TEXT", &Handler::OnTextOpen},
        {"TEXT_FIELD", &Handler::OnTextFieldOpen},
        {"PARAM_TEXT", &Handler::OnParamTextOpen},
        {"PARAM_TEXT_CONTROL", &Handler::OnParamTextControlOpen},
        {"CURVE_GRAPH", &Handler::OnCurveGraphOpen},
        {"XY_CURVES_GRAPH", &Handler::OnXYCurvesGraphOpen},
        {"CURVE_GRID", &Handler::OnCurveGridOpen},
        {"CURVE_XSCALE", &Handler::OnCurveXScaleOpen},
        {"CURVE_YSCALE", &Handler::OnCurveYScaleOpen},
    });
}

void SkinDisplayTest::Relayout()
{
    Show();
    Turn();
    Platform::AppKit::Driver::DisplayAll();
}
} // namespace OrvakTest

/*
 * Extends the controls' fixture to text and curve elements, so that a test can load them and find
 * them by name.
 */
#include "SkinEngine/UI/SkinDisplayTestSupport.h"

#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Platform/AppKit/Driver.h"

namespace OrvakTest
{
namespace
{
using Handler = Orvak::SkinEngine::CSkinUIElementsHandler;
} // namespace

void SkinDisplayTest::SetUp()
{
    // The base comes first; the elements below are added to what it has prepared.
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
    // Drawing comes last, so the pixels show the new layout.
    Show();
    Turn();
    Platform::AppKit::Driver::DisplayAll();
}
} // namespace OrvakTest

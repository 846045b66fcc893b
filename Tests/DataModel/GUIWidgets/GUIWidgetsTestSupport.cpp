/*
 * Builds curves for the widget tests and filters recorded surface calls into the strokes, colors
 * or positions a test compares. The filters keep drawing order and return copies, which stay valid
 * after the surface is cleared.
 */
#include "DataModel/GUIWidgets/GUIWidgetsTestSupport.h"

namespace OrvakTest
{
using Orvak::DataModel::Objects::CParamInfo;

CParamInfo Axis(float min, float max, float defaultValue)
{
    return CParamInfo(Orvak::DataModel::Objects::kParamTypeContinuous, min, max, defaultValue, nullptr, nullptr,
                      nullptr, nullptr, 1);
}

// The value goes in last, so whoever reacts to it finds both new axes in place.
void SetCurve(Orvak::DataModel::Objects::CCaptureCurve& curve, const CParamInfo& x, const CParamInfo& y,
              std::function<float(float)> function)
{
    curve.GetInfo().SetXInfo(x);
    curve.GetInfo().SetYInfo(y);
    curve.SetValue(CTestCurve(std::move(function)));
}

std::vector<SSurfaceCall> Strokes(const CRecordingSurface& surface)
{
    std::vector<SSurfaceCall> strokes;
    // Calls without points, such as SetColor, are dropped.
    for (const SSurfaceCall& call : surface.Calls())
        if (!call.points.empty())
            strokes.push_back(call);
    return strokes;
}

std::vector<Orvak::Graphics::CRGBColor> LineColors(const CRecordingSurface& surface)
{
    std::vector<Orvak::Graphics::CRGBColor> colors;
    // Lines recorded before any SetColor get this default color.
    Orvak::Graphics::CRGBColor current;
    for (const SSurfaceCall& call : surface.Calls())
    {
        if (call.operation == "SetColor")
            current = call.color;
        else if (call.operation == "DrawLine")
            colors.push_back(current);
    }
    return colors;
}

std::vector<int> VerticalLines(const CRecordingSurface& surface)
{
    std::vector<int> lines;
    // A line from (5, 0) to (5, 9) gives 5. One of zero length is skipped, and the cast cuts a
    // fraction off, 7.5 to 7.
    for (const SSurfaceCall& call : surface.Calls("DrawLine"))
        if (call.points[0].x == call.points[1].x && call.points[0].y != call.points[1].y)
            lines.push_back(static_cast<int>(call.points[0].x));
    return lines;
}

std::vector<int> HorizontalLines(const CRecordingSurface& surface)
{
    std::vector<int> lines;
    for (const SSurfaceCall& call : surface.Calls("DrawLine"))
        if (call.points[0].y == call.points[1].y && call.points[0].x != call.points[1].x)
            lines.push_back(static_cast<int>(call.points[0].y));
    return lines;
}
} // namespace OrvakTest

#pragma once

#include "Graphics/SurfaceTestSupport.h"

#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/Math/IFunction.h"

#include <functional>
#include <vector>

// Curves, axes and readings of recorded drawings for the graph widgets' tests.
namespace OrvakTest
{
// A curve given by a function of the test, not saved.
class CTestCurve : public virtual Orvak::Math::IFunction
{
public:
    explicit CTestCurve(std::function<float(float)> function) : m_function(std::move(function)) {}

    float Evaluate(float x) const override { return m_function(x); }
    IFunction* Clone() const override { return new CTestCurve(m_function); }
    const char* GetTypeName() const override { return nullptr; }
    bool Serialize(Orvak::Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Orvak::Serialization::IReadDataStream&) override { return false; }

private:
    std::function<float(float)> m_function;
};

// A continuous parameter description.
[[nodiscard]] Orvak::DataModel::Objects::CParamInfo Axis(float min, float max, float defaultValue);

// A curve over the two axes whose value is the function.
void SetCurve(Orvak::DataModel::Objects::CCaptureCurve& curve, const Orvak::DataModel::Objects::CParamInfo& x,
              const Orvak::DataModel::Objects::CParamInfo& y, std::function<float(float)> function);

// The drawn lines, points and polylines of a recording, in order.
[[nodiscard]] std::vector<SSurfaceCall> Strokes(const CRecordingSurface& surface);

// For each line drawn, the colour set last before it.
[[nodiscard]] std::vector<Orvak::Graphics::CRGBColor> LineColors(const CRecordingSurface& surface);

// The x of each vertical line (or the y of each horizontal one) drawn, in order.
[[nodiscard]] std::vector<int> VerticalLines(const CRecordingSurface& surface);
[[nodiscard]] std::vector<int> HorizontalLines(const CRecordingSurface& surface);
} // namespace OrvakTest

#pragma once

#include "DataModel/GUIWidgets/GUIWidgetsTestSupport.h"

#include "Orvak/DataModel/Objects/CCaptureSurface.h"
#include "Orvak/Math/IBinaryFunction.h"

#include <functional>
#include <utility>

// Surfaces for the tests of the colour map and the 3D objects.
namespace OrvakTest
{
// A surface given by a function of the test, not saved.
class CTestSurface : public virtual Orvak::Math::IBinaryFunction
{
public:
    explicit CTestSurface(std::function<float(float, float)> function) : m_function(std::move(function)) {}

    float Evaluate(float x, float y) const override { return m_function(x, y); }
    IBinaryFunction* Clone() const override { return new CTestSurface(m_function); }
    const char* GetTypeName() const override { return nullptr; }
    bool Serialize(Orvak::Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Orvak::Serialization::IReadDataStream&) override { return false; }

private:
    std::function<float(float, float)> m_function;
};

// A surface over x, y and z from 0 to 1 (defaults 0), so that a value is its own position.
inline void SetUnitSurface(Orvak::DataModel::Objects::CCaptureSurface& surface,
                           std::function<float(float, float)> function)
{
    surface.GetInfo().SetXInfo(Axis(0.0f, 1.0f, 0.0f));
    surface.GetInfo().SetYInfo(Axis(0.0f, 1.0f, 0.0f));
    surface.GetInfo().SetZInfo(Axis(0.0f, 1.0f, 0.0f));
    surface.SetValue(CTestSurface(std::move(function)));
}
} // namespace OrvakTest

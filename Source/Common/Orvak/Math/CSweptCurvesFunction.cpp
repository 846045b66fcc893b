#include "Orvak/Math/CSweptCurvesFunction.h"

#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/SaveKeys.h"
#include "Orvak/Runtime/TObjectFactory.h"
#include "Orvak/Serialization/CTypeSerializer.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/Serialization/TRuntimeDeSerializer.h"
#include "Orvak/Serialization/TVectorSerializer.h"

#include <memory>

namespace Orvak::Math
{
using namespace SaveKeys;

namespace
{
using Curves = Core::TDynamicVector<IFunction*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

// The curve slots seen as a list of typed-pointer writers, for the list serializer.
class CCurveWriters
{
public:
    explicit CCurveWriters(const Curves& curves) : m_curves(curves) {}

    [[nodiscard]] int GetCount() const { return m_curves.GetCount(); }
    Serialization::CTypeSerializer operator[](int index) const
    {
        return Serialization::CTypeSerializer(m_curves[index]);
    }

private:
    const Curves& m_curves;
};
} // namespace

CSweptCurvesFunction::CSweptCurvesFunction() : m_defaultFunction(new CConstantFunction(0.0f))
{
}

CSweptCurvesFunction::CSweptCurvesFunction(const CSweptCurvesFunction& source)
    : m_defaultFunction(source.m_defaultFunction->Clone()), m_ring(source.m_ring)
{
    const int count = source.m_curves.GetCount();
    m_curves.Resize(count, true);
    for (int i = 0; i < count; ++i)
    {
        const IFunction* curve = source.m_curves[i];
        m_curves[i] = curve != nullptr ? curve->Clone() : nullptr;
    }
}

CSweptCurvesFunction::~CSweptCurvesFunction()
{
    Clear();
    delete m_defaultFunction;
}

void CSweptCurvesFunction::Clear()
{
    for (int i = 0; i < m_curves.GetCount(); ++i)
    {
        delete m_curves[i];
        m_curves[i] = nullptr;
    }
    m_curves.Resize(0, true);
    m_ring.Empty();
}

void CSweptCurvesFunction::SetSize(int n)
{
    Clear();
    const int size = CSweptTimeRing::RingSize(n);
    m_curves.Resize(size, true);
    m_ring.Resize(size);
}

void CSweptCurvesFunction::SetDuration(float seconds)
{
    m_ring.SetDuration(seconds);
}

void CSweptCurvesFunction::SetDefaultFunction(const IFunction& function)
{
    // Cloned first: the function given may be the default itself.
    const IFunction* clone = function.Clone();
    delete m_defaultFunction;
    m_defaultFunction = clone;
}

bool CSweptCurvesFunction::AddCurve(float time, const IFunction& curve)
{
    const int slot = m_ring.Advance(time);
    if (slot < 0)
        return false;
    IFunction* clone = curve.Clone();
    delete m_curves[slot];
    m_curves[slot] = clone;
    return true;
}

bool CSweptCurvesFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    const CCurveWriters writers(m_curves);
    using CurvesWriter = Serialization::TVectorSerializer<CCurveWriters>;
    bool result = stream.WriteInt(kVersionKey, kVersion);
    result = stream.WriteObject(kValuesKey, CurvesWriter(&writers, kValuePrefix)) && result;
    result = m_ring.WriteTimes(stream) && result;
    result = m_ring.WriteIndexes(stream) && result;
    result = stream.WriteObject(kDefaultValueKey, Serialization::CTypeSerializer(m_defaultFunction)) && result;
    return result;
}

const char* CSweptCurvesFunction::GetTypeName() const
{
    return kTypeGUID;
}

float CSweptCurvesFunction::EvaluateCurve(int slot, float y) const
{
    const IFunction* curve = m_curves[slot];
    return (curve != nullptr ? curve : m_defaultFunction)->Evaluate(y);
}

float CSweptCurvesFunction::Evaluate(float x, float y) const
{
    const CSweptTimeRing::CPosition position = m_ring.Locate(x);
    switch (position.kind)
    {
    case CSweptTimeRing::CPosition::kNewest:
        return EvaluateCurve(position.slot, y);
    case CSweptTimeRing::CPosition::kBetween:
    {
        const float before = EvaluateCurve(position.slot, y);
        const float after = EvaluateCurve(position.nextSlot, y);
        return position.Interpolate(before, after);
    }
    case CSweptTimeRing::CPosition::kDefault:
        break;
    }
    return m_defaultFunction->Evaluate(y);
}

IBinaryFunction* CSweptCurvesFunction::Clone() const
{
    return new CSweptCurvesFunction(*this);
}

bool CSweptCurvesFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    Clear();
    delete m_defaultFunction;
    m_defaultFunction = nullptr;

    int version = 0;
    stream.ReadInt(kVersionKey, version);

    using Reader = Serialization::TRuntimeDeSerializer<IFunction>;
    Core::TDynamicVector<Reader, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> readers;
    Serialization::TDynamicVectorDeSerializer<decltype(readers)> list(&readers, kValuePrefix);
    bool result = stream.ReadObject(kValuesKey, list);
    if (result)
    {
        m_curves.Resize(readers.GetCount(), true);
        for (int i = 0; i < readers.GetCount(); ++i)
            m_curves[i] = readers[i].GetObject();
    }
    else
    {
        for (int i = 0; i < readers.GetCount(); ++i)
            delete readers[i].GetObject();
    }

    result = m_ring.ReadTimes(stream) && result;
    result = m_ring.ReadIndexes(stream) && result;

    Reader defaultReader;
    const bool defaultRead = stream.ReadObject(kDefaultValueKey, defaultReader);
    std::unique_ptr<IFunction> defaultFunction(defaultReader.GetObject());
    if (!defaultRead || defaultFunction == nullptr)
        defaultFunction = std::make_unique<CConstantFunction>(0.0f);
    m_defaultFunction = defaultFunction.release();
    result = defaultRead && result;

    if (!m_ring.IsConsistent(m_curves.GetCount()))
    {
        Clear();
        m_ring.Invalidate();
        SetDefaultFunction(CConstantFunction(0.0f));
        return false;
    }
    return result;
}

bool CSweptCurvesFunction::Register()
{
    return Runtime::RegisterClass<CSweptCurvesFunction, IBinaryFunction>();
}
} // namespace Orvak::Math

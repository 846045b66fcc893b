/*
 * Keeps a ring of recorded curves and evaluates the surface they form over time. m_ring holds the
 * times and decides which slot a new curve takes and which slots an evaluation needs; m_curves
 * holds the curves under the same slot numbers, so the two must have the same size. SetSize has to
 * come before AddCurve, which records nothing in a ring without slots. A null slot evaluates as
 * the default function. Saving and reading go through small adapters that present the slots as an
 * indexed list.
 */
#include "Orvak/Math/CSweptCurvesFunction.h"

#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Runtime/TObjectFactory.h"
#include "Orvak/Serialization/CTypeSerializer.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"
#include "Orvak/Serialization/TRuntimeDeSerializer.h"
#include "Orvak/Serialization/TVectorSerializer.h"

#include <memory>

namespace Orvak::Math
{
namespace
{

using Curves = std::vector<std::unique_ptr<const IFunction>>;

// The curve slots seen as a list of typed-pointer writers, for the list serializer.
class CCurveWriters
{
public:
    // Keeps a reference, so the curves must outlive the writer; in Serialize it lasts for that one
    // call.
    explicit CCurveWriters(const Curves& curves) : m_curves(curves) {}

    [[nodiscard]] int GetCount() const { return static_cast<int>(m_curves.size()); }
    Serialization::CTypeSerializer operator[](int index) const
    {
        return Serialization::CTypeSerializer(m_curves[static_cast<size_t>(index)].get());
    }

private:
    const Curves& m_curves;
};

// One curve read back through the object factory, owned from the moment it exists.
class CCurveReader : public virtual Serialization::IDeSerialize
{
public:
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        Serialization::TRuntimeDeSerializer<IFunction> reader;
        const bool read = reader.DeSerialize(stream);
        // Taken over whether or not the read succeeded, so an object left by a failed read is
        // still deleted.
        m_curve.reset(reader.GetObject());
        return read;
    }

    std::unique_ptr<const IFunction> Take() { return std::move(m_curve); }

private:
    std::unique_ptr<const IFunction> m_curve;
};

// The curve slots as a list of readers, for the list deserializer.
class CCurveReaders
{
public:
    [[nodiscard]] int GetCount() const { return static_cast<int>(m_readers.size()); }
    void Resize(int count, bool) { m_readers.resize(static_cast<size_t>(count)); }
    CCurveReader& operator[](int index) { return m_readers[static_cast<size_t>(index)]; }

    // A slot read as null stays null in its place, since dropping it would shift the later curves
    // against their times.
    Curves TakeCurves()
    {
        Curves curves;
        curves.reserve(m_readers.size());
        for (CCurveReader& reader : m_readers)
            curves.push_back(reader.Take());
        return curves;
    }

private:
    std::vector<CCurveReader> m_readers;
};

std::unique_ptr<const IFunction> CloneOf(const IFunction* function)
{
    return std::unique_ptr<const IFunction>(function != nullptr ? function->Clone() : nullptr);
}

std::unique_ptr<const IFunction> ConstantZero()
{
    return std::make_unique<CConstantFunction>(0.0f);
}
} // namespace

CSweptCurvesFunction::CSweptCurvesFunction() : m_defaultFunction(ConstantZero())
{
}

CSweptCurvesFunction::CSweptCurvesFunction(const CSweptCurvesFunction& source)
    : m_defaultFunction(source.m_defaultFunction->Clone()), m_ring(source.m_ring)
{
    // Each clone is owned as soon as it exists, so a clone that throws unwinds all the others.
    m_curves.reserve(source.m_curves.size());
    // Null slots are copied as null, so the slot numbers still match the copied ring.
    for (const auto& curve : source.m_curves)
        m_curves.push_back(CloneOf(curve.get()));
    // CopyInPlace requires one target per slot, and this constructor is where they are sized.
    m_curveTargets.resize(m_curves.size());
}

// Goes from the default function to the curves and then the ring, stopping at the first part that
// refuses. A false result can therefore follow parts already copied and does not mean that the
// object is unchanged.
bool CSweptCurvesFunction::CopyInPlace(const IBinaryFunction& source)
{
    const CSweptCurvesFunction* swept = AsExactClass(*this, source);
    if (swept == nullptr || swept->m_curves.size() != m_curves.size() || m_curveTargets.size() != m_curves.size() ||
        !m_defaultTarget.Copy(m_defaultFunction.get(), true, swept->m_defaultFunction.get()))
        return false;
    for (size_t i = 0; i < m_curves.size(); ++i)
    {
        if (!m_curveTargets[i].Copy(m_curves[i].get(), true, swept->m_curves[i].get()))
            return false;
    }
    return m_ring.CopyInPlace(swept->m_ring);
}

CSweptCurvesFunction::~CSweptCurvesFunction() = default;

void CSweptCurvesFunction::Clear()
{
    // Swapping with an empty vector releases the storage too, which clear() would keep.
    Curves().swap(m_curves);
    m_ring.Empty();
}

void CSweptCurvesFunction::SetSize(int n)
{
    Clear();
    // The rounded size is used for both containers, so every slot that Advance returns exists in
    // m_curves.
    const int size = CSweptTimeRing::RingSize(n);
    m_curves.resize(static_cast<size_t>(size));
    m_ring.Resize(size);
}

void CSweptCurvesFunction::SetDuration(float seconds)
{
    m_ring.SetDuration(seconds);
}

void CSweptCurvesFunction::SetDefaultFunction(const IFunction& function)
{
    // Cloned first: the function given may be the default itself.
    m_defaultFunction.reset(function.Clone());
}

bool CSweptCurvesFunction::AddCurve(float time, const IFunction& curve)
{
    const int slot = m_ring.Advance(time);
    if (slot < 0)
        return false;
    // The clone is made before reset deletes the slot's old curve, which in a full ring is the
    // oldest one.
    m_curves[static_cast<size_t>(slot)].reset(curve.Clone());
    return true;
}

bool CSweptCurvesFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    const CCurveWriters writers(m_curves);
    const Serialization::TVectorSerializer<CCurveWriters> curvesWriter(&writers, CSweptTimeRing::kValuePrefix);
    bool result = stream.WriteInt(CSweptTimeRing::kVersionKey, CSweptTimeRing::kVersion);
    // The call stands before && so that a failed write does not stop the later items from being
    // tried.
    result = stream.WriteObject(CSweptTimeRing::kValuesKey, curvesWriter) && result;
    result = m_ring.WriteTimes(stream) && result;
    result = m_ring.WriteIndexes(stream) && result;
    const Serialization::CTypeSerializer defaultWriter(m_defaultFunction.get());
    result = stream.WriteObject(CSweptTimeRing::kDefaultValueKey, defaultWriter) && result;
    return result;
}

const char* CSweptCurvesFunction::GetTypeName() const
{
    return kTypeGUID;
}

float CSweptCurvesFunction::EvaluateCurve(int slot, float y) const
{
    const IFunction* curve = m_curves[static_cast<size_t>(slot)].get();
    return (curve != nullptr ? curve : m_defaultFunction.get())->Evaluate(y);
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
        // Both curves are evaluated at the same y, and only time is interpolated. Results 10 and
        // 20, at a moment 0.3 s into a gap of 0.5 s, give 16.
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

    int version = 0;
    // The result is ignored and the number is not used, so a stream without it can still be read.
    stream.ReadInt(CSweptTimeRing::kVersionKey, version);

    CCurveReaders readers;
    Serialization::TDynamicVectorDeSerializer<CCurveReaders> list(&readers, CSweptTimeRing::kValuePrefix);
    bool result = stream.ReadObject(CSweptTimeRing::kValuesKey, list);
    if (result)
        m_curves = readers.TakeCurves();

    result = m_ring.ReadTimes(stream) && result;
    result = m_ring.ReadIndexes(stream) && result;

    CCurveReader defaultReader;
    const bool defaultRead = stream.ReadObject(CSweptTimeRing::kDefaultValueKey, defaultReader);
    std::unique_ptr<const IFunction> defaultFunction = defaultReader.Take();
    m_defaultFunction = defaultRead && defaultFunction != nullptr ? std::move(defaultFunction) : ConstantZero();
    result = defaultRead && result;

    // A failed list read ends here as well: m_curves is then empty, and the check accepts no ring
    // of fewer than two slots.
    if (!m_ring.IsConsistent(static_cast<int>(m_curves.size())))
    {
        Clear();
        // Needed after Clear, which leaves the indexes as they were read.
        m_ring.Invalidate();
        m_defaultFunction = ConstantZero();
        return false;
    }
    return result;
}

bool CSweptCurvesFunction::Register()
{
    return Runtime::RegisterClass<CSweptCurvesFunction, IBinaryFunction>();
}
} // namespace Orvak::Math

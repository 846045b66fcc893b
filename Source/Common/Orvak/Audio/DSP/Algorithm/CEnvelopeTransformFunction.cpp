/*
 * Evaluates a linear map over a range, saves and restores its five fields, and picks pairs of
 * shared response curves by code. Evaluate works straight from the fields, whether the setters or
 * DeSerialize filled them, so there is no derived state to refresh after a change. The choice of
 * curves is static and independent of those fields. Register makes the class known to the object
 * factory.
 */
#include "Orvak/Audio/DSP/Algorithm/CEnvelopeTransformFunction.h"

#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/TFunction.h"
#include "Orvak/Runtime/TObjectFactory.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/IWriteDataStream.h"

namespace Orvak::Audio::DSP::Algorithm
{
CEnvelopeTransformFunction::CEnvelopeTransformFunction()
    : m_amount(0.0f), m_offset(0.0f), m_min(0.0f), m_max(0.0f), m_reverse(false)
{
}

CEnvelopeTransformFunction::~CEnvelopeTransformFunction() = default;

bool CEnvelopeTransformFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Every item is written even after a failure, so that a partial save loses as little as possible.
    bool result = stream.WriteFloat("amount", m_amount);
    // The call stands to the left of && so that it runs even when result is already false; with
    // the operands swapped, the short circuit would skip the remaining writes.
    result = stream.WriteFloat("offset", m_offset) && result;
    result = stream.WriteFloat("min", m_min) && result;
    result = stream.WriteFloat("max", m_max) && result;
    result = stream.WriteBool("reverse", m_reverse) && result;
    return result;
}

const char* CEnvelopeTransformFunction::GetTypeName() const
{
    return kTypeGUID;
}

float CEnvelopeTransformFunction::Evaluate(float x) const
{
    // With min -1.5, max 1.5, amount 2 and offset 0, an x of 1 gives 2.5 * 2 - 1.5 = 3.5, beyond
    // max; reversed it gives 0.5 * 2 - 1.5 = -0.5. An offset of 0.5 would add half the range, 1.5,
    // to either.
    const float distance = m_reverse ? m_max - x : x - m_min;
    return distance * m_amount + m_min + (m_max - m_min) * m_offset;
}

Math::IFunction* CEnvelopeTransformFunction::Clone() const
{
    // The copy carries all five fields and shares nothing with this object; the raw pointer leaves
    // its deletion to the caller.
    return new CEnvelopeTransformFunction(*this);
}

bool CEnvelopeTransformFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // Values go straight into the fields, so a failure part-way leaves newly read values beside
    // old ones. The item names must match those in Serialize.
    bool result = stream.ReadFloat("amount", m_amount);
    result = stream.ReadFloat("offset", m_offset) && result;
    result = stream.ReadFloat("min", m_min) && result;
    result = stream.ReadFloat("max", m_max) && result;
    result = stream.ReadBool("reverse", m_reverse) && result;
    return result;
}

void CEnvelopeTransformFunction::GetTransferFunctions(int code, const Math::IFunction*& shaping,
                                                      const Math::IFunction*& inverse)
{
    using namespace Math::FunctionsLibrary;
    using Math::TFunction;
    // Codes c and 12 - c hold the same two functions with the roles swapped: 0 shapes with
    // NormLog3 and inverts with NormExp3, 12 does the opposite. A change to one case needs the
    // same change in its mirror.
    switch (code)
    {
    case 0:
        shaping = TFunction<&NormLog3>::GetInstance();
        inverse = TFunction<&NormExp3>::GetInstance();
        break;
    case 1:
        shaping = TFunction<&NormLog2>::GetInstance();
        inverse = TFunction<&NormExp2>::GetInstance();
        break;
    case 2:
        shaping = TFunction<&NormLog1>::GetInstance();
        inverse = TFunction<&NormExp1>::GetInstance();
        break;
    case 4:
        shaping = TFunction<&SquareRoot>::GetInstance();
        inverse = TFunction<&Square>::GetInstance();
        break;
    case 5:
        shaping = TFunction<&NormLog>::GetInstance();
        inverse = TFunction<&NormExp>::GetInstance();
        break;
    case 7:
        shaping = TFunction<&NormExp>::GetInstance();
        inverse = TFunction<&NormLog>::GetInstance();
        break;
    case 8:
        shaping = TFunction<&Square>::GetInstance();
        inverse = TFunction<&SquareRoot>::GetInstance();
        break;
    case 10:
        shaping = TFunction<&NormExp1>::GetInstance();
        inverse = TFunction<&NormLog1>::GetInstance();
        break;
    case 11:
        shaping = TFunction<&NormExp2>::GetInstance();
        inverse = TFunction<&NormLog2>::GetInstance();
        break;
    case 12:
        shaping = TFunction<&NormExp3>::GetInstance();
        inverse = TFunction<&NormLog3>::GetInstance();
        break;
    default: // 3, 6 (linear), 9 and every unknown code
        shaping = TFunction<&Identity>::GetInstance();
        inverse = TFunction<&Identity>::GetInstance();
        break;
    }
}

bool CEnvelopeTransformFunction::Register()
{
    return Runtime::RegisterClass<CEnvelopeTransformFunction, Math::IFunction>();
}
} // namespace Orvak::Audio::DSP::Algorithm

#pragma once

#include "Orvak/Math/IFunction.h"

namespace Orvak::Audio::DSP::Algorithm
{
// A linear map within a range [min, max]: the distance from min is scaled by the amount (or, mirrored,
// the distance from max), then shifted by the offset taken as a fraction of the range. The analyser
// makes its transformed positions with it. Computed in single precision and never clamped: the
// scaling pivots on min, so on [-1.5, 1.5] an amount of 2 maps 0 to 1.5.
//
// The class also carries the system's table of response curves (GetTransferFunctions).
class CEnvelopeTransformFunction : public virtual Math::IFunction
{
public:
    static constexpr const char* kTypeGUID = "{04B682F9-E95D-4c47-846E-E9E4EA5C3BF9}";

    // Every field 0, not reversed: every input maps to 0.
    CEnvelopeTransformFunction();
    CEnvelopeTransformFunction(const CEnvelopeTransformFunction&) = default;
    CEnvelopeTransformFunction& operator=(const CEnvelopeTransformFunction&) = default;
    ~CEnvelopeTransformFunction() override;

    // Saved as "amount", "offset", "min", "max" (floats) and "reverse" (bool), in that order; true
    // only when every write succeeded.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] const char* GetTypeName() const override;
    // Not reversed: (x - min)·amount + min + (max - min)·offset; reversed: (max - x)·amount + ...
    [[nodiscard]] float Evaluate(float x) const override;
    [[nodiscard]] IFunction* Clone() const override;
    // Reads the five items; a missing item keeps its field and makes the result false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    void SetAmount(float amount) { m_amount = amount; }
    void SetOffset(float offset) { m_offset = offset; }
    void SetMin(float min) { m_min = min; }
    void SetMax(float max) { m_max = max; }
    void SetReverse(bool reverse) { m_reverse = reverse; }
    [[nodiscard]] float GetAmount() const { return m_amount; }
    [[nodiscard]] float GetOffset() const { return m_offset; }
    [[nodiscard]] float GetMin() const { return m_min; }
    [[nodiscard]] float GetMax() const { return m_max; }
    [[nodiscard]] bool IsReversed() const { return m_reverse; }

    // The shaping function of a response-curve code and its inverse: shared library functions that
    // the caller never deletes. Codes c and 12 - c are inverse pairs, 6 is linear; a code outside
    // 0..12 gives the identity twice.
    //   0 log3, 1 log2, 2 log1, 3 identity, 4 square root, 5 log, 6 linear,
    //   7 exp, 8 square, 9 identity, 10 exp1, 11 exp2, 12 exp3
    static void GetTransferFunctions(int code, const Math::IFunction*& shaping, const Math::IFunction*& inverse);

    // The object-factory registrations of the class, under its own GUID and under IFunction's. Part
    // of the module's start-up, run once; true when both keys were new.
    static bool Register();

private:
    float m_amount;
    float m_offset;
    float m_min;
    float m_max;
    bool m_reverse;
};
} // namespace Orvak::Audio::DSP::Algorithm

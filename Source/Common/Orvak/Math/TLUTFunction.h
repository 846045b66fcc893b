#pragma once

#include "Orvak/Containers/ICount.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/Math/TICopyInPlace.h"
#include "Orvak/Math/TLookupTable.h"

namespace Orvak::Math
{
// The class GUID of the LUT function over each kind of table.
template <class L>
struct TLUTFunctionGUID;

// A curve given by a lookup table: the audio engine's output curves. Its owner sizes the table, sets
// its range and writes its points through GetTable; readers evaluate the curve, clamped to the table's
// range. A factory-made instance has no points (and evaluates to 0) until its table is read or sized.
//
// Saved as "table": "min", "max", "valuesCount" and "values" (the points as raw floats).
//
// Instances exist over the float tables of the three interpolators.
template <class L>
class TLUTFunction : public virtual IFunction, public virtual TICopyInPlace<IFunction>
{
public:
    static constexpr const char* kTypeGUID = TLUTFunctionGUID<L>::kValue;

    // Builds the table with the same arguments (see TLookupTable).
    explicit TLUTFunction(int count = 0, typename L::Generator generator = nullptr, float min = 0.0f,
                          float max = 0.0f);
    TLUTFunction(const TLUTFunction& source);
    TLUTFunction& operator=(const TLUTFunction&) = delete;
    ~TLUTFunction() override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] const char* GetTypeName() const override;
    [[nodiscard]] float Evaluate(float x) const override;
    [[nodiscard]] IFunction* Clone() const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // Between two LUT functions of exactly this class, with the table's CopyInPlace contract; classes
    // built on this one copy by cloning.
    bool CopyInPlace(const IFunction& source) override;

    [[nodiscard]] L& GetTable() { return m_table; }
    [[nodiscard]] const L& GetTable() const { return m_table; }

private:
    L m_table;
};

// A LUT curve whose table is rotated by a whole number of points, the offset: the position of an
// argument is shifted by the offset and wrapped once at the wrap count (the table's count), so that
// between the last point and the wrap the curve runs toward the trailing guards. An offset outside the
// table (from a damaged stream) is reduced modulo the wrap count.
//
// Saved as "table" and the int "offset".
template <class L>
class TCircularLUTFunction : public virtual IFunction, public virtual Containers::ICount
{
public:
    static constexpr const char* kTypeGUID = "{AAC13163-0B6E-4a60-A1BE-257878A0B336}";

    explicit TCircularLUTFunction(int count = 0, typename L::Generator generator = nullptr, float min = 0.0f,
                                  float max = 0.0f);
    TCircularLUTFunction(const TCircularLUTFunction& source);
    TCircularLUTFunction& operator=(const TCircularLUTFunction&) = delete;
    ~TCircularLUTFunction() override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] const char* GetTypeName() const override;
    [[nodiscard]] float Evaluate(float x) const override;
    [[nodiscard]] IFunction* Clone() const override;
    // A missing "offset" keeps the current one. The wrap count becomes the table's count.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The wrap count.
    [[nodiscard]] int GetCount() const override;
    // The wrap count and the table's count, with the table's SetCount contract.
    void SetCount(int count) override;

private:
    TLUTFunction<L> m_lut;
    int m_offset = 0;
    int m_wrapCount;
};

// The older circular LUT curve, kept so that saved states naming it still load: the argument is
// shifted by offsetValue (in argument units) and wrapped once by the range's width when it passes
// max; below min it is only clamped.
//
// Saved as "table" and the float "offsetValue".
template <class L>
class TDeprecatedCircularLUTFunction : public TLUTFunction<L>
{
public:
    static constexpr const char* kTypeGUID = "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}";

    explicit TDeprecatedCircularLUTFunction(int count = 0, typename L::Generator generator = nullptr,
                                            float min = 0.0f, float max = 0.0f);
    TDeprecatedCircularLUTFunction(const TDeprecatedCircularLUTFunction& source);
    ~TDeprecatedCircularLUTFunction() override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] const char* GetTypeName() const override;
    [[nodiscard]] float Evaluate(float x) const override;
    [[nodiscard]] IFunction* Clone() const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    float m_offsetValue = 0.0f;
};

// Registers the three LUT functions, the circular and the deprecated circular one with the object
// factory, each under its own class GUID and under IFunction's. Part of the module's start-up, run
// once; true when every key was new.
bool RegisterLUTFunctions();

template <>
struct TLUTFunctionGUID<Core::TLookupTable<float, Core::TNearestInterpolator<float, float>>>
{
    static constexpr const char* kValue = "{231C870E-FE12-41c6-8C0D-922CA68AD4F4}";
};

template <>
struct TLUTFunctionGUID<Core::TLookupTable<float, Core::TLinearInterpolator<float, float>>>
{
    static constexpr const char* kValue = "{1AB22102-22F5-45b9-BDAF-54B85C61968F}";
};

template <>
struct TLUTFunctionGUID<Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>>
{
    static constexpr const char* kValue = "{CBE364D9-829B-4dd4-91B0-69DE39D28923}";
};

extern template class TLUTFunction<Core::TLookupTable<float, Core::TNearestInterpolator<float, float>>>;
extern template class TLUTFunction<Core::TLookupTable<float, Core::TLinearInterpolator<float, float>>>;
extern template class TLUTFunction<Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>>;
extern template class TCircularLUTFunction<
    Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>>;
extern template class TDeprecatedCircularLUTFunction<
    Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>>;
} // namespace Orvak::Math

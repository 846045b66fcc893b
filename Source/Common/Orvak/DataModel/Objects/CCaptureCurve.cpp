/*
 * Holds a function together with its description and lets the writable variant swap that function
 * for a clone. SetValue replaces the held function first and notifies afterwards, so listeners
 * that call GetValue read the new curve.
 */
#include "Orvak/DataModel/Objects/CCaptureCurve.h"

#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/TFunction.h"

namespace Orvak::DataModel::Objects
{
namespace
{
using CIdentity = Math::TFunction<&Math::FunctionsLibrary::Identity>;
} // namespace

// Ownership follows the same null test as the function: a null value with owned 0 still gives
// owned 1, because the identity clone belongs to nobody else.
CConstCaptureCurve::CConstCaptureCurve(const Math::IFunction* value, int owned)
    : m_info("", ""),
      m_value(value ? value : CIdentity::GetInstance()->Clone(), value ? owned : 1)
{
}

CConstCaptureCurve::~CConstCaptureCurve() = default;

// The reference is good only until the next SetValue replaces the function.
const Math::IFunction& CConstCaptureCurve::GetValue() const
{
    return *m_value.GetObject();
}

const CCurveInfo& CConstCaptureCurve::GetInfo() const
{
    return m_info;
}

CCurveInfo& CConstCaptureCurve::GetInfo()
{
    return m_info;
}

CCaptureCurve::CCaptureCurve() : CConstCaptureCurve(nullptr, 1) {}

CCaptureCurve::~CCaptureCurve() = default;

void CCaptureCurve::SetValue(const Math::IFunction& value)
{
    // Cloned before the held function goes, which makes passing that function itself safe.
    const Math::IFunction* clone = value.Clone();
    m_value.Replace(clone, 1);
    m_valueChanged.Notify();
}

void CCaptureCurve::Capture()
{
    m_capture.Capture();
}

void CCaptureCurve::Release()
{
    m_capture.Release();
}
} // namespace Orvak::DataModel::Objects

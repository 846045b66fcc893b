/*
 * Holds a function of two variables with its description and lets the writable class replace it.
 * The holder has a function from construction on, an average when none was given, so GetValue
 * dereferences it without a check. SetValue puts a clone in its place first and notifies
 * afterwards.
 */
#include "Orvak/DataModel/Objects/CCaptureSurface.h"

#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/TBinaryFunction.h"

namespace Orvak::DataModel::Objects
{
namespace
{
using CAverage = Math::TBinaryFunction<&Math::FunctionsLibrary::Average>;
} // namespace

// The owned argument counts only for a function passed in. The substitute is a clone made here, so
// ownership is forced to 1: (nullptr, 0) still deletes its average.
CConstCaptureSurface::CConstCaptureSurface(const Math::IBinaryFunction* value, int owned)
    : m_info("", ""),
      m_value(value ? value : CAverage::GetInstance()->Clone(), value ? owned : 1)
{
}

CConstCaptureSurface::~CConstCaptureSurface() = default;

const Math::IBinaryFunction& CConstCaptureSurface::GetValue() const
{
    return *m_value.GetObject();
}

const CSurfaceInfo& CConstCaptureSurface::GetInfo() const
{
    return m_info;
}

CSurfaceInfo& CConstCaptureSurface::GetInfo()
{
    return m_info;
}

CCaptureSurface::CCaptureSurface() : CConstCaptureSurface(nullptr, 1) {}

CCaptureSurface::~CCaptureSurface() = default;

void CCaptureSurface::SetValue(const Math::IBinaryFunction& value)
{
    // Cloned before the held function goes, which makes passing that function itself safe.
    const Math::IBinaryFunction* clone = value.Clone();
    // References obtained from an earlier GetValue name the function replaced here, so callers
    // must not keep them across a SetValue.
    m_value.Replace(clone, 1);
    m_valueChanged.Notify();
}

void CCaptureSurface::Capture()
{
    m_capture.Capture();
}

void CCaptureSurface::Release()
{
    m_capture.Release();
}
} // namespace Orvak::DataModel::Objects

/*
 * Drives a target parameter from a source parameter in one direction. Synchronize does the work:
 * it reads the source, remembers the value, maps it and writes the target, either absolutely or as
 * a difference. The setters change the mapping and then call Resynchronize, which goes through
 * Synchronize unless the link is modify-only.
 */
#include "Orvak/DataModel/Objects/CCaptureParamLink.h"

#include "Orvak/Audio/DSP/Algorithm/CEnvelopeTransformFunction.h"
#include "Orvak/DataModel/CLinkWrite.h"
#include "Orvak/DataModel/Objects/ParamMapping.h"
#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/TFunction.h"

namespace Orvak::DataModel::Objects
{
namespace
{
const Math::IFunction* Identity()
{
    return Math::TFunction<&Math::FunctionsLibrary::Identity>::GetInstance();
}
} // namespace

CCaptureParamLink::CCaptureParamLink(CaptureParamSource* source, CaptureParamTarget* target)
    : TCaptureObjectLink(source, target),
      m_function(Identity(), 0),
      m_reversed(false),
      m_normalized(false),
      m_diffMode(false),
      m_lastSourceValue(0.0f)
{
}

CCaptureParamLink::~CCaptureParamLink() = default;

void CCaptureParamLink::SetFunction(const Math::IFunction* function, int owned)
{
    // m_function is given the identity instead of null because MapValue dereferences it unchecked.
    if (function == nullptr)
        m_function.Replace(Identity(), 0);
    else
        m_function.Replace(function, owned);
    Resynchronize();
}

void CCaptureParamLink::SetResponseCurve(int code)
{
    const Math::IFunction* shaping = nullptr;
    // Only needed because the call fills both; the link never maps backwards.
    const Math::IFunction* inverse = nullptr;
    Audio::DSP::Algorithm::CEnvelopeTransformFunction::GetTransferFunctions(code, shaping, inverse);
    m_function.Replace(shaping, 0);
    Resynchronize();
}

void CCaptureParamLink::SetNormalized(bool normalized)
{
    if (normalized == m_normalized)
        return;
    m_normalized = normalized;
    Resynchronize();
}

void CCaptureParamLink::SetDiffMode(bool diffMode)
{
    if (diffMode == m_diffMode)
        return;
    m_diffMode = diffMode;
    if (!diffMode)
        Resynchronize();
}

bool CCaptureParamLink::IsDiffMode() const
{
    return m_diffMode;
}

void CCaptureParamLink::SetReversed(bool reversed)
{
    if (reversed == m_reversed)
        return;
    m_reversed = reversed;
    const Core::CLifeline::CWatch link(m_lifeline);
    Resynchronize();
    if (link.IsAlive())
        m_reversedChanged.Notify();
}

bool CCaptureParamLink::IsReversed() const
{
    return m_reversed;
}

Core::IEventProvider& CCaptureParamLink::GetReversedChangedEventProvider()
{
    return m_reversedChanged;
}

void CCaptureParamLink::Synchronize()
{
    if (m_source == nullptr)
        return;
    const float value = m_source->GetValue();
    const float last = m_lastSourceValue;
    // Stored before any return or write, so the next difference starts here even if nothing is
    // written now.
    m_lastSourceValue = value;
    if ((m_modifyOnly && value == last) || m_target == nullptr)
        return;
    // For a target range of 0 to 10, the identity and reversed, a source of 3 writes 0 + 10 - 3 =
    // 7. In difference mode, a source going from 2 to 5 with the target at 6 writes 6 + 5 - 8 = 3.
    const float written = m_diffMode ? m_target->GetValue() + MapValue(value) - MapValue(last) : MapValue(value);
    // The last thing the link does: what the target sets off may let the link go (a collection's count
    // that drops the item the link belongs to).
    const CLinkWrite write(dynamic_cast<const void*>(this), IsInItem());
    m_target->SetValue(written);
}

void CCaptureParamLink::OnEnabled()
{
    // Otherwise the first difference would include what the source did while the link was
    // disabled.
    if (m_source != nullptr)
        m_lastSourceValue = m_source->GetValue();
}

// Requires both source and target; Synchronize checks them before calling.
float CCaptureParamLink::MapValue(float value) const
{
    return MapParamValue(*m_function.GetObject(), m_source->GetInfo(), m_target->GetInfo(), m_normalized, m_reversed,
                         value);
}

void CCaptureParamLink::Resynchronize()
{
    // A modify-only link waits for the source to change before a new mapping reaches the target.
    if (!m_modifyOnly)
        Synchronize();
}
} // namespace Orvak::DataModel::Objects

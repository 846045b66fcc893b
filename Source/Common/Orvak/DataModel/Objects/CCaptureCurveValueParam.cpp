/*
 * Computes a curve's value at another parameter on each read, while the base class's slots forward
 * the value and capture events of both sources. The curve needs one listener more than a slot
 * offers, for its description, so SetCurve adds and removes that one itself.
 */
#include "Orvak/DataModel/Objects/CCaptureCurveValueParam.h"

namespace Orvak::DataModel::Objects
{
CCaptureCurveValueParam::CCaptureCurveValueParam(TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>* curve,
                                                 TIConstCaptureObject<float, IConstParamInfo>* xParam)
    : CBaseValueParam(kSourceCount), m_infoListener(this, &CCaptureCurveValueParam::OnCurveInfoChanged)
{
    SetCurve(curve);
    SetXParam(xParam);
}

CCaptureCurveValueParam::~CCaptureCurveValueParam()
{
    // Has to happen here, while the slots and the info listener still exist; otherwise the sources
    // would keep listeners of a destroyed object.
    Disconnect();
}

void CCaptureCurveValueParam::Disconnect()
{
    SetCurve(nullptr);
    SetXParam(nullptr);
}

float CCaptureCurveValueParam::GetValue() const
{
    if (m_curve == nullptr || m_xParam == nullptr)
        return m_info.GetDefault();
    return m_curve->GetValue().Evaluate(m_xParam->GetValue());
}

void CCaptureCurveValueParam::SetCurve(TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>* curve)
{
    if (m_curve != nullptr)
    {
        m_curve->GetInfo().GetInfoChangedEventProvider().RemoveListener(m_infoListener);
        // Nulled before Detach, which may fire capture-released: a listener reading GetValue then
        // gets the default instead of the curve being left.
        m_curve = nullptr;
        GetSource(kCurveSource).Detach();
    }
    m_curve = curve;
    if (m_curve == nullptr)
        return;
    m_info.SetInfo(m_curve->GetInfo().GetYInfo());
    GetSource(kCurveSource).Attach(m_curve);
    m_curve->GetInfo().GetInfoChangedEventProvider().AddListener(m_infoListener);
}

void CCaptureCurveValueParam::SetXParam(TIConstCaptureObject<float, IConstParamInfo>* xParam)
{
    // Nulled first for the same reason as the curve in SetCurve.
    m_xParam = nullptr;
    GetSource(kXSource).Detach();
    m_xParam = xParam;
    if (m_xParam != nullptr)
        GetSource(kXSource).Attach(m_xParam);
}

void CCaptureCurveValueParam::OnCurveInfoChanged()
{
    if (m_curve != nullptr)
        m_info.SetInfo(m_curve->GetInfo().GetYInfo());
}
} // namespace Orvak::DataModel::Objects

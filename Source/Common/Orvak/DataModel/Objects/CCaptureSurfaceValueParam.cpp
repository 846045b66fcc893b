/*
 * Evaluates a surface at the point given by two parameters, anew on each read. Every source has a
 * pointer that GetValue uses and an indexed slot in the base that carries its events, and the
 * setters keep the two in step. The surface has a further listener on its description, through
 * which its z axis becomes this parameter's own description.
 */
#include "Orvak/DataModel/Objects/CCaptureSurfaceValueParam.h"

namespace Orvak::DataModel::Objects
{
CCaptureSurfaceValueParam::CCaptureSurfaceValueParam(
    TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>* surface,
    TIConstCaptureObject<float, IConstParamInfo>* xParam, TIConstCaptureObject<float, IConstParamInfo>* yParam)
    : CBaseValueParam(kSourceCount), m_infoListener(this, &CCaptureSurfaceValueParam::OnSurfaceInfoChanged)
{
    SetSurface(surface);
    SetXParam(xParam);
    SetYParam(yParam);
}

CCaptureSurfaceValueParam::~CCaptureSurfaceValueParam()
{
    // Done while m_infoListener is still alive, so the surface's description is not left with a
    // destroyed listener.
    Disconnect();
}

void CCaptureSurfaceValueParam::Disconnect()
{
    SetSurface(nullptr);
    SetXParam(nullptr);
    SetYParam(nullptr);
}

float CCaptureSurfaceValueParam::GetValue() const
{
    // Removing a surface does not reset m_info, so the z axis last copied still supplies the
    // default: if that was 0.5, the parameter reads 0.5 once any source is gone.
    if (m_surface == nullptr || m_xParam == nullptr || m_yParam == nullptr)
        return m_info.GetDefault();
    return m_surface->GetValue().Evaluate(m_xParam->GetValue(), m_yParam->GetValue());
}

void CCaptureSurfaceValueParam::SetSurface(
    TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>* surface)
{
    if (m_surface != nullptr)
    {
        // Both registrations are undone while the old pointer is still known. The pointer is then
        // cleared before Detach, so a read made during Detach gives the default.
        m_surface->GetInfo().GetInfoChangedEventProvider().RemoveListener(m_infoListener);
        m_surface = nullptr;
        GetSource(kSurfaceSource).Detach();
    }
    m_surface = surface;
    if (m_surface == nullptr)
        return;
    // Copied before the surface's events are attached, so they find the matching description in
    // place. m_surface is already set, so a description listener may read the value.
    m_info.SetInfo(m_surface->GetInfo().GetZInfo());
    GetSource(kSurfaceSource).Attach(m_surface);
    m_surface->GetInfo().GetInfoChangedEventProvider().AddListener(m_infoListener);
}

void CCaptureSurfaceValueParam::SetXParam(TIConstCaptureObject<float, IConstParamInfo>* xParam)
{
    SetParam(m_xParam, kXSource, xParam);
}

void CCaptureSurfaceValueParam::SetYParam(TIConstCaptureObject<float, IConstParamInfo>* yParam)
{
    SetParam(m_yParam, kYSource, yParam);
}

// The slot is a reference to m_xParam or m_yParam, so the member itself changes. It is null while
// the old source is detached, and passing the same parameter again simply detaches and attaches it
// anew.
void CCaptureSurfaceValueParam::SetParam(TIConstCaptureObject<float, IConstParamInfo>*& slot, int sourceIndex,
                                         TIConstCaptureObject<float, IConstParamInfo>* param)
{
    slot = nullptr;
    GetSource(sourceIndex).Detach();
    slot = param;
    if (slot != nullptr)
        GetSource(sourceIndex).Attach(slot);
}

void CCaptureSurfaceValueParam::OnSurfaceInfoChanged()
{
    // The handler is not told what changed, so z is copied whole even when only another part of
    // the description differs.
    if (m_surface != nullptr)
        m_info.SetInfo(m_surface->GetInfo().GetZInfo());
}
} // namespace Orvak::DataModel::Objects

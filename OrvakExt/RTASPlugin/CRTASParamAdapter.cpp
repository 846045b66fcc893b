#include "OrvakExt/RTASPlugin/CRTASParamAdapter.h"

#include "PlugInLibrary/CProcess.h"
#include "PlugInLibrary/ControlValues.h"

namespace OrvakExt::RTASPlugin
{
CRTASParamAdapter::~CRTASParamAdapter() = default;

void CRTASParamAdapter::Bind(CProcess* process, ParamInfos* infos, int index, int32_t control)
{
    m_process = process;
    m_infos = infos;
    m_index = index;
    m_control = control;
    m_value.store(GetInfo().GetDefault(), std::memory_order_relaxed);
}

const Orvak::DataModel::Objects::IConstParamInfo& CRTASParamAdapter::GetInfo() const
{
    return m_infos->GetItem(m_index);
}

Orvak::DataModel::Objects::IConstParamInfo& CRTASParamAdapter::GetInfo()
{
    return m_infos->GetItem(m_index);
}

int32_t CRTASParamAdapter::ToControlValue(float value) const
{
    const auto& info = GetInfo();
    return RealToControlValue(value, info.GetMin(), info.GetMax());
}

float CRTASParamAdapter::FromControlValue(int32_t value) const
{
    const auto& info = GetInfo();
    if (info.GetMin() == info.GetMax())
        return info.GetMin();
    return static_cast<float>(ControlValueToReal(value, info.GetMin(), info.GetMax()));
}

bool CRTASParamAdapter::Store(float value)
{
    const float cached = m_value.load(std::memory_order_relaxed);
    if (!(value < cached || value > cached))
        return false;
    m_value.store(value, std::memory_order_relaxed);
    return true;
}

void CRTASParamAdapter::SetValue(float value)
{
    if (!Store(value))
        return;
    (void)m_process->SetControlValue(m_control, ToControlValue(value));
    m_valueChanged.Notify();
}

void CRTASParamAdapter::UpdateFromFilter(float value)
{
    if (!Store(value))
        return;
    (void)m_process->UpdateControlValue(m_control, ToControlValue(value));
    m_valueChanged.Notify();
}

void CRTASParamAdapter::OnHostValueChanged(int32_t value)
{
    if (ToControlValue(GetValue()) == value)
        return;
    m_value.store(FromControlValue(value), std::memory_order_relaxed);
    m_valueChanged.Notify();
}

void CRTASParamAdapter::Capture()
{
    if (m_captured.exchange(true, std::memory_order_relaxed))
        return;
    (void)m_process->TouchControl(m_control);
    m_captureStarted.Notify();
}

void CRTASParamAdapter::Release()
{
    if (!m_captured.exchange(false, std::memory_order_relaxed))
        return;
    (void)m_process->ReleaseControl(m_control);
    m_captureReleased.Notify();
}

CRTASParamsAdapter::~CRTASParamsAdapter() = default;

void CRTASParamsAdapter::Fill(CProcess* process, ParamInfos& infos, int32_t firstControl)
{
    m_count = infos.GetCount() > 0 ? infos.GetCount() : 0;
    m_adapters = std::make_unique<CRTASParamAdapter[]>(static_cast<size_t>(m_count));
    for (int i = 0; i < m_count; ++i)
        m_adapters[static_cast<size_t>(i)].Bind(process, &infos, i, firstControl + i);
}
} // namespace OrvakExt::RTASPlugin

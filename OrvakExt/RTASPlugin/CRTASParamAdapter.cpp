/*
 * Keeps a framework parameter and a host control showing the same value, with the float and its
 * control value cached together in one atomic word. A change from the framework or the analyser
 * passes through Store, goes to the host and is then announced to listeners. A change from the
 * host enters at OnHostValueChanged and is announced but not sent back. Bind has to come first, as
 * the conversions read the range from the bound description.
 */
#include "OrvakExt/RTASPlugin/CRTASParamAdapter.h"

#include "PlugInLibrary/CProcess.h"
#include "PlugInLibrary/ControlValues.h"

namespace OrvakExt::RTASPlugin
{
CRTASParamAdapter::~CRTASParamAdapter() = default;

void CRTASParamAdapter::Bind(CProcess* process, ParamInfos* infos, int index, int32_t control,
                             std::atomic<uint32_t>* changes)
{
    m_process = process;
    m_infos = infos;
    m_index = index;
    m_control = control;
    m_changes = changes;
    // The fields above must be set by now: GetInfo needs the list and index, and Cache counts this
    // default as a first change when a counter is given.
    const float value = GetInfo().GetDefault();
    Cache(value, ToControlValue(value));
}

void CRTASParamAdapter::Cache(float value, int32_t control)
{
    // The value is stored before the counter is raised with release order, so a reader that
    // acquires the new count also sees this value.
    m_cached.store(Pack(value, control), std::memory_order_relaxed);
    if (m_changes != nullptr)
        m_changes->fetch_add(1, std::memory_order_release);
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
    // A range of no width has a single value, so no conversion is needed.
    if (info.GetMin() == info.GetMax())
        return info.GetMin();
    return static_cast<float>(ControlValueToReal(value, info.GetMin(), info.GetMax()));
}

uint64_t CRTASParamAdapter::Pack(float value, int32_t control)
{
    // Value 1.0 with control value -1 packs to 0xFFFFFFFF3F800000.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<uint64_t>(static_cast<uint32_t>(control)) << 32 | bits;
}

bool CRTASParamAdapter::Store(float value, int32_t& control)
{
    const float cached = GetValue();
    if (!(value < cached || value > cached))
        return false;
    control = ToControlValue(value);
    Cache(value, control);
    return true;
}

void CRTASParamAdapter::SetValue(float value)
{
    int32_t control = 0;
    // Store caches the pair before the host is told, so the host's echo matches the cached control
    // value and ends in OnHostValueChanged.
    if (!Store(value, control))
        return;
    (void)m_process->SetControlValue(m_control, control);
    m_valueChanged.Notify();
}

void CRTASParamAdapter::UpdateFromFilter(float value)
{
    int32_t control = 0;
    if (!Store(value, control))
        return;
    (void)m_process->UpdateControlValue(m_control, control);
    m_valueChanged.Notify();
}

void CRTASParamAdapter::OnHostValueChanged(int32_t value)
{
    // The control value of the cached value was worked out when it was cached: the echo of a value
    // this adapter sent costs no conversion.
    if (ControlOf(m_cached.load(std::memory_order_relaxed)) == value)
        return;
    const float cached = FromControlValue(value);
    Cache(cached, ToControlValue(cached));
    m_valueChanged.Notify();
}

void CRTASParamAdapter::Capture()
{
    // Captures are not counted: a second Capture does nothing, and the first Release ends the
    // gesture for all.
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

void CRTASParamsAdapter::Fill(CProcess* process, ParamInfos& infos, int32_t firstControl, bool countChanges)
{
    // A negative count is taken as empty. The adapters keep pointers to infos and to the counter,
    // so infos must outlive them.
    m_count = infos.GetCount() > 0 ? infos.GetCount() : 0;
    m_adapters = std::make_unique<CRTASParamAdapter[]>(static_cast<size_t>(m_count));
    std::atomic<uint32_t>* changes = countChanges ? &m_changes : nullptr;
    for (int i = 0; i < m_count; ++i)
        m_adapters[static_cast<size_t>(i)].Bind(process, &infos, i, firstControl + i, changes);
}
} // namespace OrvakExt::RTASPlugin

/*
 * Keeps the last reported value of each meter so that readers don't make the process fill its
 * meters on every call. Update is the way in for reading: it resets, takes new values through
 * FillMeterValues and Refresh, or answers from the held ones, as IsRefreshDue decides. A refresh
 * passes all meters through the caller's arrays even when one index is asked for, so the arrays
 * must then have an entry per meter too. SetProcess belongs before the first Update, since the
 * kind it reads decides whether refreshes wait for rendering.
 */
#include "PlugInLibrary/Effect/CMeterList.h"

#include "PlugInLibrary/CProcess.h"
#include "PlugInLibrary/CProcessType.h"
#include "PlugInLibrary/Effect/EffectCodes.h"
#include "Platform/Carbon/EventManager.h"

namespace
{
// The kind whose meters refresh only after a rendered block.

constexpr int32_t kAllMeters = -1;
} // namespace

CMeterList::CMeterList() = default;

CMeterList::~CMeterList() = default;

void CMeterList::SetProcess(CProcess* process)
{
    m_process = process;
    // Cleared first, so that a null process or one without a type doesn't keep the former
    // process's kind.
    m_plugInKind = 0;
    if (process != nullptr && process->GetProcessType() != nullptr)
        process->GetProcessType()->GetPlugInKind(&m_plugInKind);
}

void CMeterList::AddMeter(const char* name, char type, char attribute)
{
    auto meter = std::make_unique<SMeter>();
    meter->name = name != nullptr ? name : "";
    meter->type = type;
    meter->attribute = attribute;
    m_meters.push_back(std::move(meter));
}

CMeterList::SMeter* CMeterList::GetMeter(int32_t index) const
{
    if (index < 1 || index > GetCount())
        return nullptr;
    return m_meters[static_cast<size_t>(index - 1)].get();
}

int32_t CMeterList::CountOfType(char type) const
{
    int32_t count = 0;
    for (const auto& meter : m_meters)
        count += meter->type == type ? 1 : 0;
    return count;
}

// Counts matches from 1, so an n of 0 or less finds nothing. With the types a, b, a, asking for
// the second a gives index 3.
int32_t CMeterList::IndexOfType(char type, int32_t n) const
{
    int32_t seen = 0;
    for (int32_t i = 0; i < GetCount(); ++i)
    {
        if (m_meters[static_cast<size_t>(i)]->type == type && ++seen == n)
            return i + 1;
    }
    return 0;
}

bool CMeterList::IsRefreshDue(uint32_t now) const
{
    // The unsigned difference stays right when the tick count wraps: a last update at 0xFFFFFFFF
    // and now at 1 differ by 2, so a refresh is due.
    if (now - m_lastUpdateTime <= 1)
        return false;
    return m_plugInKind != kEffectEngineJoinedKind || (m_process != nullptr && m_process->IsRendered());
}

void CMeterList::Update(uint8_t tag, int32_t* values, uint8_t* clips, int32_t index, int32_t* out, bool reset)
{
    if (reset)
    {
        if (m_process != nullptr && GetCount() > 0)
            m_process->FillMeterValues(values, clips);
        for (const auto& meter : m_meters)
        {
            meter->heldValue = 0;
            meter->clipFlag = 0;
        }
        return;
    }
    if (index != kAllMeters)
    {
        if (out != nullptr)
            *out = 0;
        if (GetMeter(index) == nullptr)
            return;
    }
    if (GetCount() == 0)
        return;
    const uint32_t now = TickCount();
    if (IsRefreshDue(now))
    {
        m_lastUpdateTime = now;
        if (m_process != nullptr)
        {
            m_process->FillMeterValues(values, clips);
            // Clearing the mark makes the engine-joined kind wait for another rendered block
            // before its next refresh.
            m_process->SetRendered(false);
        }
        Refresh(tag, values, clips, index, out);
        return;
    }
    if (index != kAllMeters)
    {
        if (out != nullptr)
            *out = GetMeter(index)->heldValue;
        return;
    }
    for (size_t i = 0; i < m_meters.size(); ++i)
    {
        values[i] = m_meters[i]->heldValue;
        clips[i] = m_meters[i]->clipFlag;
    }
}

void CMeterList::Refresh(uint8_t tag, int32_t* values, const uint8_t* clips, int32_t index, int32_t* out)
{
    for (size_t i = 0; i < m_meters.size(); ++i)
    {
        SMeter& meter = *m_meters[i];
        const int32_t value = values[i];
        // A reader other than the last refresher sees the higher peak held since that refresh.
        const bool olderPeak = meter.readerTag != tag && value < meter.heldValue;
        if (index == kAllMeters)
        {
            if (olderPeak)
                values[i] = meter.heldValue;
        }
        else if (static_cast<int32_t>(i) == index - 1 && out != nullptr)
        {
            *out = olderPeak ? meter.heldValue : value;
        }
        // The new value replaces even a higher held peak, so that peak is passed on once. If tag 1
        // left 90 and tag 2 refreshes with 40, tag 2 reads 90 while 40 is held from then on.
        meter.heldValue = value;
        meter.readerTag = tag;
        meter.clipFlag = clips[i];
    }
}

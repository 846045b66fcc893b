#include "Orvak/SkinEngine/Model/CSkinCollection.h"

#include "Orvak/Core/ICommand.h"
#include "Orvak/SkinEngine/Model/ISkinCollectionItemFactory.h"
#include "Orvak/System/ITimerProvider.h"

#include <algorithm>
#include <utility>

namespace Orvak::SkinEngine
{
CSkinCollection::~CSkinCollection()
{
    StopPacing();
}

void CSkinCollection::SetCount(int count)
{
    count = std::min(std::max(count, m_minimum), m_maximum);
    if (m_pacing != nullptr)
    {
        // A refresh is under way: the latest count waits for its end.
        m_held = true;
        m_heldCount = count;
        return;
    }
    const int before = GetCount();
    ChangeCount(count);
    // Only a change that was made starts a refresh: one that changed nothing (a link that hands on the
    // count the collection has) leaves the next change free to go in at once.
    if (GetCount() == before)
        return;
    int periodMs = 0;
    ISkinCollectionItemFactory* factory = GetItemFactory();
    if (System::ITimerProvider* timer = factory != nullptr ? factory->GetPacingTimer(periodMs) : nullptr)
    {
        m_pacing = timer;
        m_pacing->AddTimer(periodMs, &m_refreshCommand);
    }
}

void CSkinCollection::OnRefresh()
{
    if (!m_held)
    {
        // Nothing came during the refresh: the next change goes in at once again.
        StopPacing();
        return;
    }
    m_held = false;
    ChangeCount(m_heldCount);
}

void CSkinCollection::StopPacing()
{
    if (m_pacing == nullptr)
        return;
    Core::ICommand* command = &m_refreshCommand;
    std::exchange(m_pacing, nullptr)->RemoveTimer(command, false);
    m_held = false;
}

void CSkinCollection::Disconnect()
{
    StopPacing();
    CSkinCollectionBase::Disconnect();
}
} // namespace Orvak::SkinEngine

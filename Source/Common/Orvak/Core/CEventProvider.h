#pragma once

#include "Orvak/Core/CListenerList.h"
#include "Orvak/Core/IEventProvider.h"

namespace Orvak::Core
{
// An event: an ordered list of listener commands, none of them owned.
//
// Notify runs the listeners in order of addition. A nested Notify from inside a listener skips the
// listeners still running further up, then the outer pass carries on; a listener added during a
// pass runs in that pass; a listener removed ahead of the running one does not run. A listener
// may remove itself, or be removed and deleted, while it runs. A listener may destroy the provider
// itself (its object goes): the pass ends there. Not synchronised: one thread at a time.
class CEventProvider : public virtual IEventProvider, public virtual INotify
{
public:
    CEventProvider();
    CEventProvider(const CEventProvider&) = delete;
    CEventProvider& operator=(const CEventProvider&) = delete;
    // Frees the entries and never touches the listeners.
    ~CEventProvider() override;

    void AddListener(ICommand& listener) override;
    void AddListener(ICommand* listener) override;
    void RemoveListener(ICommand*& listener, bool deleteListener) override;
    void RemoveListener(const ICommand& listener) override;

    void Notify() const override;

protected:
    // False only when a notification would call no listener.
    [[nodiscard]] bool HasListeners() const { return !m_listeners.IsEmpty(); }

private:
    CListenerList m_listeners;
};
} // namespace Orvak::Core

#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CActionInfo.h"
#include "Orvak/DataModel/Objects/CGuardedThreadInvoker.h"
#include "Orvak/DataModel/Objects/IAction.h"
#include "Orvak/System/TAsyncCommand.h"

namespace Orvak::DataModel::Objects
{
// An action that posts the call of a member function of a target to a thread invoker and returns at
// once: the call runs later on the invoker's thread, on the target as it is then. A skin widget or a
// menu that triggers it has returned before the member runs. Enabled as the target's is-enabled member
// answers, or always; the target's event, when given, fires the action's own.
//
// The target and the invoker must outlive the action. The action may go while posts of it are still
// queued: they then run nothing.
template <class T>
class TConstAsyncActionWrapper : public virtual IConstAction
{
public:
    using ExecuteMember = void (T::*)();
    using IsEnabledMember = bool (T::*)();
    using EnabledEventMember = Core::IEventProvider& (T::*)();

    TConstAsyncActionWrapper(System::IThreadInvoker& invoker, T& target, ExecuteMember execute,
                             IsEnabledMember isEnabled = nullptr, EnabledEventMember enabledEvent = nullptr)
        : m_info("", "", nullptr, 0),
          m_guard(&invoker),
          m_command(&target, execute, &m_guard),
          m_target(&target),
          m_isEnabled(isEnabled),
          m_enabledEvent(enabledEvent)
    {
        if (m_enabledEvent != nullptr)
            (m_target->*m_enabledEvent)().AddListener(m_listener);
    }
    TConstAsyncActionWrapper(const TConstAsyncActionWrapper&) = delete;
    TConstAsyncActionWrapper& operator=(const TConstAsyncActionWrapper&) = delete;
    ~TConstAsyncActionWrapper() override
    {
        if (m_enabledEvent != nullptr)
            (m_target->*m_enabledEvent)().RemoveListener(m_listener);
    }

    [[nodiscard]] bool IsEnabled() const override { return m_isEnabled == nullptr || (m_target->*m_isEnabled)(); }
    Core::IEventProvider& GetEnabledChangedEventProvider() override { return m_enabledChanged; }
    [[nodiscard]] const CActionInfo& GetInfo() const override { return m_info; }
    CActionInfo& GetInfo() override { return m_info; }

    // Posts once per call, whatever the enabled state.
    void Execute() override { m_command.Execute(); }

private:
    void OnTargetEnabledChanged() { m_enabledChanged.Notify(); }

    CActionInfo m_info;
    CGuardedThreadInvoker m_guard;
    System::TAsyncCommand<T> m_command;
    T* m_target;
    IsEnabledMember m_isEnabled;
    EnabledEventMember m_enabledEvent;
    Core::CEventProvider m_enabledChanged;
    Core::TCommand<TConstAsyncActionWrapper> m_listener{this, &TConstAsyncActionWrapper::OnTargetEnabledChanged};
};
} // namespace Orvak::DataModel::Objects

#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CActionInfo.h"
#include "Orvak/DataModel/Objects/IAction.h"

namespace Orvak::DataModel::Objects
{
// An action that runs a member function of a target at once, without a class of its own per action.
// Its enabled state is a flag of its own, or what an is-enabled member of the target answers; when the
// target has an event that says the answer may have changed, the action's own event follows it.
//
// The target must outlive the action. The owner names the action through its description.
template <class T>
class TActionWrapper : public virtual IAction
{
public:
    using ExecuteMember = void (T::*)();
    using IsEnabledMember = bool (T::*)();
    using EnabledEventMember = Core::IEventProvider& (T::*)();
    using SetEnabledMember = void (T::*)(bool);

    TActionWrapper(T& target, ExecuteMember execute, IsEnabledMember isEnabled = nullptr,
                   EnabledEventMember enabledEvent = nullptr, SetEnabledMember setEnabled = nullptr)
        : m_info("", "", nullptr, 0),
          m_command(&target, execute),
          m_target(&target),
          m_isEnabled(isEnabled),
          m_setEnabled(setEnabled),
          m_enabledEvent(enabledEvent)
    {
        if (m_enabledEvent != nullptr)
            (m_target->*m_enabledEvent)().AddListener(m_listener);
    }
    TActionWrapper(const TActionWrapper&) = delete;
    TActionWrapper& operator=(const TActionWrapper&) = delete;
    ~TActionWrapper() override
    {
        if (m_enabledEvent != nullptr)
            (m_target->*m_enabledEvent)().RemoveListener(m_listener);
    }

    // The target's answer, when it has an is-enabled member; remembered for SetEnabled.
    [[nodiscard]] bool IsEnabled() const override
    {
        if (m_isEnabled != nullptr)
            m_enabled = (m_target->*m_isEnabled)();
        return m_enabled;
    }
    Core::IEventProvider& GetEnabledChangedEventProvider() override { return m_enabledChanged; }
    [[nodiscard]] const CActionInfo& GetInfo() const override { return m_info; }
    CActionInfo& GetInfo() override { return m_info; }

    // Compared with the last known state. A target with both a set-enabled member and an event
    // announces the change itself, through the listener.
    void SetEnabled(bool enabled) override
    {
        if (enabled == m_enabled)
            return;
        m_enabled = enabled;
        if (m_setEnabled != nullptr)
            (m_target->*m_setEnabled)(enabled);
        if (m_setEnabled == nullptr || m_enabledEvent == nullptr)
            m_enabledChanged.Notify();
    }

    // Runs whatever the enabled state: whoever offers the action shows that state.
    void Execute() override { m_command.Execute(); }

private:
    void OnTargetEnabledChanged() { m_enabledChanged.Notify(); }

    CActionInfo m_info;
    Core::TCommand<T> m_command;
    T* m_target;
    IsEnabledMember m_isEnabled;
    SetEnabledMember m_setEnabled;
    EnabledEventMember m_enabledEvent;
    Core::CEventProvider m_enabledChanged;
    Core::TCommand<TActionWrapper> m_listener{this, &TActionWrapper::OnTargetEnabledChanged};
    mutable bool m_enabled = true;
};
} // namespace Orvak::DataModel::Objects

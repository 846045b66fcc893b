#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TOwnership.h"
#include "Orvak/DataModel/Objects/CActionInfo.h"
#include "Orvak/DataModel/Objects/IAction.h"

namespace Orvak::DataModel::Objects
{
// An action of the model: a command that runs only while the action is enabled. Its owner names it
// through its description.
class CAction : public virtual IAction
{
public:
    // Enabled, with an empty description and no icon. With owned 1 the action deletes the command;
    // any other value lends it. A null command makes an action that does nothing.
    CAction(Core::ICommand* command, int owned);
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;
    // The listeners are not deleted.
    ~CAction() override;

    [[nodiscard]] bool IsEnabled() const override;
    Core::IEventProvider& GetEnabledChangedEventProvider() override;
    [[nodiscard]] const CActionInfo& GetInfo() const override;
    CActionInfo& GetInfo() override;
    // Notifies only when the flag changes.
    void SetEnabled(bool enabled) override;
    void Execute() override;

private:
    CActionInfo m_info;
    Core::TOwnership<Core::ICommand> m_command;
    Core::CEventProvider m_enabledChanged;
    bool m_enabled;
};
} // namespace Orvak::DataModel::Objects

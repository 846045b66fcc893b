#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/IEnable.h"

namespace Orvak::Core
{
// An enabled flag that notifies only when it really changes.
class CEnable : public virtual IEnable
{
public:
    explicit CEnable(bool enabled = true);
    ~CEnable() override;

    [[nodiscard]] bool IsEnabled() const override;
    IEventProvider& GetEnabledChangedEventProvider() override;
    void SetEnabled(bool enabled) override;

private:
    bool m_enabled;
    CEventProvider m_enabledChanged;
};
} // namespace Orvak::Core

#pragma once

#include "Orvak/Core/ICommand.h"
#include "Orvak/Core/IEnable.h"
#include "Orvak/DataModel/Objects/IActionInfo.h"

namespace Orvak::DataModel::Objects
{
// A command of the model that menus and buttons offer, with its description and an enabled flag.
// Execute does nothing while the action is disabled.
class IConstAction : public virtual Core::IConstEnable, public virtual Core::ICommand
{
public:
    ~IConstAction() override = default;
    [[nodiscard]] virtual const IConstActionInfo& GetInfo() const = 0;
    // For listening to the description's changes.
    virtual IConstActionInfo& GetInfo() = 0;
};

class IAction : public virtual IConstAction, public virtual Core::IEnable
{
public:
    ~IAction() override = default;
};
} // namespace Orvak::DataModel::Objects

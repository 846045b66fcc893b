#pragma once

#include "Orvak/Core/ICommand.h"
#include "Orvak/Core/IDisconnect.h"
#include "Orvak/Core/TIConnect.h"
#include "Orvak/SkinEngine/Model/ModelInterfaces.h"

namespace Orvak::SkinEngine
{
// The command of an "OpenUrl" action: opens the text its string holds when it runs, as one argument of
// the desktop's opener, never through a shell. Unconnected, it does nothing. The string is not owned.
class COpenUrlFunctionWrapperCommand : public virtual Core::ICommand,
                                       public virtual Core::IDisconnect,
                                       public virtual Core::TIConnect<CConstStringObject>
{
public:
    COpenUrlFunctionWrapperCommand() = default;
    COpenUrlFunctionWrapperCommand(const COpenUrlFunctionWrapperCommand&) = delete;
    COpenUrlFunctionWrapperCommand& operator=(const COpenUrlFunctionWrapperCommand&) = delete;
    ~COpenUrlFunctionWrapperCommand() override = default;

    void Execute() override;
    // Replaces the string connected before; nothing is listened to.
    void Connect(CConstStringObject& text) override;
    void Disconnect() override { m_text = nullptr; }

private:
    const CConstStringObject* m_text = nullptr;
};
} // namespace Orvak::SkinEngine

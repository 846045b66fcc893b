#include "Orvak/DataModel/Objects/CGuardedThreadInvoker.h"

#include "Orvak/Core/ICommand.h"

namespace Orvak::DataModel::Objects
{
namespace
{
// One post: runs the command if its poster still exists, and deletes an owned command in any case
// (the target invoker deletes the call itself after running or dropping it).
class CGuardedCall final : public Core::ICommand
{
public:
    CGuardedCall(std::weak_ptr<const bool> alive, Core::ICommand* command, bool owned)
        : m_alive(std::move(alive)), m_command(command), m_owned(owned)
    {
    }
    CGuardedCall(const CGuardedCall&) = delete;
    CGuardedCall& operator=(const CGuardedCall&) = delete;
    ~CGuardedCall() override
    {
        if (m_owned)
            delete m_command;
    }

    void Execute() override
    {
        if (!m_alive.expired())
            m_command->Execute();
    }

private:
    std::weak_ptr<const bool> m_alive;
    Core::ICommand* m_command;
    bool m_owned;
};
} // namespace

CGuardedThreadInvoker::CGuardedThreadInvoker(System::IThreadInvoker* target)
    : m_target(target), m_alive(std::make_shared<const bool>(true))
{
}

CGuardedThreadInvoker::~CGuardedThreadInvoker() = default;

bool CGuardedThreadInvoker::InvokeAndWait(Core::ICommand* command, bool deleteAfterRun)
{
    if (m_target != nullptr)
        return m_target->InvokeAndWait(command, deleteAfterRun);
    if (deleteAfterRun)
        delete command;
    return false;
}

bool CGuardedThreadInvoker::Post(Core::ICommand* command, bool deleteAfterRun)
{
    if (m_target == nullptr || command == nullptr)
    {
        if (deleteAfterRun)
            delete command;
        return false;
    }
    return m_target->Post(new CGuardedCall(m_alive, command, deleteAfterRun), true);
}
} // namespace Orvak::DataModel::Objects

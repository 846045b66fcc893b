#pragma once

#include "Orvak/Core/ICommand.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/System/IThreadInvoker.h"

namespace Orvak::System
{
// A command that, when executed, posts a member call of its target to an invoker: the call runs
// later on the invoker's thread. Each Execute posts once. The object must outlive every post it
// has made.
template <class T>
class TAsyncCommand : public virtual Core::ICommand
{
public:
    TAsyncCommand(T* target, typename Core::TCommand<T>::Member member, IThreadInvoker* invoker)
        : m_command(target, member), m_invoker(invoker)
    {
    }

    void Execute() override
    {
        if (m_invoker != nullptr)
            m_invoker->Post(&m_command, false);
    }

private:
    Core::TCommand<T> m_command;
    IThreadInvoker* m_invoker;
};
} // namespace Orvak::System

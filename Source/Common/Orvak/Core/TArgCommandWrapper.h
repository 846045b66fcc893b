#pragma once

#include "Orvak/Core/ICommand.h"

#include <type_traits>

namespace Orvak::Core
{
// Binds the argument of an argument command C (a TArgCommand or TConstArgCommand) so that it can
// be run as a plain ICommand, typically a deferred call handed to another thread. A reference
// argument is kept by address and a pointer argument (texts included) by its value only: whatever
// they designate must outlive the wrapper.
template <class C>
class TArgCommandWrapper : public virtual ICommand
{
public:
    using Argument = typename C::ArgumentType;

    TArgCommandWrapper(const C& command, Argument argument)
        : m_command(command), m_argument(Store(argument))
    {
    }

    void Execute() override { m_command.Execute(Load()); }

private:
    static constexpr bool IsReference = std::is_reference_v<Argument>;
    using Stored = std::conditional_t<IsReference, std::remove_reference_t<Argument>*, Argument>;

    static Stored Store(Argument argument)
    {
        if constexpr (IsReference)
            return &argument;
        else
            return argument;
    }

    Argument Load()
    {
        if constexpr (IsReference)
            return static_cast<Argument>(*m_argument);
        else
            return m_argument;
    }

    C m_command;
    Stored m_argument;
};
} // namespace Orvak::Core

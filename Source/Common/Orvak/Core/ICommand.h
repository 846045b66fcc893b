#pragma once

namespace Orvak::Core
{
// A callable object. Listeners, timer ticks, deferred calls and menu actions are all commands.
class ICommand
{
public:
    virtual void Execute() = 0;
    virtual ~ICommand() = default;
};

// A command that takes one argument.
template <class A>
class TIArgCommand
{
public:
    using ArgumentType = A;

    virtual void Execute(A argument) = 0;
    virtual ~TIArgCommand() = default;
};

// A command that returns a result.
template <class R>
class TIReturnCommand
{
public:
    using ResultType = R;

    virtual R Execute() = 0;
    virtual ~TIReturnCommand() = default;
};

// A command that takes one argument and returns a result.
template <class R, class A>
class TIArgReturnCommand
{
public:
    using ResultType = R;
    using ArgumentType = A;

    virtual R Execute(A argument) = 0;
    virtual ~TIArgReturnCommand() = default;
};
} // namespace Orvak::Core

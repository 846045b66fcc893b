/*
 * Binds a target pointer and a member function pointer behind a command interface, so that a
 * caller can trigger the call without knowing the target's type. The templates differ in the
 * signature they bind: with or without an argument, with or without a result, and, where there is
 * no result, const or not. Execute goes straight to the member, handing the argument in and the
 * result back.
 */
#pragma once

#include "Orvak/Core/ICommand.h"

#include <utility>

// Commands that call a member function on a target object. The target is not owned and must
// outlive the command; a virtual member dispatches through the target's own table.

namespace Orvak::Core
{
template <class T>
class TCommand : public virtual ICommand
{
public:
    using Member = void (T::*)();

    TCommand(T* target, Member member) : m_member(member), m_target(target) {}

    void Execute() override { (m_target->*m_member)(); }

private:
    Member m_member;
    T* m_target;
};

// Takes a const pointer, so a command can also be made by code that may only read the target.
template <class T>
class TConstCommand : public virtual ICommand
{
public:
    using Member = void (T::*)() const;

    TConstCommand(const T* target, Member member) : m_member(member), m_target(target) {}

    void Execute() override { (m_target->*m_member)(); }

private:
    Member m_member;
    const T* m_target;
};

template <class T, class A>
class TArgCommand : public virtual TIArgCommand<A>
{
public:
    using Member = void (T::*)(A);

    TArgCommand(T* target, Member member) : m_member(member), m_target(target) {}

    // With A a value type, the forward moves the parameter into the member's own, sparing a second
    // copy; with A an lvalue reference such as int&, the member gets the caller's object itself
    // and can change it.
    void Execute(A argument) override { (m_target->*m_member)(std::forward<A>(argument)); }

private:
    Member m_member;
    T* m_target;
};

template <class T, class A>
class TConstArgCommand : public virtual TIArgCommand<A>
{
public:
    using Member = void (T::*)(A) const;

    TConstArgCommand(const T* target, Member member) : m_member(member), m_target(target) {}

    void Execute(A argument) override { (m_target->*m_member)(std::forward<A>(argument)); }

private:
    Member m_member;
    const T* m_target;
};

template <class T, class R>
class TReturnCommand : public virtual TIReturnCommand<R>
{
public:
    using Member = R (T::*)();

    TReturnCommand(T* target, Member member) : m_member(member), m_target(target) {}

    R Execute() override { return (m_target->*m_member)(); }

private:
    Member m_member;
    T* m_target;
};

template <class T, class R, class A>
class TArgReturnCommand : public virtual TIArgReturnCommand<R, A>
{
public:
    using Member = R (T::*)(A);

    TArgReturnCommand(T* target, Member member) : m_member(member), m_target(target) {}

    R Execute(A argument) override { return (m_target->*m_member)(std::forward<A>(argument)); }

private:
    Member m_member;
    T* m_target;
};
} // namespace Orvak::Core

/*
 * Checks that command objects call the right member on the right target, mostly through their
 * interfaces, and that the argument wrapper turns a command with an argument into a plain
 * ICommand. CTarget records what reaches it in a log, a sum and two kept addresses, which the
 * tests then read. The log and the sum add up over a test, so later expectations include earlier
 * calls.
 */
#include "Orvak/Core/TArgCommandWrapper.h"
#include "Orvak/Core/TCommand.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvak::Core;

namespace
{
class CTarget
{
public:
    virtual ~CTarget() = default;

    virtual void OnTick() { m_log += "base;"; }
    void Describe() const { m_log += "const;"; }
    void Add(int value) { m_sum += value; }
    void Show(const char* text) const { m_log += text; }
    bool IsReady() { return m_sum > 0; }
    bool Accepts(const std::string& name) { return name == "widget"; }
    // Stores the address, not the text, so that a test can tell the bound object from a copy of
    // it.
    void Keep(const std::string& value) { m_kept = &value; }
    void KeepText(const char* text) { m_keptText = text; }

    // Mutable because the const members Describe() and Show() write to it.
    mutable std::string m_log;
    int m_sum = 0;
    const std::string* m_kept = nullptr;
    const char* m_keptText = nullptr;
};

class CDerivedTarget : public CTarget
{
public:
    void OnTick() override { m_log += "derived;"; }
};
} // namespace

TEST(MemberCommands, CallTheirMemberOnTheTarget)
{
    CDerivedTarget target;

    TCommand<CTarget> tick(&target, &CTarget::OnTick);
    ICommand& command = tick;
    command.Execute();
    EXPECT_EQ(target.m_log, "derived;") << "a virtual member dispatches on the target";

    const CTarget& constTarget = target;
    TConstCommand<CTarget> describe(&constTarget, &CTarget::Describe);
    describe.Execute();

    TConstArgCommand<CTarget, const char*> show(&constTarget, &CTarget::Show);
    show.Execute("shown;");
    EXPECT_EQ(target.m_log, "derived;const;shown;");

    TArgCommand<CTarget, int> add(&target, &CTarget::Add);
    TIArgCommand<int>& addCommand = add;
    addCommand.Execute(4);
    EXPECT_EQ(target.m_sum, 4);

    TReturnCommand<CTarget, bool> ready(&target, &CTarget::IsReady);
    EXPECT_TRUE(static_cast<TIReturnCommand<bool>&>(ready).Execute());

    // The result type comes before the argument type in the template arguments.
    TArgReturnCommand<CTarget, bool, const std::string&> accepts(&target, &CTarget::Accepts);
    TIArgReturnCommand<bool, const std::string&>& acceptsCommand = accepts;
    EXPECT_TRUE(acceptsCommand.Execute("widget"));
    EXPECT_FALSE(acceptsCommand.Execute("window"));
}

TEST(ArgCommandWrapper, BindsItsArgument)
{
    CTarget target;

    // A number is stored by value when the wrapper is built.
    int value = 3;
    // The command passed in is a temporary that is gone after this statement, so the wrapper needs
    // its own copy. Two runs with the stored 3 give 6; reading value later would give 200.
    TArgCommandWrapper<TArgCommand<CTarget, int>> add(TArgCommand<CTarget, int>(&target, &CTarget::Add), value);
    value = 100;
    ICommand& command = add;
    command.Execute();
    command.Execute();
    EXPECT_EQ(target.m_sum, 6);

    // A text is passed on as the very pointer that was bound, never a copy.
    const char text[] = "bound";
    TArgCommandWrapper<TArgCommand<CTarget, const char*>> keepText(TArgCommand<CTarget, const char*>(&target, &CTarget::KeepText), text);
    keepText.Execute();
    EXPECT_EQ(target.m_keptText, text);

    // A reference argument is kept by address.
    const std::string referenced = "object";
    // The bound string must outlive the wrapper, so it is a named object and not a literal, which
    // would make a temporary.
    TArgCommandWrapper<TArgCommand<CTarget, const std::string&>> keep(TArgCommand<CTarget, const std::string&>(&target, &CTarget::Keep), referenced);
    keep.Execute();
    EXPECT_EQ(target.m_kept, &referenced);
}

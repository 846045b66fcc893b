/*
 * Checks an action that runs a command while it is enabled, and the description that holds its
 * name, comment and icon. Commands and icons are passed with a flag: 1 hands the object over, 0
 * only lends it. Static live counts show whether an owned object was deleted and a lent one left
 * alone.
 */
#include "Support/EventCounter.h"

#include "Orvak/DataModel/Objects/CAction.h"
#include "Orvak/DataModel/Objects/CActionInfo.h"

#include <gtest/gtest.h>

using namespace Orvak::DataModel::Objects;
using OrvakTest::CEventCounter;

namespace
{
// A command that counts its runs and its live instances.
class CCountingCommand : public Orvak::Core::ICommand
{
public:
    CCountingCommand() { ++s_live; }
    ~CCountingCommand() override { --s_live; }
    void Execute() override { ++m_runs; }

    int m_runs = 0;
    static inline int s_live = 0;
};

class CCountingIcon : public IActionIcon
{
public:
    CCountingIcon() { ++s_live; }
    ~CCountingIcon() override { --s_live; }
    static inline int s_live = 0;
};
} // namespace

TEST(CAction, RunsItsCommandOnlyWhileEnabled)
{
    CCountingCommand command;
    CAction action(&command, 0);
    CEventCounter enabledChanged(action.GetEnabledChangedEventProvider());
    EXPECT_TRUE(action.IsEnabled());
    EXPECT_STREQ(action.GetInfo().GetName(), "");
    EXPECT_EQ(action.GetInfo().GetGraphics(), nullptr);

    action.Execute();
    EXPECT_EQ(command.m_runs, 1);

    // The action is enabled from the start, so this is no change and fires nothing.
    action.SetEnabled(true);
    EXPECT_EQ(enabledChanged.Take(), 0);
    action.SetEnabled(false);
    EXPECT_EQ(enabledChanged.Take(), 1);
    action.Execute();
    EXPECT_EQ(command.m_runs, 1);

    // An action without a command is allowed, even with the owning flag, and running it does
    // nothing.
    CAction empty(nullptr, 1);
    empty.Execute();
}

TEST(CAction, OwnerNamesItThroughItsDescriptionAndOwnershipHolds)
{
    const int before = CCountingCommand::s_live;
    {
        CAction owned(new CCountingCommand, 1);
        // The name and the comment each raise one event. The counter is destroyed before the
        // action whose description it listens to.
        CEventCounter infoChanged(owned.GetInfo().GetInfoChangedEventProvider());
        owned.GetInfo().SetName("Open");
        owned.GetInfo().SetComment("Opens a file");
        EXPECT_EQ(infoChanged.Take(), 2);
        const IConstAction& readOnly = owned;
        EXPECT_STREQ(readOnly.GetInfo().GetName(), "Open");
        EXPECT_STREQ(readOnly.GetInfo().GetComment(), "Opens a file");
    }
    EXPECT_EQ(CCountingCommand::s_live, before);
}

TEST(CActionInfo, IconsAreHeldWithoutNotifying)
{
    const int before = CCountingIcon::s_live;
    {
        auto* first = new CCountingIcon;
        CActionInfo info("a", "b", first, 1);
        CEventCounter changed(info.GetInfoChangedEventProvider());
        EXPECT_EQ(info.GetGraphics(), first);

        // The same owned icon again is kept, not deleted.
        info.SetGraphics(first, 1);
        EXPECT_EQ(CCountingIcon::s_live, before + 1);

        // The count goes to two with this icon and back to one when the owned first icon is
        // replaced.
        CCountingIcon lent;
        info.SetGraphics(&lent, 0);
        EXPECT_EQ(CCountingIcon::s_live, before + 1); // the first went, the lent one lives
        EXPECT_EQ(info.GetGraphics(), &lent);
        // The description outlives the lent icon, so it must drop the pointer before that local
        // goes.
        info.SetGraphics(nullptr, 1);
        EXPECT_EQ(changed.GetCount(), 0);
    }
    EXPECT_EQ(CCountingIcon::s_live, before);
}

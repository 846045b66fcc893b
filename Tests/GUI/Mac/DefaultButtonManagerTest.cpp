/*
 * Checks how the manager moves the default mark between buttons, and that neither side holds on to
 * the other once one of them is destroyed. Each test button writes its name and its new mark to
 * the log, so the order of unmarking and marking is checked too. The log is declared first because
 * the buttons refer to it.
 */
#include "TestWidgets.h"

#include "Orvak/GUI/Mac/CDefaultButtonManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Orvak::GUI::CDefaultButtonManager;
using OrvakTest::CTestButton;
using Log = std::vector<std::string>;

TEST(DefaultButtonManager, TheMarkMovesAndFollowsTheFocusOfRegisteredButtons)
{
    Log log;
    CTestButton a("A", log);
    CTestButton b("B", log);
    CDefaultButtonManager manager;

    manager.SetDefaultButton(&a);
    manager.SetDefaultButton(&b);
    EXPECT_EQ(log, (Log{"A true", "A false", "B true"}));
    EXPECT_EQ(manager.GetDefaultButton(), &b);

    log.clear();
    // Having been the default once is enough to be registered, so the focus on a takes the mark
    // back from b.
    a.FocusChanged();
    EXPECT_EQ(log, (Log{"B false", "A true"}));
    EXPECT_EQ(manager.GetDefaultButton(), &a);

    log.clear();
    manager.SetDefaultButton(&a);
    EXPECT_EQ(log, (Log{"A false", "A true"})) << "the current button again: unmarked and marked";

    log.clear();
    manager.SetDefaultButton(nullptr);
    EXPECT_TRUE(log.empty()) << "forgotten without being told";
    EXPECT_EQ(manager.GetDefaultButton(), nullptr);
    // Clearing the default doesn't unregister b, and with no current button nothing is unmarked
    // first.
    b.FocusChanged();
    EXPECT_EQ(log, (Log{"B true"}));
}

TEST(DefaultButtonManager, AButtonThatGoesAwayLeavesTheManager)
{
    Log log;
    CTestButton stays("stays", log);
    auto goes = std::make_unique<CTestButton>("goes", log);
    CDefaultButtonManager manager;
    manager.SetDefaultButton(&stays);
    manager.SetDefaultButton(goes.get());
    // Destroyed while it is the default, so the manager has to drop its pointer.
    goes.reset();
    EXPECT_EQ(manager.GetDefaultButton(), nullptr);

    log.clear();
    manager.SetDefaultButton(&stays);
    EXPECT_EQ(log, (Log{"stays true"})) << "nobody left to unmark";
    log.clear();
    stays.FocusChanged();
    EXPECT_EQ(log, (Log{"stays false", "stays true"}));
}

TEST(DefaultButtonManager, AManagerThatGoesAwayStopsListening)
{
    Log log;
    CTestButton button("button", log);
    {
        CDefaultButtonManager manager;
        manager.SetDefaultButton(&button);
    }
    // Drops whatever was logged while the manager lived or went away.
    log.clear();
    button.FocusChanged();
    EXPECT_TRUE(log.empty());
}

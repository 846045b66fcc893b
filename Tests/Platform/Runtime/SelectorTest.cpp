/*
 * Checks that registering a selector by name interns it: equal text gives equal selectors, and the
 * name is a copy that survives changes to the caller's string. A null name gives the null
 * selector, while an empty name still gives a real one. The last test has eight threads register
 * one name at the same time.
 */
#include "Platform/Runtime/Selector.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using Platform::Runtime::Selector;

TEST(Selector, SameNameIsOneSelectorAndNamesAreKept)
{
    std::string name = "tabView:didSelectTabViewItem:";
    const Selector first = Selector::Register(name.c_str());
    name[0] = 'X'; // the selector keeps its own copy
    const Selector second = Selector::Register("tabView:didSelectTabViewItem:");

    EXPECT_EQ(first, second);
    EXPECT_STREQ(first.Name(), "tabView:didSelectTabViewItem:");
    EXPECT_NE(first, Selector::Register("onAction:"));
    EXPECT_NE(Selector::Register("onAction:"), Selector::Register("onAction"));
}

TEST(Selector, NullNameGivesTheNullSelector)
{
    const Selector none = Selector::Register(nullptr);
    EXPECT_FALSE(none);
    EXPECT_EQ(none, Selector());
    EXPECT_EQ(none.Name(), nullptr);
    EXPECT_TRUE(Selector::Register(""));
}

TEST(Selector, ThreadsRegisteringTogetherGetOneSelector)
{
    // Sized before the threads start, so each thread writes its own element and the vector never
    // reallocates under them.
    std::vector<Selector> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = Selector::Register("OnCallbackFromManyThreads"); });
    for (std::thread& thread : threads)
        thread.join();
    for (const Selector& selector : seen)
        EXPECT_EQ(selector, seen.front());
}

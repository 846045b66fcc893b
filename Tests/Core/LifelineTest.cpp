#include "Orvak/Core/CLifeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using Orvak::Core::CLifeline;

// Watches taken in nested calls all learn of the destruction, whichever of them was taken last, and
// those that left before it are not touched by it.
TEST(Lifeline, EveryWatchStillOnItLearnsOfItsDestruction)
{
    auto lifeline = std::make_unique<CLifeline>();
    CLifeline::CWatch outer(*lifeline);
    std::optional<CLifeline::CWatch> left;
    left.emplace(*lifeline);
    CLifeline::CWatch inner(*lifeline);
    EXPECT_TRUE(outer.IsAlive());
    EXPECT_TRUE(inner.IsAlive());
    // Out of the order they were taken in: the chain closes over the gap.
    left.reset();
    lifeline.reset();
    EXPECT_FALSE(outer.IsAlive());
    EXPECT_FALSE(inner.IsAlive());
}

// A lifeline outlives calls that watched it and then returned, in any order, and a watch taken after a
// destruction concerns only the new object.
TEST(Lifeline, WatchesThatLeftBeforeTheDestructionAreForgotten)
{
    const struct
    {
        const char* order;
        bool firstLeavesFirst;
    } cases[] = {{"in the order taken", true}, {"latest first", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.order);
        auto lifeline = std::make_unique<CLifeline>();
        {
            std::optional<CLifeline::CWatch> first;
            std::optional<CLifeline::CWatch> second;
            first.emplace(*lifeline);
            second.emplace(*lifeline);
            (c.firstLeavesFirst ? first : second).reset();
            (c.firstLeavesFirst ? second : first).reset();
        }
        CLifeline::CWatch late(*lifeline);
        auto other = std::make_unique<CLifeline>();
        CLifeline::CWatch onOther(*other);
        lifeline.reset();
        EXPECT_FALSE(late.IsAlive());
        EXPECT_TRUE(onOther.IsAlive());
    }
}

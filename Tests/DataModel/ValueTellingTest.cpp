#include "Orvak/DataModel/CValueTelling.h"

#include "Orvak/Core/ICommand.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Orvak::DataModel::CValueTelling;

namespace
{
struct SCounting final : Orvak::Core::ICommand
{
    int runs = 0;
    void Execute() override { ++runs; }
};
} // namespace

// What waits for a telling runs once, as the outermost telling ends, however often it was asked for and
// however deep the tellings nested; with none under way it runs at once.
TEST(ValueTelling, WhatWaitsRunsOnceAsTheOutermostTellingEnds)
{
    SCounting waiting;
    CValueTelling::RunOnceTold(waiting);
    EXPECT_EQ(waiting.runs, 1) << "with no telling under way";
    {
        const CValueTelling outer;
        {
            const CValueTelling inner;
            CValueTelling::RunOnceTold(waiting);
            CValueTelling::RunOnceTold(waiting);
        }
        EXPECT_EQ(waiting.runs, 1) << "an inner telling ended";
        EXPECT_TRUE(CValueTelling::IsUnderWay());
        CValueTelling::RunOnceTold(waiting);
    }
    EXPECT_EQ(waiting.runs, 2);
    EXPECT_FALSE(CValueTelling::IsUnderWay());
}

// A listener that throws ends the telling with nothing run while the exception passes; the next telling
// starts with nothing waiting.
TEST(ValueTelling, AnExceptionPassingThroughRunsNothing)
{
    SCounting waiting;
    EXPECT_THROW(
        {
            const CValueTelling telling;
            CValueTelling::RunOnceTold(waiting);
            throw std::runtime_error("a listener failed");
        },
        std::runtime_error);
    EXPECT_EQ(waiting.runs, 0);
    EXPECT_FALSE(CValueTelling::IsUnderWay());
    {
        const CValueTelling telling;
    }
    EXPECT_EQ(waiting.runs, 0);
}

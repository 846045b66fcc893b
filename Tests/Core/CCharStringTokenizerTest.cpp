/*
 * Walks the parts of a separated text in both directions and checks where a walk starts, turns and
 * ends. Begin() or BeginReverse() places the tokenizer on the first or last part, Next() and
 * Previous() move it, and IsEnd() tells when it has left the text. The tokenizer keeps its
 * position between calls, so each expectation depends on the moves before it. An empty token is a
 * valid part, which is why the loops test IsEnd() and not the token.
 */
#include "Orvak/Core/CCharStringTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvak::Core;

namespace
{
std::vector<std::string> Forward(const CCharString& source, char separator)
{
    std::vector<std::string> parts;
    CCharStringTokenizer tokenizer(source, separator);
    for (tokenizer.Begin(); !tokenizer.IsEnd(); tokenizer.Next())
        parts.emplace_back(tokenizer.GetToken().GetString());
    return parts;
}

// Mirrors Forward() from the last part to the first; for the same source the result must be its
// exact reverse.
std::vector<std::string> Backward(const CCharString& source, char separator)
{
    std::vector<std::string> parts;
    CCharStringTokenizer tokenizer(source, separator);
    for (tokenizer.BeginReverse(); !tokenizer.IsEnd(); tokenizer.Previous())
        parts.emplace_back(tokenizer.GetToken().GetString());
    return parts;
}
} // namespace

TEST(CCharStringTokenizer, PartsInBothDirections)
{
    struct Case
    {
        const char* source;
        std::vector<std::string> parts;
    };
    // N separators give N + 1 parts, empty ones included: ",," has three. The empty source is the
    // exception and has none, not one empty part.
    const Case cases[] = {
        {"", {}},
        {",", {"", ""}},
        {"a", {"a"}},
        {"a,b,c", {"a", "b", "c"}},
        {",a", {"", "a"}},
        {"a,", {"a", ""}},
        {"a,,b", {"a", "", "b"}},
        {",,", {"", "", ""}},
        {"left.curve.x", {"left.curve.x"}},
    };
    for (const Case& c : cases)
    {
        const CCharString source(c.source);
        EXPECT_EQ(Forward(source, ','), c.parts) << '"' << c.source << '"';
        const std::vector<std::string> reversed(c.parts.rbegin(), c.parts.rend());
        EXPECT_EQ(Backward(source, ','), reversed) << '"' << c.source << '"';
    }
}

TEST(CCharStringTokenizer, EmptySourceIsFinishedAtOnce)
{
    const CCharString empty;
    CCharStringTokenizer tokenizer(empty, ',');
    EXPECT_FALSE(tokenizer.IsEnd()) << "not started";
    tokenizer.Begin();
    EXPECT_TRUE(tokenizer.IsEnd());
    tokenizer.BeginReverse();
    EXPECT_TRUE(tokenizer.IsEnd());
}

TEST(CCharStringTokenizer, SwitchingDirectionGoesBackOnePart)
{
    const CCharString source("a,b,c");
    CCharStringTokenizer tokenizer(source, ',');
    tokenizer.Begin();
    tokenizer.Next();
    EXPECT_EQ(tokenizer.GetToken(), "b");
    tokenizer.Previous();
    EXPECT_EQ(tokenizer.GetToken(), "a");
    tokenizer.Next();
    EXPECT_EQ(tokenizer.GetToken(), "b");
    tokenizer.Next();
    EXPECT_EQ(tokenizer.GetToken(), "c");
    tokenizer.Previous();
    EXPECT_EQ(tokenizer.GetToken(), "b");

    tokenizer.BeginReverse();
    EXPECT_EQ(tokenizer.GetToken(), "c");
    // Goes from "c" to "b", so that Next() has to turn a reverse walk round and return to "c".
    tokenizer.Previous();
    tokenizer.Next();
    EXPECT_EQ(tokenizer.GetToken(), "c");

    const CCharString leading(",x");
    CCharStringTokenizer fromLeading(leading, ',');
    fromLeading.Begin();
    fromLeading.Next();
    EXPECT_EQ(fromLeading.GetToken(), "x");
    // Steps back onto the empty part before the leading comma. That is still a part, so the end
    // comes one Previous() later.
    fromLeading.Previous();
    EXPECT_EQ(fromLeading.GetToken(), "");
    EXPECT_FALSE(fromLeading.IsEnd());
    fromLeading.Previous();
    EXPECT_TRUE(fromLeading.IsEnd());
}

TEST(CCharStringTokenizer, OnlyANewWalkLeavesTheEnd)
{
    const CCharString source("a,b");
    CCharStringTokenizer tokenizer(source, ',');
    tokenizer.Begin();
    tokenizer.Next();
    tokenizer.Next();
    ASSERT_TRUE(tokenizer.IsEnd());
    EXPECT_EQ(tokenizer.GetToken(), "");
    // Once past the last part, neither direction leads back; a caller has to start a new walk.
    tokenizer.Next();
    tokenizer.Previous();
    EXPECT_TRUE(tokenizer.IsEnd());
    tokenizer.Begin();
    EXPECT_FALSE(tokenizer.IsEnd());
    EXPECT_EQ(tokenizer.GetToken(), "a");
}

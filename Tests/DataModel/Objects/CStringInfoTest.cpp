/*
 * Checks that string and product descriptions copy their texts, and when the string description
 * notifies: on each SetDefault, even with an equal text, and once for a whole assignment.
 */
#include "Support/EventCounter.h"

#include "Orvak/DataModel/Objects/CProductInfo.h"
#include "Orvak/DataModel/Objects/CStringInfo.h"

#include <gtest/gtest.h>

using namespace Orvak::DataModel::Objects;
using OrvakTest::CEventCounter;

TEST(CStringInfo, DefaultTextNotifiesOnEveryCallAndAssignmentOnce)
{
    CStringInfo info;
    EXPECT_STREQ(info.GetName(), "");
    EXPECT_STREQ(info.GetDefault(), "");
    CEventCounter changed(info.GetInfoChangedEventProvider());
    info.SetDefault("text");
    info.SetDefault("text");
    EXPECT_EQ(changed.Take(), 2);
    // A null default text is stored as an empty one, so readers of the default get a valid string.
    info.SetDefault(nullptr);
    EXPECT_STREQ(info.GetDefault(), "");
    changed.Take();

    CStringInfo source;
    source.SetName("Label");
    source.SetComment("shown on top");
    source.SetDefault("untitled");
    // Three texts are replaced, yet listeners hear of it once, after which they can read the
    // complete new description.
    info = source;
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_STREQ(info.GetName(), "Label");
    EXPECT_STREQ(info.GetComment(), "shown on top");
    EXPECT_STREQ(info.GetDefault(), "untitled");

    const CStringInfo copy(info);
    EXPECT_STREQ(copy.GetDefault(), "untitled");
    EXPECT_STREQ(copy.GetName(), "Label");
}

TEST(CProductInfo, KeepsItsTextsAndNullStaysNull)
{
    const CProductInfo product("Analyser", "1.2", nullptr, "http://example.invalid");
    const CProductInfo copy(static_cast<const IConstProductInfo&>(product));
    EXPECT_STREQ(copy.GetName(), "Analyser");
    EXPECT_STREQ(copy.GetVersion(), "1.2");
    EXPECT_EQ(copy.GetCopyright(), nullptr);
    EXPECT_STREQ(copy.GetComment(), "http://example.invalid");
}

/*
 * Checks the name and comment texts of CObjectInfo and its info-changed event through a small
 * derived class. CEventCounter listens on a description's event provider, and Take gives the
 * notifications since the last Take. The tests separate what notifies (the setters, SetInfo and
 * assignment) from CopyNames and copy construction, which do not.
 */
#include "Support/EventCounter.h"

#include "Orvak/DataModel/CObjectInfo.h"

#include <gtest/gtest.h>

using Orvak::DataModel::CObjectInfo;
using OrvakTest::CEventCounter;

namespace
{
// The object description is built only as a base, as the string and channel descriptions do.
class CChannelInfo : public CObjectInfo
{
public:
    CChannelInfo(const char* name, const char* comment) : CObjectInfo(name, comment) {}
    CChannelInfo(const CChannelInfo&) = default;
    CChannelInfo& operator=(const CChannelInfo&) = default;
};
} // namespace

TEST(CObjectInfo, NullTextsReadAsEmpty)
{
    CChannelInfo info(nullptr, nullptr);
    EXPECT_STREQ(info.GetName(), "");
    EXPECT_STREQ(info.GetComment(), "");

    info.SetName("In");
    info.SetComment(nullptr);
    EXPECT_STREQ(info.GetName(), "In");
    EXPECT_STREQ(info.GetComment(), "");
}

TEST(CObjectInfo, TextSettersNotifyOnEveryCall)
{
    CChannelInfo info("In", "left");
    CEventCounter changes(info.GetInfoChangedEventProvider());

    info.SetName("In");
    info.SetComment("left");
    EXPECT_EQ(changes.Take(), 2);

    // The description's own text handed back in.
    info.SetName(info.GetName());
    // SetName received a pointer to the text it replaces, so the result is right only if that text
    // is read before it is released or overwritten.
    EXPECT_STREQ(info.GetName(), "In");
    EXPECT_EQ(changes.Take(), 1);
}

TEST(CObjectInfo, SetInfoCopiesBothTextsAndNotifiesOnce)
{
    CChannelInfo info("In", "left");
    const CChannelInfo source("Out", "right");
    CEventCounter changes(info.GetInfoChangedEventProvider());

    info.SetInfo(source);
    EXPECT_STREQ(info.GetName(), "Out");
    EXPECT_STREQ(info.GetComment(), "right");
    EXPECT_EQ(changes.Take(), 1);

    info.CopyNames(CChannelInfo("Side", nullptr));
    EXPECT_STREQ(info.GetName(), "Side");
    // CopyNames takes the comment too: the null one arrives as "" and replaces "right".
    EXPECT_STREQ(info.GetComment(), "");
    EXPECT_EQ(changes.Take(), 0);
}

TEST(CObjectInfo, CopyStartsWithoutListenersAndAssignmentKeepsThem)
{
    CChannelInfo source("In", "left");
    CEventCounter sourceChanges(source.GetInfoChangedEventProvider());

    CChannelInfo copy(source);
    EXPECT_STREQ(copy.GetName(), "In");
    EXPECT_STREQ(copy.GetComment(), "left");
    copy.SetName("Copy");
    // The counter sits on the source; a copied listener list would have carried it to the copy and
    // counted this change.
    EXPECT_EQ(sourceChanges.Take(), 0);

    source = copy;
    EXPECT_STREQ(source.GetName(), "Copy");
    EXPECT_EQ(sourceChanges.Take(), 1);
}

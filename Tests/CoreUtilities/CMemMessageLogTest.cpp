/*
 * Drives the in-memory message log through its own type and through the IMessageLog interface.
 * Messages go in through Log and are read back as counts, per kind or in total, and as the ordered
 * entry list that the Entries helper flattens into one string. The tests then remove one kind,
 * clear the log, and overwrite the caller's buffer to show which entries and texts remain.
 */
#include "Orvak/CoreUtilities/CMemMessageLog.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using Orvak::Core::IMessageLog;
using Orvak::CoreUtilities::CMemMessageLog;

namespace
{
// The log's entries as "kind:text|kind:text".
std::string Entries(const CMemMessageLog& log)
{
    std::string out;
    const CMemMessageLog::CEntries& entries = log.GetEntries();
    for (int i = 0; i < entries.GetCount(); ++i)
    {
        // The separator goes before each entry but the first, so an empty log gives "" and an
        // entry with an empty text still shows, as "2:".
        if (i > 0)
            out += "|";
        out += std::to_string(entries[i].kind) + ":" + entries[i].text.GetString();
    }
    return out;
}
} // namespace

TEST(CMemMessageLog, CountsByKindAndInTotal)
{
    CMemMessageLog log;
    IMessageLog& asInterface = log;
    for (int kind : {0, 1, 2, 7})
        EXPECT_EQ(asInterface.GetMessagesCount(kind), 0);
    EXPECT_EQ(asInterface.GetMessagesCount(), 0);

    asInterface.Log(IMessageLog::kError, "first", 0);
    asInterface.Log(IMessageLog::kWarning, "careful", 0);
    asInterface.Log(IMessageLog::kError, "second", 0);

    EXPECT_EQ(asInterface.GetMessagesCount(IMessageLog::kError), 2);
    EXPECT_EQ(asInterface.GetMessagesCount(IMessageLog::kWarning), 1);
    EXPECT_EQ(asInterface.GetMessagesCount(IMessageLog::kInfo), 0);
    EXPECT_EQ(asInterface.GetMessagesCount(), 3);
    EXPECT_EQ(Entries(log), "0:first|1:careful|0:second");
}

TEST(CMemMessageLog, RemovingAKindKeepsTheOthersInOrder)
{
    CMemMessageLog log;
    log.Log(IMessageLog::kWarning, "w1", 0);
    log.Log(IMessageLog::kError, "e1", 0);
    log.Log(IMessageLog::kWarning, "w2", 0);
    log.Log(IMessageLog::kError, "e2", 0);
    log.Log(IMessageLog::kInfo, "i1", 0);

    log.RemoveMessages(IMessageLog::kWarning);
    EXPECT_EQ(Entries(log), "0:e1|0:e2|2:i1");
    // Removing a kind that has no entries left changes nothing.
    log.RemoveMessages(IMessageLog::kWarning);
    EXPECT_EQ(Entries(log), "0:e1|0:e2|2:i1");

    // Slots freed by the removal are reused without showing their old texts.
    log.Log(IMessageLog::kInfo, nullptr, 0);
    EXPECT_EQ(Entries(log), "0:e1|0:e2|2:i1|2:");

    log.Clear();
    EXPECT_EQ(log.GetMessagesCount(), 0);
    EXPECT_EQ(Entries(log), "");
    log.Clear();
    EXPECT_EQ(log.GetMessagesCount(), 0);
}

TEST(CMemMessageLog, KeepsEveryLevelAndAnyKind)
{
    CMemMessageLog log;
    log.Log(IMessageLog::kInfo, "highest level", UINT_MAX);
    log.Log(-3, "unusual kind", 5);
    EXPECT_EQ(log.GetMessagesCount(), 2);
    EXPECT_EQ(log.GetMessagesCount(IMessageLog::kInfo), 1);
    // Kinds are stored as given: a negative one is counted under its own number and leaves the
    // kInfo count alone.
    EXPECT_EQ(log.GetMessagesCount(-3), 1);
    EXPECT_EQ(log.GetEntries()[0].level, UINT_MAX);
}

TEST(CMemMessageLog, KeepsItsOwnCopyOfTheText)
{
    CMemMessageLog log;
    std::string text = "the element has no id";
    log.Log(IMessageLog::kError, text.c_str(), 0);
    // Overwrites the caller's text at the same length; a log holding just the pointer would now
    // show x characters.
    text.assign(text.size(), 'x');
    EXPECT_EQ(Entries(log), "0:the element has no id");
}

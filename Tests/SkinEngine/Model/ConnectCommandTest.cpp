/*
 * Covers deferred wiring in two parts: connect commands that look an identifier up in a model's
 * dictionary when they run, and the lists that run such commands in phases and then delete them.
 * For the first part a recording target keeps the pointers and ids it is handed, and the model
 * reports misses to an in-memory log. For the second part, journal commands write their names and
 * deletions to a shared record, so order and lifetime can be read back afterwards.
 */
#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/SkinEngine/Model/CModelLinkingCommands.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/TConnectCommand.h"

#include "SkinEngine/Model/SkinModelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::SkinEngine::CConstParamObject;
using Orvak::SkinEngine::CModelLinkingCommands;
using Orvak::SkinEngine::CParamObject;
using Orvak::SkinEngine::CSkinModel;
using Orvak::SkinEngine::TConnectByRefCommand;
using Orvak::SkinEngine::TConnectByRefWithIdCommand;
using Orvak::SkinEngine::TConnectCommand;

namespace
{
// Records what its connect operations receive.
class CRecordingTarget
{
public:
    void ConnectSource(CConstParamObject* source) { sources.push_back(source); }
    void ConnectDestination(CParamObject* destination) { destinations.push_back(destination); }
    bool ConnectByRef(CConstParamObject& source)
    {
        sources.push_back(&source);
        return false; // ignored by the command
    }
    void AddNamed(const char* id, CConstParamObject& source)
    {
        ids.emplace_back(id);
        sources.push_back(&source);
    }

    // Addresses are kept without their type, so an expected value must first be cast to the same
    // base class that the connect operation received.
    std::vector<const void*> sources;
    std::vector<const void*> destinations;
    std::vector<std::string> ids;
};

// Commands that record their runs in a shared journal and count their deletions.
struct SJournal
{
    std::vector<std::string> runs;
    int deletions = 0;
};

// Returns whatever result it was built with, so a test can place a failing step in a list. The
// destructor writes to the journal, which must therefore outlive the command, and the name is held
// as a bare pointer, which suits string literals.
class CJournalLink : public Orvak::Core::TIReturnCommand<bool>
{
public:
    CJournalLink(const char* name, bool result, SJournal& journal) : m_name(name), m_result(result), m_journal(journal) {}
    ~CJournalLink() override { ++m_journal.deletions; }
    bool Execute() override
    {
        m_journal.runs.push_back(m_name);
        return m_result;
    }

private:
    const char* m_name;
    bool m_result;
    SJournal& m_journal;
};

class CJournalCount : public Orvak::Core::ICommand
{
public:
    CJournalCount(const char* name, SJournal& journal) : m_name(name), m_journal(journal) {}
    ~CJournalCount() override { ++m_journal.deletions; }
    void Execute() override { m_journal.runs.push_back(m_name); }

private:
    const char* m_name;
    SJournal& m_journal;
};

// Members are destroyed in reverse order, so the model goes first, while the log and the objects
// lent to it still exist. Keep it declared last.
class ConnectCommands : public ::testing::Test
{
protected:
    CCaptureParam gain;
    CCaptureParam output;
    Orvak::DataModel::Objects::CCaptureString text;
    CRecordingTarget target;
    Orvak::CoreUtilities::CMemMessageLog log;
    CSkinModel model{nullptr, nullptr, &log};
};
} // namespace

TEST_F(ConnectCommands, IdentifiersResolveWhenTheCommandRuns)
{
    // "gain" is not in the dictionary yet. A command that looked it up in its constructor would
    // find nothing, and the runs below would fail.
    TConnectCommand<CRecordingTarget, CConstParamObject> from(model.GetObjects(), &target,
                                                              &CRecordingTarget::ConnectSource, "gain");
    TConnectCommand<CRecordingTarget, CParamObject> to(model.GetObjects(), &target,
                                                       &CRecordingTarget::ConnectDestination, "gain");
    TConnectByRefCommand<CRecordingTarget, CConstParamObject, bool> byRef(model.GetObjects(), &target,
                                                                          &CRecordingTarget::ConnectByRef, "gain");
    TConnectByRefWithIdCommand<CRecordingTarget, CConstParamObject> withId(model.GetObjects(), &target,
                                                                           &CRecordingTarget::AddNamed, "gain");
    // Registered after the commands were made.
    ASSERT_TRUE(model.AddParam("gain", &gain, 1, false));

    EXPECT_TRUE(from.Execute());
    EXPECT_TRUE(to.Execute());
    // The target's operation returned false here, so a true result speaks for the lookup and not
    // for the connection made.
    EXPECT_TRUE(byRef.Execute());
    EXPECT_TRUE(withId.Execute());
    // A base class part can sit at another address than the whole object, and comparing untyped
    // pointers does not adjust for that. Hence the explicit casts here and for the destination.
    const void* asReadOnly = static_cast<CConstParamObject*>(&gain);
    // Three of the four commands write to this list, one entry each; the fourth fills the
    // destinations.
    EXPECT_EQ(target.sources, (std::vector<const void*>{asReadOnly, asReadOnly, asReadOnly}));
    EXPECT_EQ(target.destinations, (std::vector<const void*>{static_cast<CParamObject*>(&gain)}));
    EXPECT_EQ(target.ids, std::vector<std::string>{"gain"});
    EXPECT_EQ(log.GetMessagesCount(), 0);
}

TEST_F(ConnectCommands, MissesAreLoggedOnlyWithALog)
{
    // The cast selects the read-only registration, so "out1" exists but cannot serve as a
    // destination.
    ASSERT_TRUE(model.AddParam("out1", static_cast<CConstParamObject*>(&output), 1, false));
    ASSERT_TRUE(model.AddString("s", &text, 1, false));
    struct SCase
    {
        const char* id;
        const char* message;
    };
    // An identifier that exists with the wrong kind and one that does not exist give different
    // texts. The string "s" gets the same text as the read-only "out1", because the message names
    // the kind asked for.
    const SCase cases[] = {
        {"out1", "0:out1: Unknown parameter identifier (wrong object type)."},
        {"missing", "0:missing: Unknown identifier (object does not exist)."},
        {"s", "0:s: Unknown parameter identifier (wrong object type)."},
    };
    for (const SCase& c : cases)
    {
        TConnectCommand<CRecordingTarget, CParamObject> to(model.GetObjects(), &target,
                                                           &CRecordingTarget::ConnectDestination, c.id);
        // Drops the previous case's message, so that exactly one is expected after the run.
        log.Clear();
        EXPECT_FALSE(to.Execute()) << c.id;
        EXPECT_EQ(OrvakTest::MessagesOf(log), std::vector<std::string>{c.message});

        // The same command runs again with the log detached. It still fails, but the count stays
        // at 1 instead of rising to 2, so a change of log reaches commands that already exist.
        model.SetMessageLog(nullptr);
        EXPECT_FALSE(to.Execute()) << c.id;
        EXPECT_EQ(log.GetMessagesCount(), 1);
        // Without this the next case would find an empty log after its first run.
        model.SetMessageLog(&log);
    }
    EXPECT_TRUE(target.destinations.empty());
}

TEST(CModelLinkingCommands, ListsRunInTheirOrderAndEveryCommandDiesOnce)
{
    // Declared outside the block because commands deleted along with the lists still write to it.
    SJournal journal;
    Orvak::CoreUtilities::CMemMessageLog log;
    {
        CModelLinkingCommands lists;
        // The kinds are added interleaved on purpose: the run order has to come from the phases
        // (pre-link, count, link), and only within a phase from the order of adding.
        lists.AddLinkCommand(new CJournalLink("link1", false, journal));
        lists.AddCountCommand(new CJournalCount("count1", journal));
        lists.AddPreLinkCommand(new CJournalLink("pre1", true, journal));
        lists.AddLinkCommand(new CJournalLink("link2", true, journal));
        lists.AddPreLinkCommand(new CJournalLink("pre2", true, journal));

        // "link1" fails, which makes the whole result false, yet "link2" still runs after it.
        EXPECT_FALSE(lists.Link(&log));
        EXPECT_EQ(journal.runs, (std::vector<std::string>{"pre1", "pre2", "count1", "link1", "link2"}));
        // Two pre-link, one count and two link commands are already gone when Link returns. The
        // lists are empty then, so leaving the block cannot delete them a second time.
        EXPECT_EQ(journal.deletions, 5);
        EXPECT_TRUE(lists.IsEmpty());
        EXPECT_EQ(OrvakTest::MessagesOf(log), (std::vector<std::string>{
                                                  "2:Pre-Linking objects (managing dynamic collections)...",
                                                  "2:Setting up collections count...",
                                                  "2:Linking objects...",
                                              }));
        // With nothing to run the result is true, and a null log is accepted.
        EXPECT_TRUE(lists.Link(nullptr));

        // Commands that never run die with the lists.
        lists.AddLinkCommand(new CJournalLink("never", true, journal));
        lists.AddCountCommand(new CJournalCount("never", journal));
    }
    // The five that ran plus the two left in the lists make seven, while the journal still shows
    // five runs.
    EXPECT_EQ(journal.deletions, 7);
    EXPECT_EQ(journal.runs.size(), 5u);
}

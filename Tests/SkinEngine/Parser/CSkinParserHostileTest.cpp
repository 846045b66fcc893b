// Skins made to hurt the parser: each is refused in bounded time and memory with a message that says why,
// and Parse answers false; a sound skin next to them answers true.

#include "Orvak/SkinEngine/Parser/CParsedTemplateNodeInstance.h"
#include "Orvak/SkinEngine/Parser/CStackGuard.h"

#include "SkinEngine/Parser/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <alloca.h>
#include <pthread.h>

#include <functional>
#include <string>

using namespace Orvak::SkinEngine;
using namespace Orvak::SkinEngine::Testing;

namespace
{
std::string Repeat(const std::string& text, size_t count)
{
    std::string repeated;
    repeated.reserve(text.size() * count);
    for (size_t i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

// Some hosts give the threads that open an editor no more stack than this.
constexpr size_t kSmallStack = 512 * 1024;
constexpr size_t kTinyStack = 256 * 1024;
constexpr size_t kNormalStack = 8 * 1024 * 1024;
// What a parse is left with above the guard's limit when a test starts it low on its stack: room for the
// reader and the first levels, not for a long chain.
constexpr size_t kRoom = 32 * 1024;

struct SThreadCall
{
    const std::function<void()>* call;
    size_t room;
};

[[gnu::noinline]] void RunCall(const std::function<void()>& call)
{
    call();
}

void* RunThreadCall(void* argument)
{
    const SThreadCall& work = *static_cast<const SThreadCall*>(argument);
    pthread_attr_t attributes;
    void* low = nullptr;
    size_t size = 0;
    if (work.room > 0 && pthread_getattr_np(pthread_self(), &attributes) == 0)
    {
        pthread_attr_getstack(&attributes, &low, &size);
        pthread_attr_destroy(&attributes);
        // Uses up the stack down to the given room above the guard's limit.
        const char* const target = static_cast<const char*>(low) + CStackGuard::kMargin + work.room;
        const char* const frame = static_cast<const char*>(__builtin_frame_address(0));
        if (frame > target)
        {
            volatile char* const used = static_cast<char*>(alloca(static_cast<size_t>(frame - target)));
            used[0] = 0;
        }
    }
    RunCall(*work.call);
    return nullptr;
}

// Runs the call on a thread of its own with a stack of the given size; with room, the call starts that
// many bytes above the point where CStackGuard refuses to go deeper. False when the thread could not start.
bool RunOnStack(size_t stackSize, const std::function<void()>& call, size_t room = 0)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_attr_setstacksize(&attributes, stackSize);
    SThreadCall work{&call, room};
    pthread_t thread;
    const bool started = pthread_create(&thread, &attributes, RunThreadCall, &work) == 0;
    pthread_attr_destroy(&attributes);
    if (started)
        pthread_join(thread, nullptr);
    return started;
}

constexpr const char* kOutOfStack = " nested too deeply for the thread's stack; ";

// Templates each made of the one before: using the last replays all of them inside one another.
std::string TemplateChain(int count)
{
    std::string skin = "<SKIN><TEMPLATE id='T0'><WIDGET/></TEMPLATE>";
    for (int i = 1; i < count; ++i)
        skin += "<TEMPLATE id='T" + std::to_string(i) + "'><T" + std::to_string(i - 1) + "/></TEMPLATE>";
    return skin + "<T" + std::to_string(count - 1) + "/></SKIN>";
}

struct SHostileSkin
{
    const char* name;
    std::string document;
    bool parsed;
    // A line the log must hold ("" when the log must stay empty).
    std::string message;
    // What was dispatched, as far as the reader got.
    std::string events;
};

using CHostileSkinsTest = SkinParserTest;

TEST_F(CHostileSkinsTest, EachIsRefusedWithItsMessageKeepingWhatCameBefore)
{
    const std::string hugeFormula = "1" + Repeat("+1", 1024 * 1024);
    const int depth = CSkinParser::kMaxElementDepth;
    const std::string before = "<SKIN><WIDGET a='1'/>\n";
    const std::string dispatched = "<SKIN><WIDGET a=1></WIDGET>";
    m_folder.Write("loop.xml", "<GROUP><INCLUDE file='loop.xml'/></GROUP>");
    const SHostileSkin skins[] = {
        {"sound", "<SKIN><VARIABLE id='v' formula='1+2*3'/><WIDGET v='$v$'/></SKIN>", true, "",
         "<SKIN><WIDGET v=7></WIDGET></SKIN>"},
        {"huge formula", "<SKIN><VARIABLE id='v' formula='" + hugeFormula + "'/><WIDGET/></SKIN>", false,
         "E: v:'" + hugeFormula + "' is an invalid formula.\n", "<SKIN><WIDGET></WIDGET></SKIN>"},
        {"deepest nesting", "<SKIN>" + Repeat("<GROUP>", depth - 1) + Repeat("</GROUP>", depth - 1) + "</SKIN>", true,
         "", "<SKIN>" + Repeat("<GROUP>", depth - 1) + Repeat("</GROUP>", depth - 1) + "</SKIN>"},
        {"deep nesting", before + Repeat("<GROUP>", 100000) + Repeat("</GROUP>", 100000) + "</SKIN>", false,
         "E: Fatal error line 2: elements nested more than 256 deep (main.xml)\n",
         dispatched + Repeat("<GROUP>", depth - 1) + Repeat("</GROUP>", depth - 1) + "</SKIN>"},
        {"fatal error", before + "<WIDGET a='2'></SKIN>", false,
         "E: Fatal error line 2: expected end of tag 'WIDGET' (main.xml)\n", dispatched + "<WIDGET a=2></WIDGET></SKIN>"},
        {"bad UTF-8", before + "<WIDGET a='\xC3\x28'/></SKIN>", false,
         "E: Fatal error line 1: invalid byte '(' at position 2 of a 2-byte sequence (main.xml)\n", ""},
        {"truncated in a tag", before + "<WIDGET a='2'", false, "E: Fatal error line 2: whitespace expected (main.xml)\n",
         dispatched + "</SKIN>"},
        {"truncated between tags", before + "<WIDGET a='2'/>", false,
         "E: Fatal error line 2: input ended before all started tags were ended; last tag started is 'SKIN' "
         "(main.xml)\n",
         dispatched + "<WIDGET a=2></WIDGET></SKIN>"},
        {"document type", "<!DOCTYPE SKIN [<!ENTITY e 'x'>]>\n<SKIN/>", false,
         "E: Fatal error line 1: document type declarations are not allowed in skin files (main.xml)\n", ""},
        {"definition cycle",
         "<SKIN><DEFINE><A base_type='B'/><B base_type='A'/></DEFINE><WIDGET/><A/></SKIN>", false,
         "E: B: invalid definition, base_type 'A' is itself defined from 'B'.\n",
         "<SKIN><WIDGET></WIDGET></SKIN>"},
        {"include cycle", "<SKIN><WIDGET/><INCLUDE file='loop.xml'/></SKIN>", false,
         "loop.xml: file includes itself (directly or through other files)\n",
         "<SKIN><WIDGET></WIDGET><GROUP></GROUP></SKIN>"},
    };
    for (const SHostileSkin& skin : skins)
    {
        SCOPED_TRACE(skin.name);
        m_log.Clear();
        m_owner.Clear();
        EXPECT_EQ(ParseDocument(skin.document), skin.parsed);
        if (skin.message.empty())
            EXPECT_EQ(Log(), "");
        else
            EXPECT_NE(Log().find(skin.message), std::string::npos) << Log().substr(0, 300);
        EXPECT_EQ(Events(), skin.events);
    }
}

// Includes, templates and repeats multiply one another: the whole work of one parse is bounded. Past a
// bound the parse stops where it is, with one error naming the bound; what came before stays dispatched.
TEST_F(CHostileSkinsTest, PastTheFilesOrBytesOfOneParseItStopsNamingTheBound)
{
    // Each file includes the next four times: 5461 files on the way down, far more than a parse reads.
    const int levels = 6;
    for (int i = 0; i < levels; ++i)
        m_folder.Write("fan" + std::to_string(i) + ".xml",
                       "<GROUP>" + Repeat("<INCLUDE file='fan" + std::to_string(i + 1) + ".xml'/>", 4) + "</GROUP>");
    m_folder.Write("fan" + std::to_string(levels) + ".xml", "<WIDGET/>");
    // A file whose reading stops at once (nothing may follow its root), but whose bytes are read whole.
    const size_t bigSize = static_cast<size_t>(CSkinParser::kMaxBytesRead) / 3 + 1;
    m_folder.Write("big.xml", "<GROUP/><" + std::string(bigSize - 9, ' '));
    const struct
    {
        const char* name;
        std::string document;
        std::string message;
        // Root elements of the files read, each file's own.
        size_t filesRead;
    } cases[] = {
        {"includes fanning out", "<SKIN><INCLUDE file='fan0.xml'/></SKIN>",
         ".xml: not read: one parse reads at most 1024 files, each inclusion counting; the parse "
         "stops here\n",
         CSkinParser::kMaxFilesRead},
        {"a large file included thrice", "<SKIN>" + Repeat("<INCLUDE file='big.xml'/>", 3) + "</SKIN>",
         "big.xml: not read: the files of one parse hold at most 134217728 bytes together; the parse stops here\n",
         3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        m_owner.Clear();
        EXPECT_FALSE(ParseDocument(c.document));
        EXPECT_EQ(Occurrences(Log(), " the parse stops here"), 1u) << Log().substr(0, 2000);
        EXPECT_NE(Log().find(c.message), std::string::npos) << Log().substr(0, 2000);
        const std::string events = Events();
        EXPECT_EQ(Occurrences(events, "<SKIN>") + Occurrences(events, "<GROUP>") + Occurrences(events, "<WIDGET>"),
                  c.filesRead);
        EXPECT_EQ(events.substr(events.size() - 7), "</SKIN>") << "every element started ends";
    }
    // The next parse starts its work anew.
    m_log.Clear();
    EXPECT_TRUE(ParseDocument("<SKIN><INCLUDE file='fan6.xml'/></SKIN>"));
    EXPECT_EQ(Log(), "");
}

// Elements read from files count as much as produced ones.
TEST_F(CHostileSkinsTest, PastTheElementsOfOneParseItStopsNamingTheBound)
{
    class CCountingStart final : public CSkinParser::CStartHandler
    {
    public:
        explicit CCountingStart(long& count) : m_count(count) {}
        bool Execute(const Orvak::Containers::IConstNamedAttributes&) override
        {
            ++m_count;
            return true;
        }

    private:
        long& m_count;
    };
    long counted = 0;
    m_parser.RegisterElementStartHandler("E", new CCountingStart(counted));
    const long perFile = CSkinParser::kMaxElements / 10;
    m_folder.Write("part.xml", "<GROUP>" + Repeat("<E/>", static_cast<size_t>(perFile)) + "</GROUP>");
    EXPECT_FALSE(ParseDocument("<SKIN>" + Repeat("<INCLUDE file='part.xml'/>", 11) + "</SKIN>"));
    EXPECT_EQ(Log(), "E: Line 1: too many elements: one parse dispatches at most 1000000 elements, read from files or "
                     "produced; the parse stops here (part.xml)\n");
    // Dispatched: the SKIN, the INCLUDE and GROUP of the ten files reached, and the E elements up to the one
    // that passed the bound.
    EXPECT_EQ(counted + 1 + 2 * 10, CSkinParser::kMaxElements + 1);
}

TEST_F(CHostileSkinsTest, ParsesWithinASmallStack)
{
    // Files included in one another as deep as they may, the innermost nesting elements as deep as they
    // may, using the longest chain of definitions, whose base type replays a chain of templates longer
    // than replays may nest.
    const int files = CSkinParser::kMaxNestedFiles - 1;
    for (int i = 1; i < files; ++i)
        m_folder.Write("part" + std::to_string(i) + ".xml",
                       "<GROUP><INCLUDE file='part" + std::to_string(i + 1) + ".xml'/></GROUP>");
    const int links = CSkinParser::kMaxDefinitionChain - 1;
    std::string definitions = "<DEFINE><D0 base_type='T1123'/>";
    for (int i = 1; i < links; ++i)
        definitions += "<D" + std::to_string(i) + " base_type='D" + std::to_string(i - 1) + "'/>";
    definitions += "</DEFINE>";
    std::string templates = TemplateChain(1124);
    templates = templates.substr(6, templates.rfind("<T1123/>") - 6);
    const int depth = CSkinParser::kMaxElementDepth - 3;
    m_folder.Write("part" + std::to_string(files) + ".xml",
                   "<GROUP>" + templates + definitions + Repeat("<GROUP>", depth) + "<D" +
                       std::to_string(links - 1) + "/>" + Repeat("</GROUP>", depth) + "</GROUP>");
    m_folder.Write("main.xml", "<SKIN><INCLUDE file='part1.xml'/></SKIN>");

    bool parsed = true;
    ASSERT_TRUE(RunOnStack(kSmallStack, [&] { parsed = m_parser.Parse(m_folder.PathOf("main.xml").c_str()); }));
    EXPECT_FALSE(parsed);
    // Frames of sanitized builds are large enough for the guard to stop the templates first; others reach
    // the nesting bound.
    const std::string log = Log();
    if (log.find(kOutOfStack) != std::string::npos)
        EXPECT_NE(log.find(std::string(": templates and repeats") + kOutOfStack +
                           "the deeper elements are left out (part" + std::to_string(files) + ".xml)\n"),
                  std::string::npos)
            << log;
    else
        EXPECT_NE(log.find(": templates and repeats nested more than " + std::to_string(CTemplateReplay::kMaxNesting) +
                           " levels deep; the deeper elements are left out.\n"),
                  std::string::npos)
            << log;
    EXPECT_EQ(m_log.GetMessagesCount(), 1) << log;
}

TEST_F(CHostileSkinsTest, SelfUseReachesItsRecursionLimitOnANormalStack)
{
    bool parsed = true;
    ASSERT_TRUE(RunOnStack(kNormalStack, [&] {
        parsed = ParseDocument("<SKIN><TEMPLATE id='T'><WIDGET/><T/></TEMPLATE><T/></SKIN>");
    }));
    EXPECT_FALSE(parsed);
    EXPECT_EQ(Log(), "W: Recursion detected: 'T has been recursively instantiated more than 256 times.\n");
}

TEST_F(CHostileSkinsTest, ChainsTooDeepForATinyStackAreRefusedByTheGuard)
{
    bool parsed = true;
    ASSERT_TRUE(RunOnStack(kTinyStack, [&] { parsed = ParseDocument(TemplateChain(CTemplateReplay::kMaxNesting)); }));
    EXPECT_FALSE(parsed);
    EXPECT_EQ(Log().rfind("E: Line 1: T", 0), 0u) << Log();
    EXPECT_NE(Log().find(std::string(": templates and repeats") + kOutOfStack +
                         "the deeper elements are left out (main.xml)\n"),
              std::string::npos)
        << Log();
    EXPECT_EQ(m_log.GetMessagesCount(), 1) << Log();
}

// Every point where a parse goes one level deeper asks the guard: with little stack left, each kind of
// chain is refused where it would go past it, naming the file and line being read.
TEST_F(CHostileSkinsTest, EveryKindOfNestingStopsAtTheGuard)
{
    const int files = CSkinParser::kMaxNestedFiles - 1;
    for (int i = 1; i < files; ++i)
        m_folder.Write("part" + std::to_string(i) + ".xml",
                       "<GROUP>\n<INCLUDE file='part" + std::to_string(i + 1) + ".xml'/></GROUP>");
    m_folder.Write("part" + std::to_string(files) + ".xml", "<GROUP/>");
    std::string definitions = "<DEFINE><D0 base_type='WIDGET'/>";
    for (int i = 1; i < CSkinParser::kMaxDefinitionChain - 1; ++i)
        definitions += "<D" + std::to_string(i) + " base_type='D" + std::to_string(i - 1) + "'/>";
    definitions += "</DEFINE>";
    const int repeats = CSkinParser::kMaxElementDepth - 2;
    const struct
    {
        const char* name;
        std::string document;
        std::string message;
    } cases[] = {
        {"templates", TemplateChain(CTemplateReplay::kMaxNesting),
         std::string(": templates and repeats") + kOutOfStack + "the deeper elements are left out (main.xml)\n"},
        {"repeats", "<SKIN>\n" + Repeat("<REPEAT count='1'>", repeats) + "<WIDGET/>" + Repeat("</REPEAT>", repeats) +
                        "</SKIN>",
         std::string("Line 2: REPEAT: templates and repeats") + kOutOfStack +
             "the deeper elements are left out (main.xml)\n"},
        {"definitions", "<SKIN>" + definitions + "\n<D" + std::to_string(CSkinParser::kMaxDefinitionChain - 2) +
                            "/></SKIN>",
         std::string(": definitions based on one another") + kOutOfStack + "the element is left out (main.xml)\n"},
        {"files", "<SKIN><INCLUDE file='part1.xml'/></SKIN>",
         std::string(".xml: files") + kOutOfStack + "the file is not read (part"},
    };
    for (const auto& skin : cases)
    {
        SCOPED_TRACE(skin.name);
        m_log.Clear();
        m_owner.Clear();
        bool parsed = true;
        ASSERT_TRUE(RunOnStack(
            kSmallStack, [&] { parsed = ParseDocument(skin.document); }, kRoom));
        EXPECT_FALSE(parsed);
        EXPECT_NE(Log().find(skin.message), std::string::npos) << Log();
        EXPECT_EQ(m_log.GetMessagesCount(), 1) << Log();
    }
}
} // namespace

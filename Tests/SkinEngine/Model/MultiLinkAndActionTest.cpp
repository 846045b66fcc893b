/*
 * Checks three things a skin model text can ask for: links from several sources to several
 * targets, arithmetic on curves, and a command that opens a URL. For the links,
 * CreateMultiLinkCommands only queues commands from the "from" and "to" lists;
 * GetLinkingCommands().Link then resolves the identifiers in the model and connects the link. The
 * fixture therefore registers its parameters in the model before a test links anything.
 */
#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/DataModel/Objects/CMultipleCaptureCurveLink.h"
#include "Orvak/DataModel/Objects/CMultipleCaptureParamLink.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/TNFunctionsAggregate.h"
#include "Orvak/SkinEngine/Model/COpenUrlFunctionWrapperCommand.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Platform/Foundation/DocumentOpener.h"

#include "SkinEngine/Model/SkinModelTestSupport.h"
#include "Support/EventCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using Orvak::Containers::CNamedAttributes;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::SkinEngine::CSkinModel;
using Orvak::SkinEngine::CSkinModelFactory;

namespace
{
class MultiLinks : public ::testing::Test
{
protected:
    MultiLinks()
    {
        // The range 0 to 10 holds the values the tests write and the means they expect, such as 5
        // and 4.
        for (auto* p : {&a, &b, &c, &d})
            OrvakTest::Describe(*p, "p", 0.0f, 10.0f, 0.0f);
        a.SetValue(1.0f);
        b.SetValue(3.0f);
        for (auto [id, p] : {std::pair{"a", &a}, {"b", &b}, {"c", &c}, {"d", &d}})
            EXPECT_TRUE(model.AddParam(id, p, 1, false));
        link.SetMuxFunction(&Orvak::DataModel::Objects::MuxMean);
    }

    CNamedAttributes Ends(const char* from, const char* to)
    {
        CNamedAttributes attributes;
        attributes.SetValue("from", from);
        attributes.SetValue("to", to);
        return attributes;
    }

    // Members are destroyed from the last to the first, so factory, model and link are gone before
    // the parameters they refer to.
    CCaptureParam a;
    CCaptureParam b;
    CCaptureParam c;
    CCaptureParam d;
    Orvak::DataModel::Objects::CMultipleCaptureParamLink link;
    Orvak::CoreUtilities::CMemMessageLog log;
    Orvak::SkinEngine::CSkinParser parser{&log};
    CSkinModel model{nullptr, nullptr, &log};
    CSkinModelFactory factory{&log, &parser, &model, nullptr, nullptr};
};
} // namespace

TEST_F(MultiLinks, EveryPartOfTheListsBecomesACommand)
{
    // The trailing semicolon leaves an empty third source. Queuing still succeeds; only Link
    // fails, with a message whose identifier part is empty, while the valid parts connect and c
    // gets (1 + 3) / 2 = 2.
    ASSERT_TRUE(factory.CreateMultiLinkCommands(Ends("a;b;", "c"), link));
    EXPECT_FALSE(factory.GetLinkingCommands().Link(nullptr));
    EXPECT_EQ(OrvakTest::MessagesOf(log), std::vector<std::string>{"0:: Unknown identifier (object does not exist)."});
    EXPECT_EQ(c.GetValue(), 2.0f) << "the mean of a and b, written when c was added";
    link.Disconnect();
}

TEST_F(MultiLinks, WithoutBothEndsNothingIsQueued)
{
    CNamedAttributes attributes;
    attributes.SetValue("from", "a");
    EXPECT_FALSE(factory.CreateMultiLinkCommands(attributes, link));
    EXPECT_TRUE(factory.GetLinkingCommands().IsEmpty());
    EXPECT_EQ(log.GetMessagesCount(0), 1);
}

TEST_F(MultiLinks, ModifyOnlyWritesAtTheFirstSourceChange)
{
    CNamedAttributes attributes = Ends("a;b", "c;d");
    // Without this attribute linking would write the mean 2 at once. With it c and d stay 0 until
    // a becomes 5, and then both get (5 + 3) / 2 = 4.
    attributes.SetValue("trigger_condition", "modify");
    ASSERT_TRUE(factory.CreateMultiLinkCommands(attributes, link));
    ASSERT_TRUE(factory.GetLinkingCommands().Link(nullptr));
    EXPECT_EQ(c.GetValue(), 0.0f);
    EXPECT_EQ(d.GetValue(), 0.0f);
    a.SetValue(5.0f);
    EXPECT_EQ(c.GetValue(), 4.0f);
    EXPECT_EQ(d.GetValue(), 4.0f);
    link.Disconnect();
}

TEST_F(MultiLinks, SourcesHoldTheTargetsTogether)
{
    ASSERT_TRUE(factory.CreateMultiLinkCommands(Ends("a;b", "c;d"), link));
    ASSERT_TRUE(factory.GetLinkingCommands().Link(nullptr));
    OrvakTest::CEventCounter captured(c.GetCaptureEventProvider());
    // Two captured sources give the target a single capture event. The first release then frees
    // both targets, although b is still held.
    a.Capture();
    b.Capture();
    EXPECT_TRUE(c.IsCaptured());
    EXPECT_TRUE(d.IsCaptured());
    EXPECT_EQ(captured.GetCount(), 1);
    a.Release();
    EXPECT_FALSE(c.IsCaptured());
    EXPECT_FALSE(d.IsCaptured());
    b.Release();
    link.Disconnect();
}

TEST(CurveOperations, OnlyTheFourSignsMakeAnOperation)
{
    struct SCase
    {
        const char* sign;
        float expected; // of the curves 6 and 3; NAN: no operation
    };
    // The whole text must match, so a plus with a trailing space makes no operation. NAN marks
    // such cases and needs isnan, since NaN never compares equal to itself.
    const SCase cases[] = {{"+", 9.0f}, {"-", 3.0f}, {"/", 2.0f}, {"*", 18.0f}, {"+ ", NAN}, {"x", NAN}};
    const Orvak::Math::CConstantFunction six(6.0f);
    const Orvak::Math::CConstantFunction three(3.0f);
    for (const SCase& c : cases)
    {
        CNamedAttributes attributes;
        attributes.SetValue("mux_function", c.sign);
        std::unique_ptr<Orvak::Math::TNFunctionsAggregate<Orvak::Math::IFunction>> operation(
            CSkinModelFactory::CreateCurveOperation(attributes));
        if (std::isnan(c.expected))
        {
            EXPECT_EQ(operation, nullptr) << c.sign;
            continue;
        }
        ASSERT_NE(operation, nullptr) << c.sign;
        // The two slots must exist before they are filled. Their order matters for two signs: 6 -
        // 3 = 3 and 6 / 3 = 2, while swapped curves would give -3 and 0.5.
        operation->SetCount(2);
        operation->SetFunction(0, &six);
        operation->SetFunction(1, &three);
        EXPECT_EQ(operation->Evaluate(0.0f), c.expected) << c.sign;
        // Empties the aggregate before it is deleted; the two curves are locals of the test and
        // are used again by the next case.
        operation->SetCount(0);
    }
    EXPECT_EQ(CSkinModelFactory::CreateCurveOperation(CNamedAttributes()), nullptr);
}

namespace
{
} // namespace

TEST(COpenUrlFunctionWrapperCommand, OpensTheCurrentTextAsOneArgument)
{
    OrvakTest::CRecordingOpener opener;
    // Routes opening to the recorder while the scope lives. The recorder is declared first, so it
    // outlives the scope.
    Platform::Foundation::CScopedDocumentOpener scope(opener);
    Orvak::SkinEngine::COpenUrlFunctionWrapperCommand command;
    command.Execute();
    EXPECT_TRUE(opener.opened.empty()) << "unconnected: nothing to open";

    Orvak::DataModel::Objects::CCaptureString url;
    // Quotes, a space, an ampersand and $( ) must arrive unchanged in one string, neither split
    // nor expanded.
    const char* text = R"(http://x/?a=1&b="q" $(id))";
    url.SetValue(text);
    command.Connect(url);
    command.Execute();
    // The text is read at each Execute, so a new value is opened without connecting again.
    url.SetValue("file:///tmp/next page.html");
    command.Execute();
    EXPECT_EQ(opener.opened, (std::vector<std::string>{text, "file:///tmp/next page.html"}));

    command.Disconnect();
    command.Execute();
    EXPECT_EQ(opener.opened.size(), 2u);
}

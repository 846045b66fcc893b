/*
 * Checks how the elements handler keeps its stacks and its queue of widget openings while a skin
 * is parsed. The first tests drive a handler directly, with test elements that push onto its
 * stacks, and read the depths left once the closing operations have run. The others load whole
 * skins into a window and read the log of the test elements, which shows the order in which
 * widgets are created and stacked, also for collections and FOREACH.
 */
#include "SkinEngine/UI/SkinUITestSupport.h"

#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/GUI/CResourcesManager.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Support/CountingCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Orvak::SkinEngine::CSkinUIElementsHandler;
using OrvakTest::SkinWithParam;

namespace
{
// A handler of its own on a parser and a skin data without window, whose test elements push one entry
// on every stack.
class ElementsHandler : public ::testing::Test
{
protected:
    // Registers the same action for each listed element, so that any difference in the depths
    // afterwards comes from what the handler pops when that element closes.
    ElementsHandler()
    {
        skinData.SetElementsExtension(&elements);
        for (const char* element : {"LOAD_FONT", "TOOLTIP", "PARAM_TOOLTIP", "TABLE_ROW", "ROW", "COLUMN", "CELL",
                                    "LAYER_STACK", "TABLE", "IMAGE_PARAM_KNOB", "VIEW_3D", "XY_CURVES_3D",
                                    "COLOR_SURFACE_3D", "GRID_3D"})
            elements.Also(element, [](CSkinUIElementsHandler& h, const Orvak::Containers::IConstNamedAttributes&) {
                h.PushOpenCell(nullptr);
                h.PushTable(nullptr);
                h.Push3DObject(nullptr);
                h.PushOpenWidget(nullptr, nullptr);
                // One style counts on two stacks, fonts and colours, so these five pushes make six
                // entries.
                h.PushStyle(nullptr, 0);
                return true;
            });
        handler = std::make_unique<CSkinUIElementsHandler>(&log, &parser, skinData,
                                                           &Orvak::GUI::CResourcesManager::GetInstance(), nullptr);
        parser.SetRootElementName("SKIN");
    }

    Orvak::SkinEngine::Testing::CTempFolder folder;
    Orvak::CoreUtilities::CMemMessageLog log;
    Orvak::SkinEngine::CSkinParser parser{&log};
    OrvakTest::CTestElements elements;
    Orvak::SkinEngine::CGUISkinData skinData{nullptr, nullptr, &log};
    // Declared last and so destroyed first, while the log, parser and skin data it was given still
    // exist.
    std::unique_ptr<CSkinUIElementsHandler> handler;
};

using SkinWindowElements = OrvakTest::SkinWindowTest;
} // namespace

TEST_F(ElementsHandler, EachCloseOperationPopsWhatItsElementPushed)
{
    struct SCase
    {
        const char* element;
        // Left on the stacks, in the order: cells, tables, 3D objects, widgets, fonts, colours.
        std::vector<size_t> left;
    };
    // A 1 means the entry survived the close. TABLE, for example, takes its cell, its table and
    // the style but leaves the 3D object and the widget, while GRID_3D takes the 3D object alone.
    const SCase cases[] = {
        {"LOAD_FONT", {1, 1, 1, 1, 1, 1}},
        {"TOOLTIP", {1, 1, 1, 1, 1, 1}},
        {"PARAM_TOOLTIP", {1, 1, 1, 1, 1, 1}},
        {"TABLE_ROW", {1, 1, 1, 1, 0, 0}},
        {"ROW", {0, 1, 1, 1, 0, 0}},
        {"COLUMN", {0, 1, 1, 1, 0, 0}},
        {"CELL", {0, 1, 1, 1, 0, 0}},
        {"LAYER_STACK", {0, 1, 1, 1, 0, 0}},
        {"TABLE", {0, 0, 1, 1, 0, 0}},
        {"IMAGE_PARAM_KNOB", {0, 1, 1, 0, 0, 0}},
        {"VIEW_3D", {0, 1, 0, 0, 0, 0}},
        {"XY_CURVES_3D", {1, 1, 0, 1, 1, 1}},
        {"COLOR_SURFACE_3D", {1, 1, 0, 1, 1, 1}},
        {"GRID_3D", {1, 1, 0, 1, 1, 1}},
    };
    for (const SCase& c : cases)
    {
        // Clears what the case before left behind; without it the depths would add up from case to
        // case.
        handler->Reset();
        const std::string path = folder.Write("skin.xml", std::string("<SKIN><") + c.element + "/></SKIN>");
        ASSERT_TRUE(parser.Parse(path.c_str())) << c.element;
        const CSkinUIElementsHandler::SStackDepths depths = handler->GetStackDepths();
        EXPECT_EQ((std::vector<size_t>{depths.openCells, depths.tables, depths.objects3D, depths.openWidgets,
                                       depths.fonts, depths.textColors}),
                  c.left)
            << c.element;
    }
    // The last case leaves five entries, one on every stack but that of the 3D objects, so this
    // Reset has something to clear.
    handler->Reset();
    const CSkinUIElementsHandler::SStackDepths depths = handler->GetStackDepths();
    // The depths are unsigned, so a sum of zero means that every stack is empty.
    EXPECT_EQ(depths.openCells + depths.tables + depths.objects3D + depths.openWidgets + depths.fonts +
                  depths.textColors,
              0u);
}

TEST_F(ElementsHandler, RemovingAnUnlistedKeyChangesNothingAndAListedOneDropsOnlyItsOpening)
{
    std::vector<std::string> unused;
    OrvakTest::CSkinTestWidget a("A", unused);
    OrvakTest::CSkinTestWidget b("B", unused);
    OrvakTest::CSkinTestWidget stranger("S", unused);
    auto* openA = new OrvakTest::CCountingCommand;
    auto* openB = new OrvakTest::CCountingCommand;
    int runs = 0;
    // The steps of 1 and 10 let the total tell which openings ran: 1 is A alone, 10 is B alone, 11
    // is both.
    openA->SetAction([&] { runs += 1; });
    openB->SetAction([&] { runs += 10; });
    handler->Add(&a, openA);
    handler->Add(&b, openB);
    // This key was never added, so both openings must stay queued.
    handler->Remove(&stranger);
    EXPECT_EQ(handler->GetQueuedOpensCount(), 2u);
    handler->Remove(&a);
    EXPECT_EQ(handler->GetQueuedOpensCount(), 1u);
    // Runs the openings still queued and empties the queue: only B's is left, hence 10 and then a
    // count of 0.
    EXPECT_TRUE(handler->BuildWidgets());
    EXPECT_EQ(runs, 10);
    EXPECT_EQ(handler->GetQueuedOpensCount(), 0u);
}

TEST_F(SkinWindowElements, TheItemsOfAUICollectionOpenTheirWidgetsInDocumentOrderWithTheSkins)
{
    ASSERT_TRUE(LoadSkin(R"(<SKIN><IMAGE name="A"/>
        <COLLECTION id="list" count="3"><IMAGE name="I"/></COLLECTION>
        <IMAGE name="B"/></SKIN>)"));
    EXPECT_EQ(m_elements.log,
              (std::vector<std::string>{"A", "I", "I>A", "I", "I>I", "I", "I>I", "B", "B>I"}))
        << "what follows the collection goes above its last item";
}

TEST_F(SkinWindowElements, HoldingAControlOfACollectionItemCountsForTheWholeSkin)
{
    OrvakTest::CFakeHistory history;
    m_window->SetHistoryManager(&history);
    ASSERT_TRUE(LoadSkin(SkinWithParam(R"(<COLLECTION id="list" count="1"><HOLD name="h"/></COLLECTION>)")));
    OrvakTest::CFakeCapture& held = m_elements.Capture("h");
    // The hold starts inside a collection item, yet the skin data as a whole must report it. The
    // value changes while it is held, and the release leaves a single history record.
    held.Capture();
    EXPECT_TRUE(m_window->GetSkinData().IsCaptured());
    Param("p").SetValue(3.0f);
    held.Release();
    EXPECT_FALSE(m_window->GetSkinData().IsCaptured());
    EXPECT_EQ(history.records, 1);
    // The history is a local of this test, so the window must let go of it before it is destroyed.
    m_window->SetHistoryManager(nullptr);
}

TEST_F(SkinWindowElements, AForEachBuildsOneItemPerItemOfItsSourceAtItsPlace)
{
    ASSERT_TRUE(LoadSkin(R"(<SKIN><COLLECTION id="source" count="2"><IMAGE name="S"/></COLLECTION>
        <IMAGE name="M"/><FOREACH collection_id="source"><IMAGE name="F"/></FOREACH></SKIN>)"));
    std::vector<std::string> created;
    // Drops the "above" entries and keeps the creations: two S from the source, then M, then one F
    // for each of the two source items, where the FOREACH stands.
    for (const std::string& entry : m_elements.log)
        if (entry.find('>') == std::string::npos)
            created.push_back(entry);
    EXPECT_EQ(created, (std::vector<std::string>{"S", "S", "M", "F", "F"}));
}

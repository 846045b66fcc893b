#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/Layout/ILayoutCell.h"
#include "Orvak/SkinEngine/Model/CModelBudget.h"
#include "Orvak/SkinEngine/Model/CSkinCollection.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"
#include "Orvak/SkinEngine/Model/CSkinUICollectionItemFactory.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Model/ISkinModelExposure.h"
#include "Orvak/SkinEngine/Model/ISkinUI.h"
#include "Orvak/SkinEngine/Model/ISkinUIElementsHandler.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/Parser/IParsedTemplate.h"
#include "Orvak/SkinEngine/Parser/ReportParsingLog.h"

#include "SkinEngine/Model/SkinModelTestSupport.h"
#include "SkinEngine/Parser/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Orvak::Containers::IConstNamedAttributes;
using Orvak::SkinEngine::CSkinCollection;
using Orvak::SkinEngine::CSkinModel;
using Orvak::SkinEngine::CSkinParser;
using Orvak::SkinEngine::CSkinUICollectionItemFactory;
using Orvak::SkinEngine::ISkinUI;
using Orvak::SkinEngine::ISkinUIHandlerState;
using Orvak::SkinEngine::ISkinWidgetOpenList;
using UiJournal = std::vector<std::string>;

namespace
{
// A cell that only keeps its layout flag, with every change to it.
class CUiFakeCell : public Orvak::Layout::ILayoutCell
{
public:
    [[nodiscard]] Orvak::Core::C2DSize GetSize() const override { return {}; }
    Orvak::Core::IEventProvider& GetSizeChangedEventProvider() override { return m_sizeChanged; }
    void SetSize(const Orvak::Core::C2DSize& /*size*/) override {}
    void Clear() override {}
    void Layout(const Orvak::Core::C2DPoint& /*position*/) override {}
    void Relayout() override {}
    void ComputeSize() override {}
    void Place(const Orvak::Core::C2DPoint& /*position*/) override {}
    [[nodiscard]] bool HasParent() const override { return false; }
    void SetParent(Orvak::Layout::IGroupLayoutCell* /*parent*/) override {}
    void RemoveFromParent() override {}
    void SetDisplay(bool /*display*/) override {}
    [[nodiscard]] bool GetDisplay() const override { return true; }
    [[nodiscard]] bool IsDisplayed() const override { return true; }
    void SetLayoutActive(bool active) override
    {
        m_active = active;
        changes.push_back(active);
    }
    [[nodiscard]] bool IsLayoutActive() const override { return m_active; }
    void RequestLayout() override {}

    std::vector<bool> changes;

private:
    bool m_active = true;
    Orvak::Core::CEventProvider m_sizeChanged;
};

// Where the next widget goes: a cell and a column in it.
class CUiFakeState : public ISkinUIHandlerState
{
public:
    [[nodiscard]] std::unique_ptr<ISkinUIHandlerState> Clone() const override
    {
        return std::make_unique<CUiFakeState>(*this);
    }
    [[nodiscard]] Orvak::Layout::ILayoutCell* GetLayoutCell() const override { return cell; }

    Orvak::Layout::ILayoutCell* cell = nullptr;
    int column = 0;
};

// A skin data with a model of its own that journals what is done to it.
class CUiFakeSkinData : public ISkinUI
{
public:
    CUiFakeSkinData(std::string name, UiJournal& journal, Orvak::System::ITimerProvider* timerProvider = nullptr,
                    Orvak::System::IThreadInvoker* threadInvoker = nullptr)
        : m_name(std::move(name)), m_journal(journal), m_model(timerProvider, threadInvoker, nullptr)
    {
    }
    ~CUiFakeSkinData() override { m_journal.push_back("destroy " + m_name); }

    Orvak::Core::IEventProvider& GetCaptureEventProvider() override { return m_captured; }
    Orvak::Core::IEventProvider& GetReleaseEventProvider() override { return m_released; }
    [[nodiscard]] bool IsCaptured() const override { return false; }
    void AddCapture(Orvak::Core::IConstCapture* capture) override { captures.push_back(capture); }
    void RemoveCapture(Orvak::Core::IConstCapture* capture) override
    {
        captures.erase(std::remove(captures.begin(), captures.end(), capture), captures.end());
    }
    CSkinModel& GetModel() override { return m_model; }
    void Reset() override
    {
        m_journal.push_back("reset " + m_name);
        m_model.Clear();
    }
    void RemovePendingOpens(ISkinWidgetOpenList* openList) override
    {
        m_journal.push_back("drop opens of " + m_name);
        droppedFrom = openList;
    }
    void ActivateLayout() override
    {
        if (onActivate)
            onActivate();
    }

    std::function<void()> onActivate;

    std::vector<Orvak::Core::IConstCapture*> captures;
    ISkinWidgetOpenList* droppedFrom = nullptr;

private:
    std::string m_name;
    UiJournal& m_journal;
    CSkinModel m_model;
    Orvak::Core::CEventProvider m_captured;
    Orvak::Core::CEventProvider m_released;
};

// An elements handler with the model language and three elements of its own: WIDGET takes the next column
// of the state's cell (and one of the widgets left, past which the content stops at the skin's bound),
// WARN logs a warning and BROKEN fails with an error.
class CUiFakeHandler : public Orvak::SkinEngine::ISkinUIElementsHandler
{
public:
    using CStart = Orvak::Core::TArgReturnCommand<CUiFakeHandler, bool, const IConstNamedAttributes&>;

    CUiFakeHandler(Orvak::CoreUtilities::CMemMessageLog& log, CSkinParser& parser, ISkinUI& skinData, ISkinUI& parent,
                   UiJournal& journal, int& widgetsLeft)
        : m_log(log), m_journal(journal), m_models(&log, &parser, &skinData.GetModel(), &parent.GetModel(), nullptr),
          m_widgetsLeft(widgetsLeft)
    {
        parser.RegisterElementStartHandler("WIDGET", new CStart(this, &CUiFakeHandler::OnWidget));
        parser.RegisterElementStartHandler("WARN", new CStart(this, &CUiFakeHandler::OnWarn));
        parser.RegisterElementStartHandler("BROKEN", new CStart(this, &CUiFakeHandler::OnBroken));
    }

    void SetOpenListTarget(ISkinWidgetOpenList* target) override { m_target = target; }
    void SetLayoutActiveAtBuild(bool active) override { m_activeAtBuild = active; }
    void SetState(const ISkinUIHandlerState& state) override { m_state = static_cast<const CUiFakeState&>(state); }
    bool StartItemModel(const IConstNamedAttributes& attributes) override { return m_models.OnModelStart(attributes); }
    [[nodiscard]] std::unique_ptr<ISkinUIHandlerState> GetCurrentState() const override { return m_state.Clone(); }
    void ShareModelBudget(const std::shared_ptr<Orvak::SkinEngine::CModelBudget>& budget) override
    {
        m_models.ShareModelBudget(budget, false);
    }
    [[nodiscard]] int GetModelObjectsMade() const override { return m_models.GetObjectsMade(); }
    [[nodiscard]] std::string GetSkinBoundPassed() const override { return m_boundPassed; }
    bool BuildWidgets() override
    {
        const bool linked = m_models.OnModelEnd();
        if (m_state.cell != nullptr)
            m_state.cell->SetLayoutActive(m_activeAtBuild);
        for (const std::string& opening : m_openings)
            m_journal.push_back(opening + (m_target != nullptr ? " queued" : " opened"));
        return linked;
    }

private:
    bool OnWidget(const IConstNamedAttributes& attributes)
    {
        if (m_widgetsLeft-- <= 0)
        {
            m_boundPassed = "no room";
            return false;
        }
        const char* id = attributes.GetValue("id");
        m_openings.push_back(std::string(id != nullptr ? id : "?") + " at " + std::to_string(m_state.column++));
        return true;
    }
    bool OnWarn(const IConstNamedAttributes& /*attributes*/)
    {
        m_log.Log(Orvak::Core::IMessageLog::kWarning, "WARN: take care", 0);
        return true;
    }
    bool OnBroken(const IConstNamedAttributes& /*attributes*/)
    {
        m_log.Log(Orvak::Core::IMessageLog::kError, "BROKEN: cannot build", 0);
        return false;
    }

    Orvak::CoreUtilities::CMemMessageLog& m_log;
    UiJournal& m_journal;
    Orvak::SkinEngine::CSkinModelFactory m_models;
    ISkinWidgetOpenList* m_target = nullptr;
    bool m_activeAtBuild = true;
    CUiFakeState m_state;
    std::vector<std::string> m_openings;
    int& m_widgetsLeft;
    std::string m_boundPassed;
};

class CUiFakeBuilder : public Orvak::SkinEngine::ISkinUIItemBuilder
{
public:
    explicit CUiFakeBuilder(UiJournal& journal) : m_journal(journal) {}
    std::unique_ptr<ISkinUI> CreateSkinData(Orvak::System::ITimerProvider* timerProvider,
                                            Orvak::System::IThreadInvoker* threadInvoker) override
    {
        auto data = std::make_unique<CUiFakeSkinData>("data " + std::to_string(m_built++), m_journal, timerProvider,
                                                      threadInvoker);
        data->onActivate = [this] {
            ++activations;
            if (openChanges == 0)
                ++activationsOutsideAChange;
        };
        return data;
    }
    std::unique_ptr<Orvak::SkinEngine::ISkinUIElementsHandler> CreateElementsHandler(
        Orvak::CoreUtilities::CMemMessageLog& log, CSkinParser& parser, ISkinUI& skinData, ISkinUI& parent) override
    {
        return std::make_unique<CUiFakeHandler>(log, parser, skinData, parent, m_journal, widgetsLeft);
    }
    void OpenItemsChange() override { ++openChanges; }
    void CloseItemsChange() override { --openChanges; }

    int openChanges = 0;
    int widgetsLeft = INT_MAX;
    int activations = 0;
    int activationsOutsideAChange = 0;

private:
    UiJournal& m_journal;
    int m_built = 0;
};

class CUiReportCounter : public Orvak::SkinEngine::IParsingReportPresenter
{
public:
    void ShowErrorMessageBox(Orvak::GUI::IWidget* /*window*/, const char* text, const char* /*title*/) override
    {
        errorReports.emplace_back(text);
    }
    void ShowWarningMessageBox(Orvak::GUI::IWidget* /*window*/, const char* /*text*/, const char* /*title*/) override
    {
        ++otherReports;
    }
    void ShowInfoMessageBox(Orvak::GUI::IWidget* /*window*/, const char* /*text*/, const char* /*title*/) override
    {
        ++otherReports;
    }

    std::vector<std::string> errorReports;
    int otherReports = 0;
};

// A skin UI whose collection content is the content of an ITEMS element, recorded by a real parse.
class UICollectionItems : public ::testing::Test
{
protected:
    UICollectionItems() : m_previousPresenter(Orvak::SkinEngine::SetParsingReportPresenter(&reports))
    {
        state.cell = &cell;
        state.column = 10;
    }
    ~UICollectionItems() override { Orvak::SkinEngine::SetParsingReportPresenter(m_previousPresenter); }

    // The factory over the content, as the skin's handler makes it when the collection's element closes.
    CSkinUICollectionItemFactory* MakeFactory(const std::string& content,
                                              std::shared_ptr<Orvak::SkinEngine::CModelBudget> budget = nullptr)
    {
        parser.RegisterElementStartHandler("ITEMS", new Orvak::Core::TArgReturnCommand<UICollectionItems, bool, const IConstNamedAttributes&>(
                                                     this, &UICollectionItems::OnItems));
        parser.RegisterElementEndHandler("ITEMS", new Orvak::Core::TReturnCommand<UICollectionItems, bool>(
                                                      this, &UICollectionItems::OnItemsEnd));
        const std::string path = folder.Write("skin.xml", "<SKIN><ITEMS>" + content + "</ITEMS></SKIN>");
        EXPECT_TRUE(parser.Parse(path.c_str())) << ::testing::PrintToString(OrvakTest::MessagesOf(log));
        EXPECT_NE(m_recorded, nullptr);
        return new CSkinUICollectionItemFactory(skinUI, m_recorded, builder, state, parser.GetPublicState(),
                                                std::move(budget));
    }
    Orvak::SkinEngine::CParamObject* Param(const char* id)
    {
        return Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CParamObject>(skinUI.GetModel().GetObjects(),
                                                                                         id, false);
    }

    UiJournal journal;
    Orvak::SkinEngine::Testing::CTempFolder folder;
    Orvak::CoreUtilities::CMemMessageLog log;
    CSkinParser parser{&log};
    CUiFakeSkinData skinUI{"skin", journal};
    CUiFakeBuilder builder{journal};
    CUiFakeCell cell;
    CUiFakeState state;
    CUiReportCounter reports;

private:
    bool OnItems(const IConstNamedAttributes& /*attributes*/)
    {
        parser.BeginContentRecording(nullptr);
        return true;
    }
    bool OnItemsEnd()
    {
        m_recorded = parser.EndContentRecording(nullptr);
        return true;
    }

    Orvak::SkinEngine::IParsedTemplate* m_recorded = nullptr;
    Orvak::SkinEngine::IParsingReportPresenter* m_previousPresenter;
};
} // namespace

TEST_F(UICollectionItems, EachItemStartsWhereTheOneBeforeEnded)
{
    CSkinCollection knobs("knobs");
    knobs.SetItemFactory(MakeFactory(R"(<WIDGET id="$item_id$.a"/><WIDGET id="$item_id$.b"/>)"));
    knobs.SetCount(2);
    EXPECT_EQ(journal, (UiJournal{"knobs[0].a at 10 opened", "knobs[0].b at 11 opened", "knobs[1].a at 12 opened",
                                  "knobs[1].b at 13 opened"}));

    // After a shrink, a regrown item goes on after the last item that stayed.
    knobs.SetCount(1);
    journal.clear();
    knobs.SetCount(3);
    EXPECT_EQ(journal, (UiJournal{"knobs[1].a at 12 opened", "knobs[1].b at 13 opened", "knobs[2].a at 14 opened",
                                  "knobs[2].b at 15 opened"}));
}

TEST_F(UICollectionItems, TheCellKeepsItsFlagAndOnlyTheNewItemsAreActivatedWithinTheChange)
{
    CSkinCollection knobs("knobs");
    knobs.SetItemFactory(MakeFactory(R"(<WIDGET id="$item_id$"/>)"));
    knobs.SetCount(3);
    // The active cell is never switched off (handing the flag down would walk every item in it, those
    // that stay included): each item's handler leaves it on, and each new item's own cells are
    // activated once, within one change of the host's.
    EXPECT_EQ(cell.changes, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(builder.activations, 3);
    EXPECT_EQ(builder.activationsOutsideAChange, 0);
    EXPECT_EQ(builder.openChanges, 0);

    cell.changes.clear();
    knobs.SetCount(1);
    EXPECT_TRUE(cell.changes.empty());
    EXPECT_EQ(builder.activations, 3) << "items that go activate nothing";

    // A cell that was inactive stays so (the build, or the collection around this one, holds it), and
    // the new items' cells wait for it: only the item's handler here says it once more.
    cell.SetLayoutActive(false);
    cell.changes.clear();
    knobs.SetCount(2);
    EXPECT_EQ(cell.changes, (std::vector<bool>{false}));
    EXPECT_FALSE(cell.IsLayoutActive());
    EXPECT_EQ(builder.activations, 3);
}

// An item whose content passes the skin's bound while the skin is shown is left out whole, without a
// report of its own: the collection holds the items before it and records why, and an item that comes
// later starts where the last one kept ended. Each count change runs inside one change of the host's.
TEST_F(UICollectionItems, AnItemPastTheSkinsBoundIsLeftOutAndTheCountHeld)
{
    CSkinCollection knobs("knobs");
    CSkinUICollectionItemFactory* factory = MakeFactory(R"(<WIDGET id="$item_id$.a"/><WIDGET id="$item_id$.b"/>)");
    knobs.SetItemFactory(factory);
    builder.widgetsLeft = 5;
    knobs.SetCount(4);
    EXPECT_EQ(knobs.GetCount(), 2);
    EXPECT_EQ(factory->GetCount(), 2);
    EXPECT_NE(factory->GetItem(1), nullptr);
    EXPECT_EQ(knobs.GetItemBudget().GetItemCount(), 2);
    EXPECT_EQ(knobs.GetItemBudget().TakeCutMessages(),
              (std::vector<std::string>{"Collection \"knobs\" holds 2 items, as many as fit: no room."}));
    EXPECT_TRUE(reports.errorReports.empty()) << reports.errorReports.front();
    EXPECT_EQ(reports.otherReports, 0);
    EXPECT_EQ(builder.openChanges, 0);

    builder.widgetsLeft = 2;
    journal.clear();
    knobs.SetCount(3);
    EXPECT_EQ(knobs.GetCount(), 3);
    EXPECT_EQ(journal, (UiJournal{"knobs[2].a at 14 opened", "knobs[2].b at 15 opened"}));
    knobs.SetCount(0);
    EXPECT_EQ(builder.openChanges, 0);
}

TEST_F(UICollectionItems, AnItemWithAnErrorReportsItsLogOnce)
{
    CSkinCollection broken("broken");
    broken.SetItemFactory(MakeFactory(R"(<WARN/><BROKEN/><WIDGET id="$item_id$"/>)"));
    broken.SetCount(2);
    ASSERT_EQ(reports.errorReports.size(), 2u);
    // Each report is the item's own log, warnings included; the skin's log keeps none of it.
    for (const std::string& report : reports.errorReports)
    {
        const size_t error = report.find("BROKEN: cannot build");
        ASSERT_NE(error, std::string::npos) << report;
        EXPECT_EQ(report.find("BROKEN: cannot build", error + 1), std::string::npos) << report;
        EXPECT_NE(report.find("WARN: take care"), std::string::npos) << report;
    }
    EXPECT_EQ(log.GetMessagesCount(Orvak::Core::IMessageLog::kError), 0);

    // Warnings alone show nothing.
    CSkinCollection warned("warned");
    warned.SetItemFactory(MakeFactory(R"(<WARN/>)"));
    warned.SetCount(2);
    EXPECT_EQ(reports.errorReports.size(), 2u);
    EXPECT_EQ(reports.otherReports, 0);
}

TEST_F(UICollectionItems, ItemsJoinTheSkinAndLeaveItWhole)
{
    // As the skin's pre-parse would have asked for them.
    skinUI.GetModel().GetExposure().AddName("knobs[*].gain");
    {
        CSkinCollection knobs("knobs");
        knobs.SetItemFactory(MakeFactory(R"(<PARAM id="$item_id$.gain" max="10" default="4"/>)"));
        knobs.SetCount(2);
        ASSERT_NE(Param("knobs[1].gain"), nullptr) << ::testing::PrintToString(OrvakTest::MessagesOf(log));
        EXPECT_EQ(Param("knobs[1].gain")->GetValue(), 4.0f);
        EXPECT_EQ(skinUI.captures.size(), 2u);

        journal.clear();
        knobs.SetCount(1);
        EXPECT_EQ(journal, (UiJournal{"reset data 1", "reset data 1", "destroy data 1"}))
            << "disconnected by the shrink, then again as it is deleted";
        EXPECT_EQ(Param("knobs[1].gain"), nullptr);
        EXPECT_NE(Param("knobs[0].gain"), nullptr);
        EXPECT_EQ(skinUI.captures.size(), 1u);
    }
    EXPECT_EQ(Param("knobs[0].gain"), nullptr);
    EXPECT_TRUE(skinUI.captures.empty());
}

// The items of a skin's collection, and the collections and objects of their models, count in the skin's
// budget: nested collections cannot multiply past it, and an item that goes gives its objects back.
TEST_F(UICollectionItems, ItemsCountTheirCollectionsAndObjectsInTheSkinsBudget)
{
    skinUI.GetModel().GetExposure().AddName("*");
    const auto budget = std::make_shared<Orvak::SkinEngine::CModelBudget>(6, 8);
    CSkinCollection rows("rows");
    rows.ShareItemBudget(budget);
    rows.SetItemFactory(MakeFactory(R"(<PARAM id="$item_id$.p"/>
        <COLLECTION id="$item_id$.cells" count="3" item_name="cell"><PARAM id="$cell$.q"/></COLLECTION>)",
                                    budget));
    // Row 0 makes 2 objects and 3 cells of one each, which fills the items; row 1 makes its 2 objects but
    // no cell; row 2 makes its parameter, the last object that fits.
    rows.SetCount(3);
    EXPECT_EQ(budget->GetItemCount(), 6);
    EXPECT_EQ(budget->GetObjectCount(), 8);
    EXPECT_NE(Param("rows[0].cells[2].q"), nullptr);
    EXPECT_NE(Param("rows[2].p"), nullptr);
    EXPECT_EQ(budget->TakeCutMessages(),
              (std::vector<std::string>{"Collection \"rows[1].cells\" asks for 3 items, beyond the items a model's "
                                        "collections may hold: it holds 0.",
                                        "A model holds at most 8 objects made by its files: 1 more were left out."}));

    rows.SetCount(1);
    EXPECT_EQ(budget->GetItemCount(), 4);
    EXPECT_EQ(budget->GetObjectCount(), 5);
}

TEST_F(UICollectionItems, ItemsQueueTheirWidgetsWithTheSkinsUntilItIsBuilt)
{
    CSkinCollection knobs("knobs");
    auto* factory = MakeFactory(R"(<WIDGET id="$item_id$"/>)");
    // Any address stands for the skin's queue: the collections only hand it on.
    char queueTag = 0;
    auto* queue = reinterpret_cast<ISkinWidgetOpenList*>(&queueTag);
    factory->SetElementsHandler(queue);
    knobs.SetItemFactory(factory);
    knobs.SetCount(2);
    EXPECT_EQ(journal, (UiJournal{"knobs[0] at 10 queued", "knobs[1] at 11 queued"}));

    // An item removed before the skin's queue ran takes its openings out of it.
    journal.clear();
    knobs.SetCount(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "drop opens of data 1"), 1) << ::testing::PrintToString(journal);
    auto* item = dynamic_cast<Orvak::SkinEngine::CSkinUICollectionItem*>(factory->GetItem(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(dynamic_cast<CUiFakeSkinData&>(item->GetSkinData()).droppedFrom, nullptr);

    // Once the skin has built its widgets, items open their own.
    factory->SetElementsHandler(nullptr);
    journal.clear();
    knobs.SetCount(2);
    knobs.SetCount(1);
    EXPECT_EQ(journal.front(), "knobs[1] at 11 opened");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "drop opens of data 2"), 0);
}

/*
 * Checks how layout options and cells report changes and when a cell does its layout work, by
 * counting notifications and spy calls and by journalling the order of work. A command bound to a
 * counter listens to options or to a cell's size, so a silent setter leaves the count alone. Cells
 * go from inactive and dirty, through activation, to placed and clean, and later requests repeat
 * the placing. The pass tests share one journal between a cell and its followers, which shows
 * whether following work ran inside the call or waited for the outermost pass.
 */
#include "Layout/SpyLayoutCell.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Layout/CLayoutOptions.h"
#include "Orvak/Layout/CLayoutPass.h"
#include "Support/GeometryPrinting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Orvak::Core;
using namespace Orvak::Layout;
using LayoutTest::CSpyLayoutCell;

namespace
{
// The command is bound to this very object, so a counter must stay where it was built while it
// listens. The tests declare it after the object it listens to, which destroys it first, and so
// they take the listener off before the scope ends.
struct CCounter
{
    void Count() { ++count; }
    int count = 0;
    TCommand<CCounter> command{this, &CCounter::Count};
};
} // namespace

TEST(LayoutOptions, DefaultsAndCopies)
{
    CLayoutOptions options;
    EXPECT_EQ(options.GetHAlign(), Align::kHCenter);
    EXPECT_EQ(options.GetVAlign(), Align::kVCenter);
    EXPECT_FALSE(options.IsHPositionSet());
    EXPECT_FALSE(options.IsWidthSet());
    EXPECT_EQ(options.GetHeight(), -1.0f);
    EXPECT_EQ(options.GetFlex(), 0.0f);

    CCounter counter;
    options.GetChangedEventProvider().AddListener(counter.command);
    options.SetVPosition(7);
    options.SetWidth(0.5f);
    CLayoutOptions copy(options);
    EXPECT_TRUE(copy.IsVPositionSet());
    EXPECT_EQ(copy.GetVPosition(), 7);
    EXPECT_EQ(copy.GetWidth(), 0.5f);
    // Changes the copy alone: the count stays at the 2 that SetVPosition(7) and SetWidth(0.5f)
    // gave on the original.
    copy.SetFlex(2.0f);
    EXPECT_EQ(counter.count, 2) << "the copy does not inherit the listeners";
    options.GetChangedEventProvider().RemoveListener(counter.command);
}

TEST(LayoutOptions, SettersFireOnlyOnARealChange)
{
    // Serves only the flex check at the end. The lambdas in the table become plain function
    // pointers, which rules out captures, so they make their own NaN.
    const float nan = std::nanf("");
    struct
    {
        const char* what;
        void (*first)(ILayoutOptions&);
        void (*second)(ILayoutOptions&);
        // Notifications from both setters together, starting from fresh options. In the last case
        // a width of -1 equals the default and is silent while a height of 0.25 fires, which makes
        // 1.
        int expected;
    } const cases[] = {
        {"position 0 on fresh options marks it set, once", [](ILayoutOptions& o) { o.SetHPosition(0); },
         [](ILayoutOptions& o) { o.SetHPosition(0); }, 1},
        {"a vertical position, then another", [](ILayoutOptions& o) { o.SetVPosition(3); },
         [](ILayoutOptions& o) { o.SetVPosition(4); }, 2},
        {"the default alignment", [](ILayoutOptions& o) { o.SetHAlign(1); },
         [](ILayoutOptions& o) { o.SetVAlign(1); }, 0},
        {"an alignment twice", [](ILayoutOptions& o) { o.SetVAlign(2); },
         [](ILayoutOptions& o) { o.SetVAlign(2); }, 1},
        {"NaN width and height", [](ILayoutOptions& o) { o.SetWidth(std::nanf("")); },
         [](ILayoutOptions& o) { o.SetHeight(std::nanf("")); }, 0},
        {"the same flex twice", [](ILayoutOptions& o) { o.SetFlex(1.5f); },
         [](ILayoutOptions& o) { o.SetFlex(1.5f); }, 1},
        {"the default width", [](ILayoutOptions& o) { o.SetWidth(-1.0f); },
         [](ILayoutOptions& o) { o.SetHeight(0.25f); }, 1},
    };
    for (const auto& c : cases)
    {
        CLayoutOptions options;
        CCounter counter;
        options.GetChangedEventProvider().AddListener(counter.command);
        c.first(options);
        c.second(options);
        EXPECT_EQ(counter.count, c.expected) << c.what;
        options.GetChangedEventProvider().RemoveListener(counter.command);
    }
    CLayoutOptions options;
    // Zero is a real position, so whether one is set cannot be told from the value.
    options.SetHPosition(0);
    EXPECT_TRUE(options.IsHPositionSet());
    options.SetFlex(nan);
    EXPECT_EQ(options.GetFlex(), 0.0f);
}

TEST(LayoutCell, AnInactiveCellCollectsTheRequestUntilActivated)
{
    CSpyLayoutCell cell(C2DSize(30, 20));
    EXPECT_TRUE(cell.IsDirty());
    EXPECT_FALSE(cell.IsLayoutActive());

    cell.RequestLayout();
    cell.RequestLayout();
    EXPECT_TRUE(cell.IsDirty());
    EXPECT_EQ(cell.computes, 0);
    EXPECT_EQ(cell.places, 0);

    // Activation carries out the collected work: two requests and the initial dirty flag end in a
    // single compute and a single place.
    cell.SetLayoutActive(true);
    EXPECT_EQ(cell.computes, 1);
    EXPECT_EQ(cell.places, 1);
    EXPECT_EQ(cell.GetSize(), C2DSize(30, 20));
    EXPECT_FALSE(cell.IsDirty());

    cell.SetLayoutActive(true);
    EXPECT_EQ(cell.places, 1) << "activating a clean cell does nothing";
    cell.SetLayoutActive(false);
    cell.Want(C2DSize(5, 5));
    EXPECT_EQ(cell.places, 1);
    EXPECT_TRUE(cell.IsDirty());
}

TEST(LayoutCell, SetSizeAnnouncesAndMarksOnlyARealChange)
{
    CSpyLayoutCell cell;
    // A new cell starts dirty; activating it clears the flag, so a dirty flag seen later can only
    // come from SetSize.
    cell.SetLayoutActive(true);
    ASSERT_FALSE(cell.IsDirty());
    CCounter counter;
    cell.GetSizeChangedEventProvider().AddListener(counter.command);

    cell.SetSize(C2DSize(0, 0));
    EXPECT_EQ(counter.count, 0);
    EXPECT_FALSE(cell.IsDirty()) << "an equal size leaves the dirty flag as it was";

    // One differing dimension is enough. Though the cell is active, SetSize only marks it and
    // leaves the layout to a later request.
    cell.SetSize(C2DSize(4, 0));
    EXPECT_EQ(counter.count, 1);
    EXPECT_TRUE(cell.IsDirty());
    cell.GetSizeChangedEventProvider().RemoveListener(counter.command);
}

TEST(LayoutCell, ARootWhoseDisplayFlagChangesPlacesItselfAgain)
{
    CSpyLayoutCell cell(C2DSize(3, 3));
    cell.SetLayoutActive(true);
    // Gives the root a position other than the origin, so that placing it again where it was can
    // be told from placing it at (0, 0). The counts are reset afterwards to leave this call out.
    cell.Place(C2DPoint(5, 6));
    cell.ResetCounts();

    cell.SetDisplay(false);
    EXPECT_FALSE(cell.GetDisplay());
    EXPECT_FALSE(cell.IsDisplayed());
    EXPECT_EQ(cell.places, 1);
    EXPECT_EQ(cell.LastPlace(), C2DPoint(5, 6)) << "where it was";
    cell.SetDisplay(false);
    EXPECT_EQ(cell.places, 1) << "no change, no request";

    cell.Relayout();
    EXPECT_EQ(cell.places, 2);
    EXPECT_EQ(cell.LastPlace(), C2DPoint(5, 6));
}

namespace
{
// Notes in the journal when the pass it follows ends, then runs `then`.
class CJournalFollower : public CLayoutPassFollower
{
public:
    CJournalFollower(std::string name, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_journal(journal)
    {
    }
    ~CJournalFollower() override = default;

    // May stay empty; it is read when the follower runs, so it can still be set after FollowPass.
    std::function<void()> then;

protected:
    void OnLayoutPassEnd() override
    {
        // The pass still counts as open while its followers run, and that is how the journal tells
        // a deferred run from an immediate one.
        m_journal.push_back(m_name + (CLayoutPass::IsOpen() ? " at the end" : " at once"));
        if (then)
            then();
    }

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

// A cell whose placing makes the follower wait for the end of the pass.
class CFollowedCell : public CSpyLayoutCell
{
public:
    // Keeps references only: the follower and the journal must outlive the cell.
    CFollowedCell(CLayoutPassFollower& follower, std::vector<std::string>& journal)
        : CSpyLayoutCell({10, 10}), m_follower(follower), m_journal(journal)
    {
    }
    void Place(const C2DPoint& position) override
    {
        CSpyLayoutCell::Place(position);
        m_journal.push_back("placed");
        // Comes after the "placed" entry, so a follower that ran without a pass would still be
        // noted second, but as "at once".
        m_follower.FollowPass();
    }

private:
    CLayoutPassFollower& m_follower;
    std::vector<std::string>& m_journal;
};
} // namespace

// Work that follows a pass runs once, when the outermost pass ends, in the order it came (also what it
// makes follow meanwhile); a follower that goes first never runs, and one without a pass runs at once.
TEST(LayoutPass, FollowersRunOnceWhenTheOutermostPassEnds)
{
    std::vector<std::string> journal;
    CJournalFollower a("a", journal);
    CJournalFollower b("b", journal);
    CJournalFollower c("c", journal);
    a.FollowPass();
    EXPECT_EQ(journal, (std::vector<std::string>{"a at once"}));
    journal.clear();
    {
        const CLayoutPass outer;
        {
            const CLayoutPass inner;
            b.FollowPass();
            a.FollowPass();
            // b already waits, so this adds no second run and b keeps its place ahead of a.
            b.FollowPass();
        }
        EXPECT_TRUE(journal.empty()) << "an inner pass ended";
        auto gone = std::make_unique<CJournalFollower>("gone", journal);
        gone->FollowPass();
        gone.reset();
        // c joins while the followers are already running, and is still run in the same ending,
        // after a.
        a.then = [&c] { c.FollowPass(); };
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"b at the end", "a at the end", "c at the end"}));
    EXPECT_FALSE(CLayoutPass::IsOpen());
}

// A batch with the requests it carries out, a request carried out at once and a layout are each a pass:
// what their placing makes follow runs after it.
TEST(LayoutPass, BatchesRequestsAndLayoutsArePasses)
{
    std::vector<std::string> journal;
    CJournalFollower follower("follower", journal);
    CFollowedCell cell(follower, journal);
    // Activation places the cell and so writes to the journal, hence the clearing before the first
    // check.
    cell.SetLayoutActive(true);
    const std::vector<std::string> placedThenFollowed{"placed", "follower at the end"};

    journal.clear();
    {
        const CLayoutBatch batch;
        cell.Want({20, 20});
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal, placedThenFollowed) << "batch";
    journal.clear();
    cell.Want({30, 30});
    EXPECT_EQ(journal, placedThenFollowed) << "request";
    journal.clear();
    cell.Layout({1, 2});
    EXPECT_EQ(journal, placedThenFollowed) << "layout";
}

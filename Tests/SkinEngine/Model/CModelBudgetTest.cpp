#include "Orvak/Core/ICommand.h"
#include "Orvak/SkinEngine/Model/CModelBudget.h"
#include "Orvak/SkinEngine/Model/CSkinCollection.h"
#include "Orvak/SkinEngine/Model/ISkinCollectionItemFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Orvak::SkinEngine::CModelBudget;
using Orvak::SkinEngine::CSkinCollection;

namespace
{
// Slots without items: the budget counts the slots.
class CBudgetSlotsFactory : public Orvak::SkinEngine::ISkinCollectionItemFactory
{
public:
    [[nodiscard]] int GetCount() const override { return m_count; }
    void PrepareResize(int delta) override
    {
        if (delta > 0)
            m_count += delta;
    }
    void CreateItem(int, const Orvak::Containers::IConstNamedAttributes&) override {}
    void DeleteItem(int) override {}
    Orvak::SkinEngine::ISkinCollectionItem* GetItem(int) override { return nullptr; }
    void CompleteResize(int delta) override
    {
        if (delta < 0)
            m_count += delta;
    }

private:
    int m_count = 0;
};

class CCutCounter : public Orvak::Core::ICommand
{
public:
    void Execute() override { ++runs; }
    int runs = 0;
};

std::string HeldBack(const char* collection, int asked, int held)
{
    return std::string("Collection \"") + collection + "\" asks for " + std::to_string(asked) +
           " items, beyond the items a model's collections may hold: it holds " + std::to_string(held) + ".";
}

// Five collections of one model, their counts linked to one value, as a skin links them: each change
// sets them in the same order.
class LinkedCollections : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"k0", "k1", "k2", "k3", "k4"})
        {
            m_collections.push_back(std::make_unique<CSkinCollection>(name));
            m_collections.back()->ShareItemBudget(m_budget);
            m_collections.back()->SetItemFactory(new CBudgetSlotsFactory);
            m_collections.back()->SetCount(1);
        }
        m_budget->SetCutListener(&m_cuts);
    }
    void TearDown() override { m_budget->SetCutListener(nullptr); }

    void SetAll(int count)
    {
        for (const auto& collection : m_collections)
            collection->SetCount(count);
    }
    std::vector<int> Counts() const
    {
        std::vector<int> counts;
        for (const auto& collection : m_collections)
            counts.push_back(collection->GetCount());
        return counts;
    }

    // Room for four full collections of 4 items.
    std::shared_ptr<CModelBudget> m_budget = std::make_shared<CModelBudget>(16);
    std::vector<std::unique_ptr<CSkinCollection>> m_collections;
    CCutCounter m_cuts;
};

// Each collection cut is told once, with what it holds when it is told: a cut that a later change of
// the same count undid before it was told is not told at all, one that changed is told as it stands,
// and one told already is not told again, however often the count passes the bound once more.
TEST_F(LinkedCollections, EachCollectionCutIsToldOnceWithWhatItHoldsThen)
{
    // From 1 each: k3 finds room for 2 more, k4 for none.
    SetAll(4);
    EXPECT_EQ(Counts(), (std::vector<int>{4, 4, 4, 3, 1}));
    SetAll(0);
    SetAll(4);
    EXPECT_EQ(Counts(), (std::vector<int>{4, 4, 4, 4, 0}));
    EXPECT_EQ(m_budget->TakeCutMessages(), (std::vector<std::string>{HeldBack("k4", 4, 0)}))
        << "k3 holds all it asks for now, and k4 none";

    for (int cycle = 0; cycle < 3; ++cycle)
    {
        SetAll(0);
        SetAll(4);
        EXPECT_TRUE(m_budget->TakeCutMessages().empty()) << "k4 was told of, cycle " << cycle;
    }

    // A cut undone before it is told: k4 lowered to what fits.
    m_budget->ForgetCuts();
    const int recorded = m_cuts.runs;
    m_collections[4]->SetCount(5);
    m_collections[4]->SetCount(0);
    EXPECT_GT(m_cuts.runs, recorded) << "the listener hears the cut when it is made";
    EXPECT_TRUE(m_budget->TakeCutMessages().empty());

    // Once the load is made anew, a cut is told again.
    m_collections[4]->SetCount(2);
    EXPECT_EQ(m_budget->TakeCutMessages(), (std::vector<std::string>{HeldBack("k4", 2, 0)}));
}

// Cuts of other parts of the model, told by their words, are told once a load too; the limit of a
// collection and the model's items, both passed by one count, are one cut told as it ends.
TEST(CModelBudget, OtherCutsAreToldOnceAndOneCollectionsCutsAsOne)
{
    CModelBudget budget(16);
    budget.RecordCut("The items of a collection produced too much.");
    budget.RecordCut("k", 5000, 4096, "the limit of a collection");
    budget.RecordCut("k", 4096, 16, "the items a model's collections may hold");
    budget.RecordCut("The items of a collection produced too much.");
    EXPECT_EQ(budget.TakeCutMessages(),
              (std::vector<std::string>{"The items of a collection produced too much.", HeldBack("k", 4096, 16)}));
    budget.RecordCut("The items of a collection produced too much.");
    budget.RecordCut("k", "Collection \"k\" holds 3 items, as many as fit: no room.");
    EXPECT_TRUE(budget.TakeCutMessages().empty());
}
} // namespace

#include "Support/TestClonable.h"

#include "Orvak/Containers/TPointersValueVector.h"
#include "Orvak/Containers/TValueVector.h"
#include "Orvak/Core/CCharString.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Orvak::Containers;
using namespace Orvak::Core;
using OrvakTest::CTestClonable;

TEST(TValueVector, TextsAreKeptAsCopies)
{
    TValueVector<const char*, CCharString> texts;
    EXPECT_EQ(texts.GetCount(), 0);

    texts.GetElements().Resize(2, false);
    char buffer[] = "left";
    texts.SetValue(0, buffer);
    texts.SetValue(1, nullptr);
    std::strcpy(buffer, "gone");

    IConstValueVector<const char*>& view = texts;
    ASSERT_EQ(view.GetCount(), 2);
    EXPECT_STREQ(view.GetValue(0), "left");
    ASSERT_NE(view.GetValue(1), nullptr) << "a null text reads back as the empty text";
    EXPECT_STREQ(view.GetValue(1), "");
}

TEST(TValueVector, NumbersRoundTrip)
{
    TValueVector<float> values;
    values.GetElements().Resize(3, false);
    values.SetValue(2, -1.5f);
    EXPECT_EQ(values.GetValue(0), 0.0f);
    EXPECT_EQ(values.GetValue(2), -1.5f);
}

namespace
{
class PointersValueVectorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_liveBefore = CTestClonable::LiveCount();
        m_vector.GetPointers().Resize(2, false);
        m_vector.GetPointers()[0] = &m_first;
        m_vector.GetPointers()[1] = &m_second;
    }

    // Objects the owner put in directly; the vector never deletes them.
    CTestClonable m_first{1};
    CTestClonable m_second{2};
    int m_liveBefore = 0;
    TPointersValueVector<CTestClonable> m_vector;
};
} // namespace

TEST_F(PointersValueVectorTest, SetValueStoresADistinctCloneAndLeavesThePreviousObjectAlive)
{
    CTestClonable given(7);
    m_vector.SetValue(0, given);

    const CTestClonable& stored = m_vector.GetValue(0);
    EXPECT_NE(&stored, &given);
    EXPECT_NE(&stored, &m_first);
    EXPECT_EQ(stored.GetId(), 7);
    EXPECT_EQ(m_first.GetId(), 1) << "the owner's object is untouched";
    EXPECT_EQ(CTestClonable::LiveCount(), m_liveBefore + 2);
    EXPECT_EQ(&m_vector.GetValue(1), &m_second);
}

TEST_F(PointersValueVectorTest, ClonesAreReleasedOnceNoSlotPointsToThem)
{
    CTestClonable given(7);
    for (int i = 0; i < 5; ++i)
        m_vector.SetValue(0, given);
    EXPECT_EQ(CTestClonable::LiveCount(), m_liveBefore + 2) << "replaced clones are not piled up";

    // Setting a slot from its own value clones before the old clone goes.
    m_vector.SetValue(0, m_vector.GetValue(0));
    EXPECT_EQ(m_vector.GetValue(0).GetId(), 7);

    // The owner copies a clone's pointer into another slot: replacing one keeps it for the other.
    m_vector.GetPointers()[1] = m_vector.GetPointers()[0];
    m_vector.SetValue(0, m_second);
    EXPECT_EQ(m_vector.GetValue(1).GetId(), 7);

    // The owner overwrites that slot directly: the vector keeps the orphan until it goes.
    m_vector.GetPointers()[1] = &m_second;
    EXPECT_EQ(CTestClonable::LiveCount(), m_liveBefore + 3);
}

TEST(TPointersValueVector, DestructionFreesOnlyItsOwnClones)
{
    const int liveBefore = CTestClonable::LiveCount();
    CTestClonable owners(1);
    {
        TPointersValueVector<CTestClonable> vector;
        EXPECT_EQ(vector.GetCount(), 0);
        vector.GetPointers().Resize(3, false);
        vector.GetPointers()[0] = &owners;
        vector.SetValue(1, owners);
        vector.SetValue(2, owners);
        // A slot hidden by a smaller count still holds its clone.
        vector.GetPointers().Resize(1, false);
        EXPECT_EQ(CTestClonable::LiveCount(), liveBefore + 3);
    }
    EXPECT_EQ(CTestClonable::LiveCount(), liveBefore + 1);
    EXPECT_EQ(owners.GetId(), 1);
}

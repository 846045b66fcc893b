/*
 * Pins down when a dynamic vector reallocates, how large it becomes and which items survive, for
 * two growth strategies, two copiers and the flavour that does not copy. The count and the
 * capacity move separately: a Resize within the capacity leaves the array alone, and its second
 * argument says whether the array may shrink. Exact capacities are expected, so a change to a
 * growth rule shows up here.
 */
#include "Orvak/Core/TDynamicVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>

using namespace Orvak::Core;

namespace
{
using CharVector = TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier>;
using IntVector = TDynamicVector<int, CStepGrowthStrategy, TEqualOperatorCopier>;
using IntNCVector = TNCDynamicVector<int, CStepGrowthStrategy>;
using TextVector = TDynamicVector<std::string, CStepGrowthStrategy, TEqualOperatorCopier>;

// Gives each slot its own value, 10, 11, 12 and so on, so a lost or misplaced item can be told
// apart. It never asks to shrink.
template <class TVector>
void Fill(TVector& vector, int count)
{
    vector.Resize(count, false);
    for (int i = 0; i < count; ++i)
        vector[i] = 10 + i;
}
} // namespace

TEST(TDynamicVector, CharVectorGrowsByHalvesInMultiplesOfFour)
{
    CharVector chars;
    EXPECT_EQ(chars.GetItems(), nullptr);
    EXPECT_EQ(chars.GetCapacity(), 0);
    // Each full array grows by half, rounded up to a multiple of four: 4 becomes 6 and so 8, 8
    // becomes 12, and 12 becomes 18 and so 20.
    const int expected[] = {4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 20, 20};
    for (int count = 1; count <= 14; ++count)
    {
        chars.Resize(count, false);
        EXPECT_EQ(chars.GetCount(), count);
        EXPECT_EQ(chars.GetCapacity(), expected[count - 1]) << "count " << count;
    }
}

TEST(TDynamicVector, CharVectorShrinksOnlyOnRequestAndBelowTwoThirds)
{
    struct Case
    {
        int count;
        bool allowShrink;
        int capacity;
    };
    // Two thirds of 12 is 8, and the count must be below that to shrink: 8 items keep the 12
    // slots, while 7 go down to 8, the next multiple of four. Without permission even a count of 0
    // keeps all 12.
    const Case cases[] = {{7, true, 8}, {8, true, 12}, {7, false, 12}, {12, true, 12}, {0, false, 12}};
    for (const Case& c : cases)
    {
        CharVector chars;
        chars.Resize(12, false);
        ASSERT_EQ(chars.GetCapacity(), 12);
        chars.Resize(c.count, c.allowShrink);
        EXPECT_EQ(chars.GetCount(), c.count);
        EXPECT_EQ(chars.GetCapacity(), c.capacity) << "count " << c.count << " shrink " << c.allowShrink;
    }

    CharVector chars;
    chars.Resize(12, false);
    // With permission, a count of 0 gives the array up altogether: the pointer is null again, as
    // in a new vector.
    chars.Resize(0, true);
    EXPECT_EQ(chars.GetItems(), nullptr);
    EXPECT_EQ(chars.GetCapacity(), 0);
}

TEST(TDynamicVector, StepVectorShrinksToTheExactCountOnlyPastOneStep)
{
    IntVector numbers;
    for (int count = 1; count <= 5; ++count)
    {
        numbers.Resize(count, false);
        EXPECT_EQ(numbers.GetCapacity(), count) << "a step-1 append reallocates every time";
    }
    // With a step of 1, one spare slot is tolerated: 4 items keep the capacity of 5. At 3 items
    // two slots are spare, and the array shrinks to exactly 3.
    numbers.Resize(4, true);
    EXPECT_EQ(numbers.GetCapacity(), 5);
    numbers.Resize(3, true);
    EXPECT_EQ(numbers.GetCapacity(), 3);

    IntVector stepped(CStepGrowthStrategy(8));
    stepped.Resize(1, false);
    EXPECT_EQ(stepped.GetCapacity(), 8);
    // One step from 8 would give 16, which is too small for 20, so the capacity becomes the
    // requested count itself and is not rounded up to 24.
    stepped.Resize(20, false);
    EXPECT_EQ(stepped.GetCapacity(), 20);
}

TEST(TDynamicVector, SlotsWithinTheCapacityKeepWhatTheyHeld)
{
    CharVector chars;
    chars.Resize(3, false);
    chars[0] = 'a';
    chars[1] = 'b';
    chars[2] = 'c';
    // Kept to show that neither Resize below moves the array. As nothing is cleared, slots that
    // come back into the count hold their old characters, so a caller must not expect them to be
    // zero.
    const char* array = chars.GetItems();
    chars.Resize(0, false);
    EXPECT_EQ(chars.GetItems(), array);
    chars.Resize(3, false);
    EXPECT_EQ(chars.GetItems(), array);
    EXPECT_EQ(std::string(chars.GetItems(), 3), "abc");
}

TEST(TDynamicVector, ReallocationKeepsTheFirstItemsOfTheOldCountOnly)
{
    IntVector numbers;
    Fill(numbers, 5);
    // Within the capacity the count drops but the slots stay; the next reallocation copies only
    // the items below the count and value-initialises the rest.
    numbers.Resize(1, false);
    numbers.Resize(7, false);
    ASSERT_EQ(numbers.GetCapacity(), 7);
    // Slots 1 to 4 held 11 to 14, but the count was 1 when the array was replaced, so only the 10
    // was carried over.
    const int grown[] = {10, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(numbers[i], grown[i]) << "slot " << i;

    Fill(numbers, 7);
    // Five spare slots are more than one step, so this reallocates to exactly 2 and copies only
    // the items that still fit.
    numbers.Resize(2, true);
    ASSERT_EQ(numbers.GetCapacity(), 2);
    EXPECT_EQ(numbers[0], 10);
    EXPECT_EQ(numbers[1], 11);
}

TEST(TDynamicVector, NonCopyingFlavourLosesItsItemsOnReallocation)
{
    IntNCVector numbers;
    Fill(numbers, 3);
    numbers.Resize(2, false);
    EXPECT_EQ(numbers[0], 10) << "no reallocation within the capacity";
    // Four items exceed the capacity of 3. The new array is value-initialised and nothing is
    // carried over, so even the 10 in slot 0 is gone.
    numbers.Resize(4, false);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(numbers[i], 0) << "slot " << i;

    static_assert(!std::is_copy_constructible_v<IntNCVector>);
    static_assert(!std::is_copy_assignable_v<IntNCVector>);
}

TEST(TDynamicVector, NegativeCountsCountAsZero)
{
    IntVector numbers;
    Fill(numbers, 3);
    // Behaves as Resize(0, true) would: the count is 0 and the array is given up.
    numbers.Resize(-5, true);
    EXPECT_EQ(numbers.GetCount(), 0);
    EXPECT_EQ(numbers.GetItems(), nullptr);
}

TEST(TDynamicVector, CopiesAreDeepAndMovesEmptyTheSource)
{
    TextVector texts;
    texts.Resize(3, false);
    texts[0] = "first";
    texts[1] = "a text long enough to live on the heap";
    texts[2] = "third";

    TextVector copy(texts);
    EXPECT_NE(copy.GetItems(), texts.GetItems());
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetCapacity(), texts.GetCapacity());
    texts[1] = "changed";
    EXPECT_EQ(copy[1], "a text long enough to live on the heap");

    TextVector assigned;
    assigned.Resize(1, false);
    assigned = copy;
    // Self-assignment must not release the array before copying from it.
    assigned = assigned;
    EXPECT_EQ(assigned.GetCount(), 3);
    EXPECT_EQ(assigned[2], "third");

    TextVector moved(std::move(copy));
    // Reading the source after the move is deliberate: this class promises that it is left empty,
    // with a null array and a count of 0.
    EXPECT_EQ(copy.GetItems(), nullptr);
    EXPECT_EQ(copy.GetCount(), 0);
    EXPECT_EQ(moved[0], "first");

    // Grows after the copy exactly as the source would, and keeps its items.
    moved.Resize(4, false);
    EXPECT_EQ(moved.GetCapacity(), 4);
    EXPECT_EQ(moved[2], "third");
    EXPECT_EQ(moved[3], "");
}

TEST(TDynamicVector, FloatsKeepTheirBitsWithEitherCopier)
{
    TDynamicVector<float, CStepGrowthStrategy, TMemoryCopier> bytes;
    TDynamicVector<float, CStepGrowthStrategy, TEqualOperatorCopier> assigned;
    bytes.Resize(2, false);
    assigned.Resize(2, false);
    bytes[0] = assigned[0] = 1.5f;
    // -0.0f compares equal to 0.0f, so an equality check would miss a lost sign. The test
    // therefore looks at the sign bit.
    bytes[1] = assigned[1] = -0.0f;
    // Nine items exceed the capacity, which forces a reallocation and so makes each copier run.
    bytes.Resize(9, false);
    assigned.Resize(9, false);
    EXPECT_EQ(bytes[0], 1.5f);
    EXPECT_TRUE(std::signbit(bytes[1]));
    EXPECT_EQ(assigned[0], 1.5f);
    EXPECT_TRUE(std::signbit(assigned[1]));
    EXPECT_EQ(bytes[8], 0.0f);
}

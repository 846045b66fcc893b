#include "PlugInLibrary/PageTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
PageTableBlock BlockOf(const std::vector<int16_t>& words)
{
    return PageTableBlock{words.data(), static_cast<int32_t>(words.size())};
}

// Only a key-1 list of 20 items, 101..120, then the end.
std::vector<int16_t> ListOnlyTable()
{
    std::vector<int16_t> words{1, 20, 20};
    for (int16_t item = 101; item <= 120; ++item)
        words.push_back(item);
    words.push_back(0);
    return words;
}
} // namespace

TEST(PageTable, KeyOneListServesOtherKeys)
{
    const std::vector<int16_t> words = ListOnlyTable();
    const PageTableBlock table = BlockOf(words);
    EXPECT_EQ(GetPageTableNumPages(table, 8), 3);
    EXPECT_EQ(GetPageTableNumPages(table, 4), 5);
    EXPECT_EQ(GetPageTableNumPages(table, 1), 20);
    EXPECT_EQ(GetPageTableWord(table, 8, 0, 0), 101);
    EXPECT_EQ(GetPageTableWord(table, 8, 2, 3), 120);
    EXPECT_EQ(GetPageTableWord(table, 8, 2, 4), 0);
    EXPECT_EQ(GetPageTableWord(table, 8, 3, 0), 0);
    EXPECT_EQ(GetPageTableWord(table, 8, 0, 8), 0);
    EXPECT_EQ(GetPageTableWord(table, 8, -1, 0), 0);
    EXPECT_EQ(GetPageTableWord(table, 8, 0, -1), 0);
    EXPECT_EQ(PageTableHasKey(table, 8), 0); // the list does not stand in here
    EXPECT_EQ(PageTableHasKey(table, 1), 1);
    EXPECT_EQ(GetPageTableNumPages(table, 0), 0);
    EXPECT_EQ(GetPageTableWord(table, 0, 0, 0), 0);
}

TEST(PageTable, KeyMinusOneAndExactEntries)
{
    // A key-2 entry of 2 pages, then the key-1 list, then a key-3 entry of 1 page.
    const std::vector<int16_t> words{2, 2, 4, 11, 12, 13, 14, 1, 3, 3, 21, 22, 23, 3, 1, 3, 31, 32, 33, 0};
    const PageTableBlock table = BlockOf(words);
    EXPECT_EQ(GetPageTableNumPages(table, -1), 2);
    EXPECT_EQ(GetPageTableWord(table, -1, 1, 1), 14);
    EXPECT_EQ(GetPageTableWord(table, -1, 1, 2), 0);
    EXPECT_EQ(GetPageTableNumPages(table, 3), 1);
    EXPECT_EQ(GetPageTableWord(table, 3, 0, 2), 33);
    EXPECT_EQ(GetPageTableWord(table, 3, 1, 0), 0);
    EXPECT_EQ(PageTableHasKey(table, -1), 1);
    EXPECT_EQ(PageTableHasKey(table, 3), 1);
    EXPECT_EQ(PageTableHasKey(table, 5), 0);
}

TEST(PageTable, NoTableOrNoEntry)
{
    EXPECT_EQ(GetPageTableNumPages(PageTableBlock{}, 8), -1);
    EXPECT_EQ(GetPageTableWord(PageTableBlock{}, 8, 0, 0), -1);
    EXPECT_EQ(PageTableHasKey(PageTableBlock{}, 8), 0);
    EXPECT_EQ(PageTableHasKey(PageTableBlock{}, -1), 0);
    const std::vector<int16_t> words{2, 1, 2, 5, 6, 0};
    EXPECT_EQ(GetPageTableNumPages(BlockOf(words), 8), -1);
    EXPECT_EQ(GetPageTableWord(BlockOf(words), 8, 0, 0), -1);
    const std::vector<int16_t> empty{0};
    EXPECT_EQ(GetPageTableNumPages(BlockOf(empty), -1), -1);
}

TEST(PageTable, DamagedTablesStayInsideTheBlock)
{
    // Each table is copied into a block of exactly its size, so a read past it is an ASan finding.
    const std::vector<std::vector<int16_t>> tables{
        {1, 20, 20, 101, 102},      // data cut short
        {1, 20, 30000, 101},        // data count far beyond the block
        {1, 20, -5, 101},           // negative data count
        {1, 20},                    // header cut short
        {2, 32767, 4, 11, 12},      // count beyond the data
        {1, 3, 3, 1, 2, 3, 4, 1, 7} // no end key, trailing half header
    };
    for (const std::vector<int16_t>& words : tables)
    {
        const PageTableBlock table = BlockOf(words);
        for (const int16_t key : {int16_t{-1}, int16_t{1}, int16_t{2}, int16_t{8}})
        {
            (void)GetPageTableNumPages(table, key);
            (void)PageTableHasKey(table, key);
            for (int16_t page = 0; page < 40; ++page)
            {
                for (int16_t position = 0; position < 10; ++position)
                    (void)GetPageTableWord(table, key, page, position);
            }
        }
    }
    const std::vector<int16_t> cut{1, 20, 20, 101, 102};
    EXPECT_EQ(GetPageTableWord(BlockOf(cut), 8, 0, 1), 102);
    EXPECT_EQ(GetPageTableWord(BlockOf(cut), 8, 0, 2), 0);
}

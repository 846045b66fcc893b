#pragma once

#include <stdint.h>

// A control-surface page table as loaded from the plug-in's resources: signed 16-bit words in host
// byte order, a sequence of entries (key, count, n, then n data words) that a key of 0 ends. An entry
// with key g lays out count pages of g positions; the key-1 entry is a plain list of count items that
// serves every key without an entry of its own, cut into pages of that many positions. Key -1 names
// the first entry. The lookups never read past the block: a table cut short ends at its last whole
// header, and data words missing from the block read as outside the entry.
struct PageTableBlock
{
    const int16_t* words = nullptr; // null: no table
    int32_t wordCount = 0;
};

// -1 without a table or an entry for the key.
[[nodiscard]] int16_t GetPageTableNumPages(PageTableBlock table, int16_t key);
// -1 without a table or an entry for the key; 0 for a page or position outside the entry.
[[nodiscard]] int16_t GetPageTableWord(PageTableBlock table, int16_t key, int16_t page, int16_t position);
// 0 without a table; 1 for key -1 or when an entry has exactly this key.
[[nodiscard]] int16_t PageTableHasKey(PageTableBlock table, int16_t key);

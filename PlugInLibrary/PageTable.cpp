#include "PlugInLibrary/PageTable.h"

namespace
{
struct PageTableEntry
{
    int16_t key = 0;
    int16_t count = 0;
    const int16_t* data = nullptr;
    int32_t dataCount = 0; // the data words present in the block
};

// Walks the entries while a whole header lies inside the block. Answers false at the end.
bool NextEntry(PageTableBlock table, int32_t& position, PageTableEntry& entry)
{
    if (table.words == nullptr || position < 0 || table.wordCount - position < 3)
        return false;
    const int16_t* header = table.words + position;
    if (header[0] == 0)
        return false;
    const int32_t declared = header[2] < 0 ? 0 : header[2];
    const int32_t present = table.wordCount - position - 3;
    entry.key = header[0];
    entry.count = header[1];
    entry.data = header + 3;
    entry.dataCount = declared < present ? declared : present;
    // An entry whose data runs past the block is the last one.
    position = declared <= present ? position + 3 + declared : table.wordCount;
    return true;
}

// The first entry of the key; else the key-1 entry. Key -1 takes the first entry.
bool FindEntry(PageTableBlock table, int16_t key, PageTableEntry& found)
{
    bool haveList = false;
    PageTableEntry list;
    PageTableEntry entry;
    for (int32_t position = 0; NextEntry(table, position, entry);)
    {
        if (key == -1 || entry.key == key)
        {
            found = entry;
            return true;
        }
        if (!haveList && entry.key == 1)
        {
            list = entry;
            haveList = true;
        }
    }
    if (haveList)
        found = list;
    return haveList;
}

int16_t DataWord(const PageTableEntry& entry, int32_t index)
{
    return index >= 0 && index < entry.dataCount ? entry.data[index] : 0;
}
} // namespace

int16_t GetPageTableNumPages(PageTableBlock table, int16_t key)
{
    PageTableEntry entry;
    if (!FindEntry(table, key, entry))
        return -1;
    if (key == -1 || entry.key == key)
        return entry.count;
    // The key-1 list cut into pages of `key` positions; no pages for keys below 1.
    if (key < 1 || entry.count <= 0)
        return 0;
    return static_cast<int16_t>((entry.count + key - 1) / key);
}

int16_t GetPageTableWord(PageTableBlock table, int16_t key, int16_t page, int16_t position)
{
    PageTableEntry entry;
    if (!FindEntry(table, key, entry))
        return -1;
    if (page < 0 || position < 0)
        return 0;
    if (key == -1 || entry.key == key)
    {
        const int32_t width = entry.key;
        if (page >= entry.count || position >= width)
            return 0;
        return DataWord(entry, page * width + position);
    }
    if (key < 1)
        return 0;
    const int32_t remaining = entry.count - page * int32_t{key};
    const int32_t onPage = remaining < key ? remaining : key;
    if (remaining <= 0 || position >= onPage)
        return 0;
    return DataWord(entry, page * int32_t{key} + position);
}

int16_t PageTableHasKey(PageTableBlock table, int16_t key)
{
    if (table.words == nullptr)
        return 0;
    if (key == -1)
        return 1;
    PageTableEntry entry;
    for (int32_t position = 0; NextEntry(table, position, entry);)
    {
        if (entry.key == key)
            return 1;
    }
    return 0;
}

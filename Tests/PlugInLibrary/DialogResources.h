#pragma once

#include "PlugInLibrary/DialogItem.h"
#include "Platform/Carbon/MacTypes.h"

#include <cstring>
#include <string>
#include <vector>

namespace OrvakTest
{
constexpr ResType kItemListType = 0x4449544C; // 'DITL'
constexpr ResType kDialogType = 0x444C4F47;   // 'DLOG'

// One item of a 'DITL' resource: its rectangle, type byte and data.
struct SItem
{
    Rect rect;
    uint8_t type;
    std::string data;
};

// The two bytes of a resource id, as an item's data.
inline std::string IdData(int16_t id)
{
    return std::string(reinterpret_cast<const char*>(&id), 2);
}

// A 'DITL' resource whose count field says `countLessOne`.
inline std::vector<uint8_t> ItemList(const std::vector<SItem>& items, int16_t countLessOne)
{
    std::vector<uint8_t> bytes(2);
    std::memcpy(bytes.data(), &countLessOne, 2);
    for (const SItem& item : items)
    {
        const size_t start = bytes.size();
        bytes.resize(start + kDialogItemHeaderSize);
        std::memcpy(bytes.data() + start + 4, &item.rect, sizeof item.rect);
        bytes[start + 12] = item.type;
        bytes[start + 13] = static_cast<uint8_t>(item.data.size());
        bytes.insert(bytes.end(), item.data.begin(), item.data.end());
        if (item.data.size() % 2 != 0)
            bytes.push_back(0);
    }
    return bytes;
}

inline std::vector<uint8_t> ItemList(const std::vector<SItem>& items)
{
    return ItemList(items, static_cast<int16_t>(items.size() - 1));
}

// A 'DLOG' resource with the bounds and the item list id.
inline std::vector<uint8_t> DialogResource(Rect bounds, int16_t itemList)
{
    std::vector<uint8_t> bytes(20, 0);
    std::memcpy(bytes.data(), &bounds, sizeof bounds);
    std::memcpy(bytes.data() + 18, &itemList, 2);
    return bytes;
}
// A 'CNTL' resource of the stand-in's layout: visible, value 0 of 0..1.
inline std::vector<uint8_t> ControlResource(Rect bounds, int16_t definition, const std::string& title)
{
    const int16_t words[] = {bounds.top, bounds.left, bounds.bottom, bounds.right, 1, 0, 1, 0, definition};
    std::vector<uint8_t> bytes(sizeof words + 4);
    std::memcpy(bytes.data(), words, sizeof words);
    bytes.push_back(static_cast<uint8_t>(title.size()));
    bytes.insert(bytes.end(), title.begin(), title.end());
    return bytes;
}
} // namespace OrvakTest

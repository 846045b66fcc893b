/*
 * Parses a dialog item list from raw bytes, checking each record against the space left before
 * using it. ReadDialogItems steps from record to record by their padded size and hands over the
 * items only when the whole list passes. The items point into the caller's bytes, which must
 * outlive them.
 */
#include "PlugInLibrary/DialogItem.h"

#include <cstring>

bool ReadDialogItem(const unsigned char* bytes, size_t available, SDialogItem& item)
{
    if (bytes == nullptr || available < kDialogItemHeaderSize)
        return false;
    const uint8_t length = bytes[13];
    // Cannot wrap, since at least 14 bytes are known to be there; with 20 available, up to 6 data
    // bytes fit.
    if (available - kDialogItemHeaderSize < length)
        return false;
    std::memcpy(&item.rect.top, bytes + 4, 2);
    std::memcpy(&item.rect.left, bytes + 6, 2);
    std::memcpy(&item.rect.bottom, bytes + 8, 2);
    std::memcpy(&item.rect.right, bytes + 10, 2);
    item.type = bytes[12];
    item.dataLength = length;
    item.data = bytes + kDialogItemHeaderSize;
    return true;
}

size_t GetDialogItemRecordSize(uint8_t dataLength)
{
    // Rounds up to even: 3 and 4 data bytes both give 18.
    return (kDialogItemHeaderSize + dataLength + 1) & ~size_t{1};
}

namespace
{
bool IsKnownKind(uint8_t type)
{
    switch (type & kItemKindMask)
    {
    case kUserItem:
    case kControlItem:
    case kStaticTextItem:
    case kEditTextItem:
    case kIconItem:
    case kPictureItem:
        return true;
    default:
        return false;
    }
}

bool NeedsResourceID(uint8_t type)
{
    const uint8_t kind = type & kItemKindMask;
    return kind == kIconItem || kind == kPictureItem ||
           (kind == kControlItem && (type & kControlKindMask) == kResourceControl);
}
} // namespace

bool ReadDialogItems(const unsigned char* bytes, size_t size, std::vector<SDialogItem>& items)
{
    items.clear();
    if (bytes == nullptr || size < 2)
        return false;
    int16_t countLessOne = 0;
    std::memcpy(&countLessOne, bytes, sizeof countLessOne);
    // A count field of -1 is a valid empty list.
    if (countLessOne < -1)
        return false;
    std::vector<SDialogItem> read;
    size_t offset = 2;
    for (int32_t i = 0; i <= countLessOne; ++i)
    {
        SDialogItem item;
        // Padding after an odd last record can put the offset one past the end, where the
        // subtraction would wrap.
        if (offset > size || !ReadDialogItem(bytes + offset, size - offset, item))
            return false;
        if (!IsKnownKind(item.type) || (NeedsResourceID(item.type) && item.dataLength < 2))
            return false;
        read.push_back(item);
        offset += GetDialogItemRecordSize(item.dataLength);
    }
    items.swap(read);
    return true;
}

int16_t GetDialogItemResourceID(const SDialogItem& item)
{
    int16_t id = -1;
    if (item.dataLength >= 2)
        std::memcpy(&id, item.data, sizeof id);
    return id;
}

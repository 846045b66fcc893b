#include "PlugInLibrary/DialogItem.h"

#include <cstring>

bool ReadDialogItem(const unsigned char* bytes, size_t available, SDialogItem& item)
{
    if (bytes == nullptr || available < kDialogItemHeaderSize)
        return false;
    const uint8_t length = bytes[13];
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
    return (kDialogItemHeaderSize + dataLength + 1) & ~size_t{1};
}

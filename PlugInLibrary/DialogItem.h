#pragma once

#include "Platform/Carbon/MacTypes.h"

#include <stddef.h>
#include <stdint.h>

#include <vector>

// One item of a dialog item list as the views read it: its display rectangle, its kind (bit 7 set:
// disabled) and its data (the text of text and control items), which stays in the list's resource.
//
// In the resource an item is a record of 4 placeholder bytes, the rectangle (top, left, bottom, right,
// 16-bit words in host byte order), the kind byte, a data length byte and the data; the next record
// starts at the next even offset.
struct SDialogItem
{
    Rect rect{};
    uint8_t type = 0;
    const unsigned char* data = nullptr;
    uint8_t dataLength = 0;
};

constexpr uint8_t kDialogItemDisabled = 0x80;
constexpr size_t kDialogItemHeaderSize = 14;

// Reads the record at the start of `bytes`, of which `available` may be read. False, with nothing
// read past them, when the record does not fit.
bool ReadDialogItem(const unsigned char* bytes, size_t available, SDialogItem& item);
// The size of a record with that much data, up to where the next one starts.
[[nodiscard]] size_t GetDialogItemRecordSize(uint8_t dataLength);

// Item kinds, bits 2 to 6 of the kind byte; bits 0 and 1 of a control item choose the control.
enum : uint8_t
{
    kUserItem = 0,
    kControlItem = 4,
    kStaticTextItem = 8,
    kEditTextItem = 16,
    kIconItem = 32,
    kPictureItem = 64,
    kItemKindMask = 0x7C,
    kControlKindMask = 0x03,
    kResourceControl = 3,
};

// Every item of a 'DITL' resource: a 16-bit count less one, then the records. The whole resource is
// checked first: false, with no item given, when it is shorter than its count claims, a record or its
// data is cut, an item's kind is none of the six, or an icon, picture or resource control has no
// 16-bit id.
bool ReadDialogItems(const unsigned char* bytes, size_t size, std::vector<SDialogItem>& items);
// The 16-bit resource id in an icon, picture or resource control item's data.
[[nodiscard]] int16_t GetDialogItemResourceID(const SDialogItem& item);

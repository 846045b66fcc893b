#pragma once

#include "Platform/Carbon/MacTypes.h"

#include <stddef.h>
#include <stdint.h>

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

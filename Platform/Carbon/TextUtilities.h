#pragma once

#include "Platform/Carbon/MacTypes.h"

// Writes the decimal text of the number as a length-prefixed string (a minus sign for negative
// numbers, no leading zeros). The destination holds at least 12 bytes.
void NumToString(long number, StringPtr text);

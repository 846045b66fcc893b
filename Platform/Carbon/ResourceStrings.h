#pragma once

#include "Platform/Carbon/MacTypes.h"

// String lists ('STR#' resources of the current resource file): a 16-bit count in host byte order,
// then that many length-prefixed strings.

// String `index` (from 1) of the list as a length-prefixed text; an empty text when the list is
// missing, the index is outside the count or the string runs past the resource.
void GetIndString(Str255 text, int16_t listID, int16_t index);

namespace Platform::Carbon
{
constexpr ResType kStringListType = 0x53545223; // 'STR#'
}

#pragma once

#include <stdint.h>

// The number of channels of a stem format 0 to 10; any other format throws CDAEError(-7401).
[[nodiscard]] int32_t GetStemFormatChannelCount(int32_t format);

// True while the option key (key code 58) is held.
[[nodiscard]] bool IsOptionKeyDown();

#pragma once

#include <stdint.h>

// Length-prefixed text: a length byte, then that many characters, no terminating NUL. Destinations
// of the copies and appends hold 256 bytes unless said otherwise; nothing is written past them.

// Copies the source into a 64-byte string, cut to 63 characters.
void CopyPString63(const unsigned char* source, unsigned char* destination);
// Copies the source whole: its length byte and its characters.
void CopyPString(const unsigned char* source, unsigned char* destination);
// Appends as many characters of the source as keep the destination at or below the limit (at most
// 255); a limit below the destination's length adds nothing. Answers the destination's old length.
int32_t AppendPStringWithin(int32_t limit, const unsigned char* source, unsigned char* destination);
// True when both are null, or both hold the same length and characters.
[[nodiscard]] bool EqualPStrings(const unsigned char* a, const unsigned char* b);
// Appends the number's decimal text, padded on the left with "0" to the width; cut at 255.
void AppendNumberPadded(int32_t number, unsigned char* destination, int32_t width);

// Chooses among the line-feed-separated variants of a name, longest first ("Bypass\nByp"), the first
// that fits maxLength, or else the last one, and writes it cut to maxLength as a NUL-terminated text.
// The output holds maxLength + 1 bytes. No text writes an empty name.
void CopyBestFitName(char* out, const char* text, int32_t maxLength);

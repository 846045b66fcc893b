#pragma once

#include "Platform/Foundation/Types.h"
#include "Platform/Runtime/Runtime.h"

#include <cstddef>
#include <string>

// Text objects of class "NSString": immutable UTF-8 text, also seen as 16-bit units (UTF-16) the
// way the native layer counts characters.
//
// Methods: "initWithUTF8String:" ("@@:r*", copies; NULL or text that is not UTF-8 answers nil and
// releases the receiver), "UTF8String" ("r*@:", valid while the string lives), "length" ("I@:",
// in 16-bit units), "characterAtIndex:" ("S@:I"; out of range is misuse and answers 0),
// "isEqualToString:" ("c@:@", NO for nil), "isEqual:" (same text).
namespace Platform::Foundation
{
[[nodiscard]] Runtime::Class* StringClass();

// A new string (+1) holding a copy of the UTF-8 text; null for NULL or text that is not UTF-8.
[[nodiscard]] Runtime::Object* MakeString(const char* utf8);

// The same, made from `length` bytes that need not end in a zero byte.
[[nodiscard]] Runtime::Object* MakeString(const char* utf8, std::size_t length);

// A shared string that is never freed, the same object for the same text every time (retains and
// releases leave it alone); null for NULL or text that is not UTF-8. Thread-safe.
[[nodiscard]] Runtime::Object* ConstantString(const char* utf8);

// The string's UTF-8 text (valid while the string lives); null for nil and for other objects.
[[nodiscard]] const char* StringUTF8(Runtime::Object* string);

// The string's UTF-8 text as a copy; empty for nil and for other objects.
[[nodiscard]] std::string StringText(Runtime::Object* string);

// The code points of well-formed UTF-8 (IsValidUTF8); a truncated last sequence is dropped.
[[nodiscard]] std::u32string DecodeUTF8(const std::string& utf8);

// Whether the object is a string holding exactly this text; false for nil on either side.
[[nodiscard]] bool StringEquals(Runtime::Object* string, const char* utf8);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
[[nodiscard]] bool IsValidUTF8(const char* text, std::size_t length);
} // namespace Platform::Foundation

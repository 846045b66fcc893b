#pragma once

#include "Platform/Runtime/Runtime.h"

// Number objects of class "NSNumber", holding an int: "initWithInt:" ("@@:i"), "intValue" ("i@:"),
// "isEqual:" (same value).
namespace Platform::Foundation
{
[[nodiscard]] Runtime::Class* NumberClass();

// A new number (+1).
[[nodiscard]] Runtime::Object* MakeNumber(int value);

// A number owned by the innermost autorelease pool, as the class's convenience constructor answers.
[[nodiscard]] Runtime::Object* NumberWithInt(int value);

// The number's value; 0 for nil and for other objects.
[[nodiscard]] int NumberIntValue(Runtime::Object* number);
} // namespace Platform::Foundation

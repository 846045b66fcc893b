#pragma once

// Keys of the saved forms that several function objects share.
namespace Orvak::Math::SaveKeys
{
// The compositions' inner function.
inline constexpr const char* kFunctionKey = "function";

// The swept values and the swept curves: the form's version, the list of values (or curves), each
// entry under the prefix and its index, and the default value (or function).
inline constexpr const char* kVersionKey = "version";
inline constexpr int kVersion = 1;
inline constexpr const char* kValuesKey = "values";
inline constexpr const char* kValuePrefix = "value";
inline constexpr const char* kDefaultValueKey = "defaultValue";
} // namespace Orvak::Math::SaveKeys

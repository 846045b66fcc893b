#pragma once

#include "Orvak/Core/CCharString.h"

namespace Orvak::Containers
{
// How a stored element reads as a value: a framework string as its C string (never null), anything
// else as itself.
inline const char* ValueOf(const Core::CCharString& text)
{
    return text.GetString();
}

template <class S>
const S& ValueOf(const S& element)
{
    return element;
}
} // namespace Orvak::Containers

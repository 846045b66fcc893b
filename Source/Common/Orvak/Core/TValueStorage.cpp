/*
 * Keeps the held text in an array of its own: Store duplicates what it is given and CreateCopy
 * what it hands out, while Adopt keeps the given array itself.
 */
#include "Orvak/Core/TValueStorage.h"

#include <cstring>

namespace Orvak::Core
{
namespace
{
std::unique_ptr<char[]> CopyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t size = std::strlen(text) + 1;
    std::unique_ptr<char[]> copy(new char[size]);
    std::memcpy(copy.get(), text, size);
    return copy;
}

bool SameText(const char* a, const char* b)
{
    // strcmp must not be given a null; with one present, the pointers are equal only when both are
    // null.
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}
} // namespace

TValueStorage<const char*>::TValueStorage() = default;

TValueStorage<const char*>::TValueStorage(const char* text) : m_text(CopyText(text)) {}

TValueStorage<const char*>::~TValueStorage() = default;

bool TValueStorage<const char*>::Store(const char* text)
{
    if (SameText(m_text.get(), text))
        return false;
    // Copied before the old copy goes: the argument may point into it.
    m_text = CopyText(text);
    return true;
}

bool TValueStorage<const char*>::Adopt(char* text)
{
    std::unique_ptr<char[]> adopted(text);
    const bool changed = !SameText(m_text.get(), adopted.get());
    // Replaced even when the texts match, as the new array is owned here either way; a pointer
    // from an earlier Get dangles afterwards.
    m_text = std::move(adopted);
    return changed;
}

char* TValueStorage<const char*>::CreateCopy() const
{
    return CopyText(m_text.get()).release();
}
} // namespace Orvak::Core

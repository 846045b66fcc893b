#pragma once

namespace Platform::Runtime
{
// A message name, interned: two selectors of the same name are equal, and comparing them compares
// one pointer. A default-constructed selector is the null selector, which names no message.
class Selector
{
public:
    constexpr Selector() = default;

    // The selector of a name, interned on first use and kept for the life of the process; a null
    // name gives the null selector. Thread-safe.
    [[nodiscard]] static Selector Register(const char* name);

    // The interned name; null for the null selector.
    [[nodiscard]] const char* Name() const { return m_name; }
    [[nodiscard]] explicit operator bool() const { return m_name != nullptr; }

    friend bool operator==(Selector a, Selector b) { return a.m_name == b.m_name; }
    friend bool operator!=(Selector a, Selector b) { return a.m_name != b.m_name; }

private:
    constexpr explicit Selector(const char* interned) : m_name(interned) {}

    const char* m_name = nullptr;
};
} // namespace Platform::Runtime

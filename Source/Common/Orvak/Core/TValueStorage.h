#pragma once

#include <cassert>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>

namespace Orvak::Core
{
// How TValue and TValueFactory hold a value of type T and decide that a new one is a change.
// Store keeps the new value and answers true only on a change.

// Numbers, flags and enumerations, held by value. A floating-point value changes only when the new
// value is less or greater than the held one: an equal value changes nothing, and a NaN is ignored
// rather than stored. A held NaN (an initial one) does give way to a number.
template <class T>
class TValueStorage
{
public:
    TValueStorage() : m_value() {}
    explicit TValueStorage(T value) : m_value(value) {}

    [[nodiscard]] T Get() const { return m_value; }

    bool Store(T value)
    {
        if (!IsChange(value))
            return false;
        m_value = value;
        return true;
    }

private:
    bool IsChange(T value) const
    {
        if constexpr (std::is_floating_point_v<T>)
        {
            if (std::isnan(value))
                return false;
            if (std::isnan(m_value))
                return true;
            return value < m_value || value > m_value;
        }
        else
        {
            return value != m_value;
        }
    }

    T m_value;
};

// Texts: an owned copy, or null. Two nulls are equal, a null and a text differ, two texts differ
// when strcmp finds them different.
template <>
class TValueStorage<const char*>
{
public:
    TValueStorage();
    explicit TValueStorage(const char* text);
    TValueStorage(const TValueStorage&) = delete;
    TValueStorage& operator=(const TValueStorage&) = delete;
    ~TValueStorage();

    [[nodiscard]] const char* Get() const { return m_text.get(); }
    bool Store(const char* text);
    // Takes over a new[] text (or null) in place of the held one, which is deleted; true when the
    // texts differ.
    bool Adopt(char* text);
    // A new[] copy of the held text for the caller, or null when it holds none.
    [[nodiscard]] char* CreateCopy() const;
    // Takes over a new[] text (or null) in place of the held one, which goes to the caller (who
    // deletes or reuses it) instead of being deleted: nothing is allocated or freed.
    [[nodiscard]] char* Exchange(char* text) { return std::exchange(m_text, std::unique_ptr<char[]>(text)).release(); }

private:
    std::unique_ptr<char[]> m_text;
};

// Function objects (X is a clonable type, usually const): an owned clone of what was given. Every
// Store is a change, as comparing functions is not possible in general. Nothing is held until the
// first value is given, and Get must not be called before.
template <class X>
class TValueStorage<X&>
{
public:
    TValueStorage() = default;
    explicit TValueStorage(X& value) : m_object(value.Clone()) {}

    [[nodiscard]] X& Get() const
    {
        assert(m_object != nullptr);
        return *m_object;
    }

    bool Store(X& value)
    {
        // Cloned before the old one goes: the argument may be the held object itself.
        m_object.reset(value.Clone());
        return true;
    }

    // Takes over an object made with new (a copy handed out by a factory) in place of the held one;
    // like Store, always a change.
    bool Adopt(X* object)
    {
        m_object.reset(object);
        return true;
    }

    // A new clone of the held object for the caller, or null when it holds none.
    [[nodiscard]] auto CreateCopy() const { return m_object != nullptr ? m_object->Clone() : nullptr; }

    // Takes over an object made with new (or null) in place of the held one, which goes to the caller
    // instead of being deleted: nothing is allocated or freed.
    [[nodiscard]] X* Exchange(X* object) { return std::exchange(m_object, std::unique_ptr<X>(object)).release(); }

private:
    std::unique_ptr<X> m_object;
};
} // namespace Orvak::Core

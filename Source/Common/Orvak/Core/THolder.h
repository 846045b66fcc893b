#pragma once

#include <type_traits>
#include <utility>

namespace Orvak::Core
{
// Embeds one value as a base class, so that a class taking the holder as its first base has the
// value built before its following bases, which may be handed it, and destroyed after them.
// N tells apart holders of the same type in one class. The derived class reaches the value through
// GetHeld.
template <class T, int N = 0>
class THolder
{
public:
    // Builds the held value from the arguments.
    template <class... Args,
              class = std::enable_if_t<!(sizeof...(Args) == 1 && (std::is_base_of_v<THolder, std::decay_t<Args>> && ...))>>
    explicit THolder(Args&&... args) : m_held(std::forward<Args>(args)...)
    {
    }

    THolder(const THolder&) = default;
    THolder& operator=(const THolder&) = default;
    virtual ~THolder() = default;

    T& GetHeld() { return m_held; }
    const T& GetHeld() const { return m_held; }

private:
    T m_held;
};

// The same holder; by convention the one whose value the derived class passes by reference to the
// base that follows it.
template <class T, int N = 0>
class TRefHolder
{
public:
    template <class... Args,
              class = std::enable_if_t<!(sizeof...(Args) == 1 && (std::is_base_of_v<TRefHolder, std::decay_t<Args>> && ...))>>
    explicit TRefHolder(Args&&... args) : m_held(std::forward<Args>(args)...)
    {
    }

    TRefHolder(const TRefHolder&) = default;
    TRefHolder& operator=(const TRefHolder&) = default;
    virtual ~TRefHolder() = default;

    T& GetHeld() { return m_held; }
    const T& GetHeld() const { return m_held; }

private:
    T m_held;
};
} // namespace Orvak::Core

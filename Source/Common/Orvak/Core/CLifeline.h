#pragma once

namespace Orvak::Core
{
// Lets a call under way on an object learn whether the object was destroyed meanwhile. An object whose
// calls run code it does not control (the listeners of a value it writes, which may tear down what holds
// the object) keeps a lifeline as a member; such a call keeps a watch on its stack and asks it after each
// step that may have destroyed the object, touching nothing of the object once it answers no.
//
// Watches nest: calls within calls on the same object each keep their own, and destroying the lifeline
// tells every one of them. Neither allocates nor locks; one thread at a time, as the object itself.
class CLifeline
{
public:
    CLifeline() = default;
    CLifeline(const CLifeline&) = delete;
    CLifeline& operator=(const CLifeline&) = delete;
    // Tells every watch still on it that the object is gone.
    ~CLifeline();

    class CWatch
    {
    public:
        explicit CWatch(CLifeline& lifeline);
        CWatch(const CWatch&) = delete;
        CWatch& operator=(const CWatch&) = delete;
        // Leaves the lifeline's watches, unless the lifeline went first.
        ~CWatch();

        // False once the lifeline watched was destroyed.
        [[nodiscard]] bool IsAlive() const { return m_lifeline != nullptr; }

    private:
        friend class CLifeline;

        CLifeline* m_lifeline;
        // The watches on the same lifeline taken before and after this one, in a chain that the lifeline
        // holds by its latest; doubly linked, so that a watch can leave in any order.
        CWatch* m_earlier;
        CWatch* m_later = nullptr;
    };

private:
    CWatch* m_latest = nullptr;
};
} // namespace Orvak::Core

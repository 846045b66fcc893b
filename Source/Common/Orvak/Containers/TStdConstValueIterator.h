#pragma once

#include "Orvak/Containers/IConstValueIterator.h"

namespace Orvak::Containers
{
// Walks a standard container in its own order, reading a value of type T out of each element with
// accessor A (TStdPairFirstValueAccess for a map's names). It owns nothing and stays valid while
// the container is alive and unchanged; MoveToNext at the end stays at the end.
template <class T, class Container, class A>
class TStdConstValueIterator : public virtual IConstValueIterator<T>
{
public:
    explicit TStdConstValueIterator(const Container& container)
        : m_container(&container), m_position(container.end())
    {
    }

    ~TStdConstValueIterator() override = default;

    [[nodiscard]] bool IsAtEnd() const override { return m_position == m_container->end(); }
    void MoveToEnd() override { m_position = m_container->end(); }
    void MoveToFirst() override { m_position = m_container->begin(); }

    void MoveToNext() override
    {
        if (!IsAtEnd())
            ++m_position;
    }

    [[nodiscard]] T GetValue() const override { return A::GetValue(*m_position); }

private:
    const Container* m_container;
    typename Container::const_iterator m_position;
};
} // namespace Orvak::Containers

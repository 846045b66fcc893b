#pragma once

#include "Orvak/Containers/IIterator.h"
#include "Orvak/Containers/TIdentityConverter.h"

#include <iterator>

namespace Orvak::Containers
{
// Iterators over a standard container, in the container's own order, handing out each element as I
// through converter C. They own nothing and stay valid while the container is alive and unchanged.
// MoveToNext (and MoveToPrevious) at the end stay at the end.

template <class I, class Container, class C = TIdentityConverter<I>>
class TStdConstIterator : public virtual IConstIterator<I>
{
public:
    explicit TStdConstIterator(const Container& container)
        : m_container(&container), m_position(container.end())
    {
    }

    ~TStdConstIterator() override = default;

    [[nodiscard]] bool IsAtEnd() const override { return m_position == m_container->end(); }
    void MoveToEnd() override { m_position = m_container->end(); }
    void MoveToFirst() override { m_position = m_container->begin(); }

    void MoveToNext() override
    {
        if (!IsAtEnd())
            ++m_position;
    }

    [[nodiscard]] const I& GetItem() const override { return C::Convert(*m_position); }

private:
    const Container* m_container;
    typename Container::const_iterator m_position;
};

template <class I, class Container, class C = TIdentityConverter<I>>
class TStdIterator : public virtual IIterator<I>
{
public:
    explicit TStdIterator(Container& container) : m_container(&container), m_position(container.end()) {}

    ~TStdIterator() override = default;

    [[nodiscard]] bool IsAtEnd() const override { return m_position == m_container->end(); }
    void MoveToEnd() override { m_position = m_container->end(); }
    void MoveToFirst() override { m_position = m_container->begin(); }

    void MoveToNext() override
    {
        if (!IsAtEnd())
            ++m_position;
    }

    [[nodiscard]] const I& GetItem() const override
    {
        const auto& element = *m_position;
        return C::Convert(element);
    }

    [[nodiscard]] I& GetItem() override { return C::Convert(*m_position); }

protected:
    Container* m_container;
    typename Container::iterator m_position;
};

// For containers with bidirectional iterators (lists, maps).
template <class I, class Container, class C = TIdentityConverter<I>>
class TStd2WaysIterator : public TStdIterator<I, Container, C>, public virtual I2WaysIterator<I>
{
    using Base = TStdIterator<I, Container, C>;

public:
    explicit TStd2WaysIterator(Container& container) : Base(container) {}

    ~TStd2WaysIterator() override = default;

    using Base::GetItem;

    void MoveToLast() override
    {
        this->m_position = this->m_container->end();
        if (this->m_position != this->m_container->begin())
            --this->m_position;
    }

    // From the first item there is nothing before: the walk ends.
    void MoveToPrevious() override
    {
        if (this->IsAtEnd())
            return;
        if (this->m_position == this->m_container->begin())
            this->MoveToEnd();
        else
            --this->m_position;
    }
};
} // namespace Orvak::Containers

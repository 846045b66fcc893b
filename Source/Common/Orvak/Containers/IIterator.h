#pragma once

namespace Orvak::Containers
{
// A walk over items without knowing the container. A new iterator stands at the end; a walk is
// MoveToFirst, then, while not IsAtEnd, GetItem and MoveToNext. GetItem is not allowed at the end.
// Iterators handed out by objects are heap objects that the caller deletes.
template <class T>
class IConstIterator
{
public:
    [[nodiscard]] virtual bool IsAtEnd() const = 0;
    virtual void MoveToEnd() = 0;
    virtual void MoveToFirst() = 0;
    virtual void MoveToNext() = 0;
    [[nodiscard]] virtual const T& GetItem() const = 0;
    virtual ~IConstIterator() = default;
};

template <class T>
class IIterator : public virtual IConstIterator<T>
{
public:
    ~IIterator() override = default;
    using IConstIterator<T>::GetItem;
    [[nodiscard]] virtual T& GetItem() = 0;
};

// Walks backwards as well: MoveToLast, then MoveToPrevious until IsAtEnd.
template <class T>
class TIConst2WaysIterator : public virtual IConstIterator<T>
{
public:
    ~TIConst2WaysIterator() override = default;
    virtual void MoveToLast() = 0;
    virtual void MoveToPrevious() = 0;
};

template <class T>
class I2WaysIterator : public virtual IIterator<T>, public virtual TIConst2WaysIterator<T>
{
public:
    ~I2WaysIterator() override = default;
};
} // namespace Orvak::Containers

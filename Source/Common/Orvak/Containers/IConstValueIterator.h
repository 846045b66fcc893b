#pragma once

namespace Orvak::Containers
{
// A walk over values (names, texts) rather than objects; same protocol as IConstIterator: a new
// iterator stands at the end, and GetValue is not allowed there.
template <class T>
class IConstValueIterator
{
public:
    [[nodiscard]] virtual bool IsAtEnd() const = 0;
    virtual void MoveToEnd() = 0;
    virtual void MoveToFirst() = 0;
    virtual void MoveToNext() = 0;
    [[nodiscard]] virtual T GetValue() const = 0;
    virtual ~IConstValueIterator() = default;
};
} // namespace Orvak::Containers

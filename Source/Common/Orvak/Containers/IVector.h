#pragma once

#include "Orvak/Containers/ICount.h"

namespace Orvak::Containers
{
// Items reached by index, returned by reference: the vector keeps them. Indexes are not checked,
// callers stay below GetCount.
template <class T>
class IConstVector : public virtual IConstCount
{
public:
    ~IConstVector() override = default;
    [[nodiscard]] virtual const T& GetItem(int index) const = 0;
};

template <class T>
class IVector : public virtual IConstVector<T>
{
public:
    ~IVector() override = default;
    using IConstVector<T>::GetItem;
    [[nodiscard]] virtual T& GetItem(int index) = 0;
};
} // namespace Orvak::Containers

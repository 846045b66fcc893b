#pragma once

#include "Orvak/Containers/ICount.h"

namespace Orvak::Containers
{
// Values read and written by index, for sequences that hold no objects a caller could keep a
// reference to (texts, numbers), or that store copies of what they are given. Indexes are not checked.
template <class T>
class IConstValueVector : public virtual IConstCount
{
public:
    ~IConstValueVector() override = default;
    [[nodiscard]] virtual T GetValue(int index) const = 0;
};

template <class T>
class IValueVector : public virtual IConstValueVector<T>
{
public:
    ~IValueVector() override = default;
    virtual void SetValue(int index, T value) = 0;
};
} // namespace Orvak::Containers

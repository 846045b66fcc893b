#pragma once

#include "Orvak/Core/IValueChangedEventProvider.h"

#include <utility>

namespace Orvak::Core
{
// What CreateValue hands out for a value type: a new[] text for texts, a clone for function objects.
template <class T>
struct TCreatedValue;

template <>
struct TCreatedValue<const char*>
{
    using Type = char*;
};

template <class X>
struct TCreatedValue<X&>
{
    using Type = decltype(std::declval<X&>().Clone());
};

// A value that hands out copies: each consumer takes its own copy of the current value.
template <class T>
class TIConstValueFactory : public virtual IValueChangedEventProvider
{
public:
    using Created = typename TCreatedValue<T>::Type;

    ~TIConstValueFactory() override = default;
    // A new copy of the current value that the caller owns (deleting a text as an array); null when
    // there is none.
    [[nodiscard]] virtual Created CreateValue() const = 0;
};

template <class T>
class TIValueFactory : public virtual TIConstValueFactory<T>
{
public:
    ~TIValueFactory() override = default;
    virtual void SetValue(T value) = 0;
};
} // namespace Orvak::Core

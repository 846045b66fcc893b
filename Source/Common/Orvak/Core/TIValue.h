#pragma once

#include "Orvak/Core/IValueChangedEventProvider.h"

namespace Orvak::Core
{
// A value that can be read and watched. T is a number, a flag, an enumeration, a text
// (const char*, null allowed) or a reference to a function object.
template <class T>
class TIConstValue : public virtual IValueChangedEventProvider
{
public:
    ~TIConstValue() override = default;
    [[nodiscard]] virtual T GetValue() const = 0;
};

template <class T>
class TIValue : public virtual TIConstValue<T>
{
public:
    ~TIValue() override = default;
    virtual void SetValue(T value) = 0;
};
} // namespace Orvak::Core

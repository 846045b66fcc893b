#pragma once

#include "Orvak/Core/TIValue.h"
#include "Orvak/Core/TValueStorage.h"

namespace Orvak::Core
{
// A value with its change event (EP, an event provider such as CEventProvider). SetValue stores
// and then notifies, so that listeners read the new value, and only on a change as TValueStorage
// defines it: numbers, flags and texts on a real change, function objects (stored as a clone) on
// every call.
template <class T, class EP>
class TValue : public virtual TIValue<T>
{
public:
    TValue() = default;
    explicit TValue(T initial) : m_value(initial) {}
    TValue(const TValue&) = delete;
    TValue& operator=(const TValue&) = delete;
    ~TValue() override = default;

    IEventProvider& GetValueChangedEventProvider() override { return m_event; }

    [[nodiscard]] T GetValue() const override { return m_value.Get(); }

    void SetValue(T value) override
    {
        if (m_value.Store(value))
            m_event.Notify();
    }

    // Texts and function objects: takes over a copy that was made for it (a new[] text or null, an
    // object made with new) without copying it again, and notifies as SetValue would for it.
    template <class Owned>
    void AdoptValue(Owned* value)
    {
        if (m_value.Adopt(value))
            m_event.Notify();
    }

private:
    TValueStorage<T> m_value;
    EP m_event;
};
} // namespace Orvak::Core

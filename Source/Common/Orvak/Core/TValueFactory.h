#pragma once

#include "Orvak/Core/TIValueFactory.h"
#include "Orvak/Core/TValueStorage.h"

namespace Orvak::Core
{
// A value factory with its change event: holds and changes its value as TValue does, and hands out
// copies of it.
template <class T, class EP>
class TValueFactory : public virtual TIValueFactory<T>
{
public:
    using Created = typename TIConstValueFactory<T>::Created;

    TValueFactory() = default;
    explicit TValueFactory(T initial) : m_value(initial) {}
    TValueFactory(const TValueFactory&) = delete;
    TValueFactory& operator=(const TValueFactory&) = delete;
    ~TValueFactory() override = default;

    IEventProvider& GetValueChangedEventProvider() override { return m_event; }

    [[nodiscard]] Created CreateValue() const override { return m_value.CreateCopy(); }

    void SetValue(T value) override
    {
        if (m_value.Store(value))
            m_event.Notify();
    }

private:
    TValueStorage<T> m_value;
    EP m_event;
};
} // namespace Orvak::Core

#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TValueStorage.h"
#include "Orvak/DataModel/TICaptureObjectFactory.h"

// A source in factory form for proxy tests: the test stores values, fires its events by hand and
// counts the copies it hands out.

namespace DataModelTests
{
template <class V, class Info, class InfoImpl>
class TFakeObjectFactory : public virtual Orvak::DataModel::TIConstCaptureObjectFactory<V, Info>
{
public:
    using Created = typename Orvak::Core::TIConstValueFactory<V>::Created;

    explicit TFakeObjectFactory(InfoImpl& info) : m_info(info) {}

    // Stores without notifying; Change stores and notifies.
    void Store(V value) { m_value.Store(value); }
    void Change(V value)
    {
        Store(value);
        changed.Notify();
    }
    void SetCaptured(bool captured)
    {
        m_captured = captured;
        (captured ? capture : release).Notify();
    }

    Orvak::Core::IEventProvider& GetValueChangedEventProvider() override { return changed; }
    Orvak::Core::IEventProvider& GetCaptureEventProvider() override { return capture; }
    Orvak::Core::IEventProvider& GetReleaseEventProvider() override { return release; }
    [[nodiscard]] bool IsCaptured() const override { return m_captured; }
    [[nodiscard]] Created CreateValue() const override
    {
        ++copies;
        return m_value.CreateCopy();
    }
    [[nodiscard]] const Info& GetInfo() const override { return m_info; }
    Info& GetInfo() override { return m_info; }

    Orvak::Core::CEventProvider changed;
    Orvak::Core::CEventProvider capture;
    Orvak::Core::CEventProvider release;
    mutable int copies = 0;

private:
    InfoImpl& m_info;
    Orvak::Core::TValueStorage<V> m_value;
    bool m_captured = false;
};
} // namespace DataModelTests

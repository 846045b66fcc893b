#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TIConnect.h"

namespace Orvak::Core
{
// A pointer to a replaceable source that announces each replacement: the changing event fires
// while the old source is still held, so that listeners can detach from it, and the changed event
// once the new one is held, so that they can attach to it. Both fire even when the same source is
// connected again. The source is never owned.
template <class T>
class TConnectablePointer : public virtual TIConnect<T>
{
public:
    explicit TConnectablePointer(T* pointer = nullptr) : m_pointer(pointer) {}
    TConnectablePointer(const TConnectablePointer&) = delete;
    TConnectablePointer& operator=(const TConnectablePointer&) = delete;
    ~TConnectablePointer() override = default;

    void Connect(T& source) override
    {
        m_changing.Notify();
        m_pointer = &source;
        m_changed.Notify();
    }

    [[nodiscard]] T* GetPointer() const { return m_pointer; }
    IEventProvider& GetChangingEventProvider() { return m_changing; }
    IEventProvider& GetChangedEventProvider() { return m_changed; }

private:
    T* m_pointer;
    CEventProvider m_changing;
    CEventProvider m_changed;
};
} // namespace Orvak::Core

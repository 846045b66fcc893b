/*
 * Replaces an output's held value by exchanging ownership, never by rewriting the object that
 * readers copy from. For functions, Stage fills a spare, PublishLocked swaps it with the held
 * object, and the object swapped out becomes the next spare; texts do the same with raw buffers
 * whose capacities are tracked beside them. StoreLocked, which SetValue wraps, copies through the
 * storage instead and resets that tracking. The inner event fires inside the store, the
 * value-changed event separately.
 */
#include "Orvak/Audio/Plugin/TMTCaptureObjectFactory.h"

#include "Orvak/Core/CAutoLock.h"
#include "Orvak/DataModel/Objects/IConstCurveInfo.h"
#include "Orvak/DataModel/Objects/IConstStringInfo.h"
#include "Orvak/DataModel/Objects/IConstSurfaceInfo.h"
#include "Orvak/Math/TICopyInPlace.h"

#include <cstring>
#include <utility>

namespace Orvak::Audio::Plugin
{
template <class T, class I>
TMTCaptureObjectFactory<T, I>::TMTCaptureObjectFactory() = default;

template <class T, class I>
TMTCaptureObjectFactory<T, I>::~TMTCaptureObjectFactory() = default;

template <class T, class I>
typename TMTCaptureObjectFactory<T, I>::Created TMTCaptureObjectFactory<T, I>::CreateValue() const
{
    if (m_lock == nullptr)
        return m_value.CreateCopy();
    // The guard lives until the copy is complete, so no writer can swap the held object out
    // halfway through.
    Core::CAutoLock guard(*m_lock);
    return m_value.CreateCopy();
}

template <class T, class I>
void TMTCaptureObjectFactory<T, I>::Lock()
{
    if (m_lock != nullptr)
        m_lock->Lock();
}

template <class T, class I>
void TMTCaptureObjectFactory<T, I>::Unlock()
{
    if (m_lock != nullptr)
        m_lock->Unlock();
}

template <class T, class I>
bool TMTCaptureObjectFactory<T, I>::StoreLocked(T value)
{
    if (!m_value.Store(value))
        return false;
    // The held object is a new one: what was known of the former one no longer applies.
    m_heldStaged = nullptr;
    // A new object may be allocated at the former one's address, so a remembered address could
    // match the wrong object in PublishLocked.
    m_heldTarget = nullptr;
    // The size counted is the text with its terminator: "abc" gives 4, a null text 0.
    if constexpr (!std::is_reference_v<T>)
        m_heldCapacity = value != nullptr ? std::strlen(value) + 1 : 0;
    m_innerChanged.Notify();
    return true;
}

template <class T, class I>
void TMTCaptureObjectFactory<T, I>::Stage(T value)
{
    if constexpr (std::is_reference_v<T>)
    {
        // The target is null when there is no spare or its class has no in-place copy; both cases,
        // and a refused copy, end in a clone.
        if (m_spareTarget == nullptr || !m_spareTarget->CopyInPlace(value))
        {
            // The interface pointer refers to the spare itself, so it must be looked up again
            // whenever the spare is replaced.
            m_spare.reset(value.Clone());
            m_spareTarget = dynamic_cast<CopyTarget*>(m_spare.get());
        }
    }
}

template <class T, class I>
void TMTCaptureObjectFactory<T, I>::PublishLocked()
{
    if constexpr (std::is_reference_v<T>)
    {
        // Each publish needs its own Stage: afterwards the spare holds the previous value, and
        // this test only covers a spare that was never made.
        if (m_spare == nullptr)
            return;
        // Every held object came from Clone, which makes it writable; the storage only shows it const.
        using Base = std::remove_cv_t<std::remove_reference_t<T>>;
        // Noted before release() empties the spare; the next publish compares it with the object
        // it gets back.
        const Base* staged = m_spare.get();
        Base* former = const_cast<Base*>(m_value.Exchange(m_spare.release()));
        // The former held object's interface is known when it was staged here and not replaced since;
        // else (stored from another thread, or the first time) it is looked up once now.
        CopyTarget* formerTarget = former != nullptr && former == m_heldStaged ? m_heldTarget
                                                                                : dynamic_cast<CopyTarget*>(former);
        m_spare.reset(former);
        // The cached interfaces move with their objects, and the spare's must be handed on before
        // it is overwritten below.
        m_heldTarget = m_spareTarget;
        m_heldStaged = staged;
        m_spareTarget = formerTarget;
        m_innerChanged.Notify();
    }
}

template <class T, class I>
bool TMTCaptureObjectFactory<T, I>::StoreTextLocked(const char* text)
{
    if constexpr (std::is_reference_v<T>)
    {
        (void)text;
        return false;
    }
    else
    {
        const char* held = m_value.Get();
        // The pointer comparison covers null against null. A null and an empty text count as
        // different.
        if (text == held || (text != nullptr && held != nullptr && std::strcmp(text, held) == 0))
            return false;
        STextBuffer fresh;
        if (text != nullptr)
        {
            const size_t size = std::strlen(text) + 1;
            fresh = TakeTextBuffer(size);
            std::memcpy(fresh.text.get(), text, size);
        }
        char* old = m_value.Exchange(fresh.text.release());
        // The old buffer's capacity is still in m_heldCapacity here, so it is overwritten only
        // after this call. A null text leaves 0 there.
        KeepTextBuffer(old, m_heldCapacity);
        m_heldCapacity = fresh.capacity;
        m_innerChanged.Notify();
        return true;
    }
}

template <class T, class I>
typename TMTCaptureObjectFactory<T, I>::STextBuffer TMTCaptureObjectFactory<T, I>::TakeTextBuffer(size_t size)
{
    // The first spare that fits is taken, not the tightest. With spares of 16 and 64 bytes, a size
    // of 20 takes the 64; a size of 100 frees the 16 and allocates 100.
    STextBuffer* smallest = &m_textBuffers[0];
    for (STextBuffer& buffer : m_textBuffers)
    {
        if (buffer.text != nullptr && buffer.capacity >= size)
            return std::exchange(buffer, STextBuffer());
        if (buffer.capacity < smallest->capacity)
            smallest = &buffer;
    }
    // Growing: the smallest spare gives way to a buffer for the longer text.
    *smallest = STextBuffer();
    STextBuffer grown;
    grown.text.reset(new char[size]);
    grown.capacity = size;
    return grown;
}

template <class T, class I>
void TMTCaptureObjectFactory<T, I>::KeepTextBuffer(char* text, size_t capacity)
{
    if (text == nullptr)
        return;
    STextBuffer* smallest = &m_textBuffers[0];
    for (STextBuffer& buffer : m_textBuffers)
        if (buffer.capacity < smallest->capacity || buffer.text == nullptr)
            smallest = &buffer;
    // An empty slot is filled first. With both full at 16 and 64 bytes, a returned buffer of 8 is
    // freed here, while one of 32 replaces the 16.
    if (smallest->text != nullptr && smallest->capacity >= capacity)
    {
        delete[] text;
        return;
    }
    smallest->text.reset(text);
    smallest->capacity = capacity;
}

template <class T, class I>
void TMTCaptureObjectFactory<T, I>::AnnounceChange()
{
    if (!m_changePending)
        return;
    // Cleared before notifying, so that a change marked by a listener during the event stays
    // pending for the next call.
    m_changePending = false;
    m_valueChanged.Notify();
}

template <class T, class I>
void TMTCaptureObjectFactory<T, I>::PrepareSpare()
{
    if constexpr (std::is_reference_v<T>)
    {
        // Without a held value both the copy and its interface are null, and the first Stage makes
        // a clone.
        auto held = m_value.CreateCopy();
        using Base = std::remove_cv_t<std::remove_reference_t<T>>;
        m_spare.reset(static_cast<Base*>(held));
        m_spareTarget = dynamic_cast<CopyTarget*>(m_spare.get());
    }
}

template <class T, class I>
void TMTCaptureObjectFactory<T, I>::SetValue(T value)
{
    {
        // The guard locks through this object's own Lock, and its scope ends before the event, so
        // a listener can call CreateValue without the lock being held.
        Core::CAutoLock guard(*this);
        StoreLocked(value);
    }
    m_valueChanged.Notify();
}

template <class T, class I>
void TMTCaptureObjectFactory<T, I>::Capture()
{
    // The exchange returns the former state, so only the call that flips it notifies. Captures are
    // not counted: one Release ends any number of them.
    if (!m_captured.exchange(true))
        m_captureStarted.Notify();
}

template <class T, class I>
void TMTCaptureObjectFactory<T, I>::Release()
{
    if (m_captured.exchange(false))
        m_captureReleased.Notify();
}

template <class T, class I>
TConstMTCaptureObjectFactories<T, I>::TConstMTCaptureObjectFactories(Containers::IVector<I>& descriptions,
                                                                     const Containers::IConstValueVector<T>& values,
                                                                     Core::ILock* lock)
    : m_count(descriptions.GetCount() > 0 ? descriptions.GetCount() : 0),
      m_factories(std::make_unique<Factory[]>(static_cast<size_t>(m_count)))
{
    const int valueCount = values.GetCount();
    for (int i = 0; i < m_count; ++i)
    {
        Factory& factory = m_factories[i];
        factory.SetInfo(&descriptions.GetItem(i));
        // No lock yet: nothing else can reach the factory while it is being built.
        if (i < valueCount)
            factory.SetValue(values.GetValue(i));
        // Has to follow SetValue, because the spare is copied from the held value.
        factory.PrepareSpare();
        factory.SetLock(lock);
    }
}

template <class T, class I>
TConstMTCaptureObjectFactories<T, I>::~TConstMTCaptureObjectFactories() = default;

// The member bodies are visible only in this source, so a further kind of output needs its
// instantiations here.
template class TMTCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
template class TMTCaptureObjectFactory<const char*, DataModel::Objects::IConstStringInfo>;
template class TMTCaptureObjectFactory<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;
template class TConstMTCaptureObjectFactories<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
template class TConstMTCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo>;
template class TConstMTCaptureObjectFactories<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;
} // namespace Orvak::Audio::Plugin

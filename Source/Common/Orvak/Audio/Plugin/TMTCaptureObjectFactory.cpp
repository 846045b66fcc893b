#include "Orvak/Audio/Plugin/TMTCaptureObjectFactory.h"

#include "Orvak/Core/CAutoLock.h"
#include "Orvak/DataModel/Objects/IConstCurveInfo.h"
#include "Orvak/DataModel/Objects/IConstStringInfo.h"
#include "Orvak/DataModel/Objects/IConstSurfaceInfo.h"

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
    m_innerChanged.Notify();
    return true;
}

template <class T, class I>
void TMTCaptureObjectFactory<T, I>::SetValue(T value)
{
    {
        Core::CAutoLock guard(*this);
        StoreLocked(value);
    }
    m_valueChanged.Notify();
}

template <class T, class I>
void TMTCaptureObjectFactory<T, I>::Capture()
{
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
        factory.SetLock(lock);
    }
}

template <class T, class I>
TConstMTCaptureObjectFactories<T, I>::~TConstMTCaptureObjectFactories() = default;

template class TMTCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
template class TMTCaptureObjectFactory<const char*, DataModel::Objects::IConstStringInfo>;
template class TMTCaptureObjectFactory<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;
template class TConstMTCaptureObjectFactories<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
template class TConstMTCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo>;
template class TConstMTCaptureObjectFactories<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;
} // namespace Orvak::Audio::Plugin

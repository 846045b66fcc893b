#pragma once

#include "Orvak/Containers/IValueVector.h"
#include "Orvak/Containers/IVector.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/ILock.h"
#include "Orvak/Core/TValueStorage.h"
#include "Orvak/DataModel/TICaptureObjectFactory.h"
#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/System/CMTEventProvider.h"

#include <atomic>
#include <memory>

// The plug-in's output curves, surfaces and texts as the editor reads them: the audio thread replaces
// the held value under the output lock, and readers on other threads take their own copies under the
// same lock, so a reader never sees a value half replaced and never keeps a reference into it.

namespace Orvak::DataModel::Objects
{
class IConstCurveInfo;
class IConstStringInfo;
class IConstSurfaceInfo;
} // namespace Orvak::DataModel::Objects

namespace Orvak::Audio::Plugin
{
// One output in factory form. Its lock is shared with the other outputs of the plug-in and given by
// the owner; until it is, nothing locks. The value-changed event may fire on any thread; listeners must
// not wait for another thread that needs the shared lock.
template <class T, class I>
class TMTCaptureObjectFactory : public virtual DataModel::TICaptureObjectFactory<T, I>, public virtual Core::ILock
{
public:
    using Created = typename Core::TIConstValueFactory<T>::Created;

    TMTCaptureObjectFactory();
    TMTCaptureObjectFactory(const TMTCaptureObjectFactory&) = delete;
    TMTCaptureObjectFactory& operator=(const TMTCaptureObjectFactory&) = delete;
    ~TMTCaptureObjectFactory() override;

    Core::IEventProvider& GetValueChangedEventProvider() override { return m_valueChanged; }
    // A new copy taken under the shared lock; null for a null text or before any value was stored.
    [[nodiscard]] Created CreateValue() const override;
    [[nodiscard]] const I& GetInfo() const override { return *m_info; }
    I& GetInfo() override { return *m_info; }
    void Lock() override;
    void Unlock() override;
    // Stores a copy under the shared lock, then fires the value-changed event outside it, also for a
    // text equal to the one held.
    void SetValue(T value) override;
    void Capture() override;
    void Release() override;
    [[nodiscard]] bool IsCaptured() const override { return m_captured.load(); }
    Core::IEventProvider& GetCaptureEventProvider() override { return m_captureStarted; }
    Core::IEventProvider& GetReleaseEventProvider() override { return m_captureReleased; }

    // For the owner, while it builds its outputs.
    void SetInfo(I* info) { m_info = info; }
    void SetLock(Core::ILock* lock) { m_lock = lock; }

    // For the owner's transfers, which hold the shared lock around a whole batch of outputs: stores a
    // copy and fires the inner event when the value changed (always for a function), and answers
    // whether it did; NotifyValueChanged then announces the new value to the readers.
    bool StoreLocked(T value);
    void NotifyValueChanged() const { m_valueChanged.Notify(); }
    // Fired at once by every store that changed the held value, under the shared lock.
    Core::IEventProvider& GetInnerValueChangedEventProvider() { return m_innerChanged; }

private:
    Core::TValueStorage<T> m_value;
    Core::CEventProvider m_innerChanged;
    Core::ILock* m_lock = nullptr;
    I* m_info = nullptr;
    System::CMTEventProvider m_valueChanged;
    System::CMTEventProvider m_captureStarted;
    System::CMTEventProvider m_captureReleased;
    // Captured and released from the editor's threads.
    std::atomic<bool> m_captured{false};
};

// The outputs of one kind, one factory per description, all sharing one lock; their count is fixed at
// construction. Readers see each one in its read-only form.
template <class T, class I>
class TConstMTCaptureObjectFactories : public virtual Containers::IVector<DataModel::TIConstCaptureObjectFactory<T, I>>
{
public:
    using Factory = TMTCaptureObjectFactory<T, I>;
    using Item = DataModel::TIConstCaptureObjectFactory<T, I>;

    // Factory i describes description i and starts with value i; a description without a value (a
    // shorter value vector) starts with none. The descriptions must outlive the collection.
    TConstMTCaptureObjectFactories(Containers::IVector<I>& descriptions, const Containers::IConstValueVector<T>& values,
                                   Core::ILock* lock);
    TConstMTCaptureObjectFactories(const TConstMTCaptureObjectFactories&) = delete;
    TConstMTCaptureObjectFactories& operator=(const TConstMTCaptureObjectFactories&) = delete;
    ~TConstMTCaptureObjectFactories() override;

    [[nodiscard]] int GetCount() const override { return m_count; }
    [[nodiscard]] const Item& GetItem(int index) const override { return m_factories[index]; }
    [[nodiscard]] Item& GetItem(int index) override { return m_factories[index]; }

    // The writable factory, for the owner's transfers.
    [[nodiscard]] Factory& GetFactory(int index) { return m_factories[index]; }

private:
    int m_count;
    std::unique_ptr<Factory[]> m_factories;
};

using CMTCurveFactory = TMTCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using CMTStringFactory = TMTCaptureObjectFactory<const char*, DataModel::Objects::IConstStringInfo>;
using CMTSurfaceFactory = TMTCaptureObjectFactory<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;
using CMTCurveFactories = TConstMTCaptureObjectFactories<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using CMTStringFactories = TConstMTCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo>;
using CMTSurfaceFactories =
    TConstMTCaptureObjectFactories<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;

extern template class TMTCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
extern template class TMTCaptureObjectFactory<const char*, DataModel::Objects::IConstStringInfo>;
extern template class TMTCaptureObjectFactory<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;
extern template class TConstMTCaptureObjectFactories<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
extern template class TConstMTCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo>;
extern template class TConstMTCaptureObjectFactories<const Math::IBinaryFunction&,
                                                     DataModel::Objects::IConstSurfaceInfo>;
} // namespace Orvak::Audio::Plugin

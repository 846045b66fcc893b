#pragma once

#include "Orvak/Audio/Plugin/CSnapshotEventProvider.h"
#include "Orvak/Containers/IValueVector.h"
#include "Orvak/Containers/IVector.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/ILock.h"
#include "Orvak/Core/TValueStorage.h"
#include "Orvak/DataModel/TICaptureObjectFactory.h"
#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/IFunction.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>

// The plug-in's output curves, surfaces and texts as the editor reads them: the audio thread replaces
// the held value under the output lock, and readers on other threads take their own copies under the
// same lock, so a reader never sees a value half replaced and never keeps a reference into it.
//
// The audio thread neither allocates nor waits once warmed up: it prepares each new value in a spare
// copy kept from the value held before and swaps the two under the lock only when it gets the lock at
// once; what it could not do stays to do at its next transfer. The events notify without a lock, so
// their listeners run on the audio thread too.

namespace Orvak::Math
{
template <class I>
class TICopyInPlace;
} // namespace Orvak::Math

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

    // The same for a thread that must not allocate or wait. Functions: Stage, without the lock,
    // copies the value into the spare, in place where its class allows, else (the first time, or for a
    // value of another class or size) as a new clone; PublishLocked, under the lock, makes the staged
    // copy the held value, keeps the old one as the next spare and fires the inner event.
    void Stage(T value);
    void PublishLocked();
    // Texts, under the lock: stores a text that differs from the held one into the spare buffer (new
    // only for a text longer than any before), swaps it in and fires the inner event; true on a change.
    bool StoreTextLocked(const char* text);
    // A change to announce. AnnounceChange fires the value-changed event for it.
    void MarkChanged() { m_changePending = true; }
    void AnnounceChange();
    // Prepares the spare from the held value, so that the first Stage can copy in place; off the
    // audio thread, while the owner builds its outputs.
    void PrepareSpare();
    // Fired at once by every store that changed the held value, under the shared lock.
    Core::IEventProvider& GetInnerValueChangedEventProvider() { return m_innerChanged; }

private:
    // A function's spare object (unused for texts).
    using Spare = std::conditional_t<std::is_reference_v<T>, std::remove_cv_t<std::remove_reference_t<T>>, char>;
    // A function object's in-place copy interface (unused for texts).
    using CopyTarget = std::conditional_t<std::is_reference_v<T>, Math::TICopyInPlace<Spare>, char>;
    // A text buffer not in use, and its size.
    struct STextBuffer
    {
        std::unique_ptr<char[]> text;
        size_t capacity = 0;
    };

    // Texts: a buffer of at least `size` bytes from the spares, new only when none is large enough.
    STextBuffer TakeTextBuffer(size_t size);
    // Texts: keeps a buffer no longer held among the spares, the two largest of them.
    void KeepTextBuffer(char* text, size_t capacity);

    Core::TValueStorage<T> m_value;
    std::unique_ptr<Spare> m_spare;
    // The spare's and the held object's in-place copy interface, looked up once per object: the type
    // check crosses the class graph by name and would otherwise cost every transfer. The held one is
    // known only while the held object is one that was staged here (audio thread, under the lock).
    CopyTarget* m_spareTarget = nullptr;
    CopyTarget* m_heldTarget = nullptr;
    const void* m_heldStaged = nullptr;
    // Texts: two spares are enough for a text to follow a null and another text without allocating.
    STextBuffer m_textBuffers[2];
    size_t m_heldCapacity = 0;
    bool m_changePending = false;
    Core::CEventProvider m_innerChanged;
    Core::ILock* m_lock = nullptr;
    I* m_info = nullptr;
    // Lock-free: the audio thread announces values on them.
    CSnapshotEventProvider m_valueChanged;
    CSnapshotEventProvider m_captureStarted;
    CSnapshotEventProvider m_captureReleased;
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

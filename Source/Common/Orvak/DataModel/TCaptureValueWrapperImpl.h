/*
 * Property access runs through member pointers: a read calls the getter and converts the result to
 * float, a write converts the float and calls the setter. The object's events reach the wrapper
 * through three listeners, which pass them on as the wrapper's own. The object and event pointers
 * are shared by all of this, and Disconnect clears them, after which reads give the default and
 * writes no longer reach an object. Operations that call into the object watch the lifeline first,
 * since the wrapper may be gone when the call returns.
 */
#pragma once

// The member definitions of the value wrappers, for the files that make their instances.

#include "Orvak/Core/SaturatedInt.h"
#include "Orvak/DataModel/TCaptureValueWrapper.h"

#include <cstdint>
#include <type_traits>

namespace Orvak::DataModel
{
namespace WrappedValue
{
// Floats hold whole numbers exactly up to 16777216, so an int of 16777217 reads as 16777216. An
// enumerator of -1 becomes 4294967295 and then reads as 4294967296.
template <class V>
float ToFloat(V value)
{
    if constexpr (std::is_same_v<V, bool>)
        return value ? 1.0f : 0.0f;
    else if constexpr (std::is_enum_v<V>)
        return static_cast<float>(static_cast<std::uint32_t>(value)); // a code reads as an unsigned number
    else
        return static_cast<float>(value);
}

// For int, 2.9 gives 2 and -2.9 gives -2; for bool, 0.25 gives true and -0.0 gives false. An enum
// setter type does not compile, because a float does not convert to an enum implicitly.
template <class V>
V FromFloat(float value)
{
    if constexpr (std::is_same_v<V, bool>)
        return value < 0.0f || value > 0.0f; // NaN is neither: false
    else if constexpr (std::is_same_v<V, int>)
        return Core::TruncateToInt(value);
    else
        return value;
}
} // namespace WrappedValue

template <class Object, class ConstInfo, class Info, class V, class Provider>
TConstCaptureValueWrapper<Object, ConstInfo, Info, V, Provider>::TConstCaptureValueWrapper(
    Object* object, Getter getter, Core::IEventProvider* objectValueChanged, Core::IEventProvider* objectCapture,
    Core::IEventProvider* objectRelease)
    : m_object(object),
      m_getter(getter),
      m_objectCapture(objectCapture),
      m_objectRelease(objectRelease),
      m_objectValueChanged(objectValueChanged)
{
    // The listeners are members with initializers of their own, so they are complete before the
    // body registers them.
    if (m_objectCapture != nullptr)
        m_objectCapture->AddListener(m_captureListener);
    if (m_objectRelease != nullptr)
        m_objectRelease->AddListener(m_releaseListener);
    if (m_objectValueChanged != nullptr)
        m_objectValueChanged->AddListener(m_valueChangedListener);
}

template <class Object, class ConstInfo, class Info, class V, class Provider>
TConstCaptureValueWrapper<Object, ConstInfo, Info, V, Provider>::~TConstCaptureValueWrapper()
{
    // Unless Disconnect ran before, the object's events must still exist here, because the
    // listeners are removed from them.
    RemoveListeners();
}

// The pointers stay set, so a caller that lives on has to clear them, as Disconnect does.
template <class Object, class ConstInfo, class Info, class V, class Provider>
void TConstCaptureValueWrapper<Object, ConstInfo, Info, V, Provider>::RemoveListeners()
{
    if (m_objectCapture != nullptr)
        m_objectCapture->RemoveListener(m_captureListener);
    if (m_objectRelease != nullptr)
        m_objectRelease->RemoveListener(m_releaseListener);
    if (m_objectValueChanged != nullptr)
        m_objectValueChanged->RemoveListener(m_valueChangedListener);
}

template <class Object, class ConstInfo, class Info, class V, class Provider>
void TConstCaptureValueWrapper<Object, ConstInfo, Info, V, Provider>::Disconnect()
{
    // This must come before the pointers are cleared, or the events would keep listeners pointing
    // into this wrapper.
    RemoveListeners();
    m_object = nullptr;
    m_objectCapture = nullptr;
    m_objectRelease = nullptr;
    m_objectValueChanged = nullptr;
    m_captured = false;
}

template <class Object, class ConstInfo, class Info, class V, class Provider>
float TConstCaptureValueWrapper<Object, ConstInfo, Info, V, Provider>::GetValue() const
{
    if (m_object == nullptr)
        return m_info.GetDefault();
    using Owner = typename TWrappedGetterOwner<Object>::Type;
    // The implicit conversion to the owner class works through a virtual base too, and gives the
    // getter an object of the class it is a member of.
    const Owner* owner = m_object;
    return WrappedValue::ToFloat<V>((owner->*m_getter)());
}

template <class Object, class ConstInfo, class Info, class V, class Provider>
void TConstCaptureValueWrapper<Object, ConstInfo, Info, V, Provider>::SetCaptured(bool captured)
{
    if (m_captured == captured)
        return;
    // The state is stored before the event fires, so a listener that asks IsCaptured sees the new
    // state, and one that repeats the same request ends at the test above.
    m_captured = captured;
    (captured ? m_captureStarted : m_captureReleased).Notify();
}

template <class Object, class ConstInfo, class Info, class V, class Provider>
void TConstCaptureValueWrapper<Object, ConstInfo, Info, V, Provider>::OnObjectValueChanged()
{
    m_valueChanged.Notify();
}

// The object's own reports are passed on as they come, repeated or not.
template <class Object, class ConstInfo, class Info, class V, class Provider>
void TConstCaptureValueWrapper<Object, ConstInfo, Info, V, Provider>::OnObjectCaptureStarted()
{
    m_captured = true;
    m_captureStarted.Notify();
}

template <class Object, class ConstInfo, class Info, class V, class Provider>
void TConstCaptureValueWrapper<Object, ConstInfo, Info, V, Provider>::OnObjectCaptureReleased()
{
    m_captured = false;
    m_captureReleased.Notify();
}

// The capture and release operations may be null, as they are tested before use. The setter is
// called untested, so it must be valid while an object is connected.
template <class Object, class ConstInfo, class Info, class V, class V2, class Provider>
TCaptureValueWrapper<Object, ConstInfo, Info, V, V2, Provider>::TCaptureValueWrapper(
    Object* object, Getter getter, Setter setter, Operation capture, Operation release,
    Core::IEventProvider* objectValueChanged, Core::IEventProvider* objectCapture, Core::IEventProvider* objectRelease)
    : Base(object, getter, objectValueChanged, objectCapture, objectRelease),
      m_setter(setter),
      m_capture(capture),
      m_release(release)
{
}

template <class Object, class ConstInfo, class Info, class V, class V2, class Provider>
TCaptureValueWrapper<Object, ConstInfo, Info, V, V2, Provider>::~TCaptureValueWrapper() = default;

template <class Object, class ConstInfo, class Info, class V, class V2, class Provider>
void TCaptureValueWrapper<Object, ConstInfo, Info, V, V2, Provider>::SetValue(float value)
{
    // The watch is a local, so it can still be asked after the setter has destroyed the wrapper.
    const Core::CLifeline::CWatch wrapper(this->m_lifeline);
    if (Object* object = this->GetObject())
        (object->*m_setter)(WrappedValue::FromFloat<V2>(value));
    // The lifeline is tested first because the second test reads a member of the wrapper.
    if (wrapper.IsAlive() && !this->HasObjectValueChangedEvent())
        this->NotifyValueChanged();
}

template <class Object, class ConstInfo, class Info, class V, class V2, class Provider>
void TCaptureValueWrapper<Object, ConstInfo, Info, V, V2, Provider>::Capture()
{
    // A capture event without a capture operation does not count: nothing was asked of the object,
    // so the wrapper switches the state itself. The same happens after Disconnect, when object and
    // event are both null.
    Object* object = this->GetObject();
    const Core::CLifeline::CWatch wrapper(this->m_lifeline);
    if (m_capture != nullptr && object != nullptr)
        (object->*m_capture)();
    if (!wrapper.IsAlive())
        return;
    if (this->HasObjectCaptureEvent() && m_capture != nullptr)
        return; // the object reports the capture through its event
    this->SetCaptured(true);
}

template <class Object, class ConstInfo, class Info, class V, class V2, class Provider>
void TCaptureValueWrapper<Object, ConstInfo, Info, V, V2, Provider>::Release()
{
    Object* object = this->GetObject();
    const Core::CLifeline::CWatch wrapper(this->m_lifeline);
    if (m_release != nullptr && object != nullptr)
        (object->*m_release)();
    // From here on members are read again, which needs a living wrapper.
    if (!wrapper.IsAlive())
        return;
    // The object's release event stands in only where the object captures through an operation.
    if (this->HasObjectReleaseEvent() && m_capture != nullptr)
        return;
    // Without a capture before it, this changes nothing and fires nothing.
    this->SetCaptured(false);
}
} // namespace Orvak::DataModel

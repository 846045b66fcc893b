#pragma once

#include "Orvak/Containers/ICount.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/CLifeline.h"
#include "Orvak/Core/IEnable.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/DataModel/TICaptureObjectWrapper.h"

// Value wrappers: one property of an ordinary object (a flag, a number), reached through pointers to its
// getter and setter, seen as a float parameter with a description of its own, so that skins, links and
// parameter widgets read, set, capture and watch it like any parameter.
//
// Template arguments: Object, the wrapped class; ConstInfo and Info, the description interface and the owned
// description class (IConstParamInfo and CParamInfo); V, what the getter returns and V2, what the setter
// takes (bool, int or float); Provider names the kind of event the object fires and changes nothing: the
// wrapper's own events are plain CEventProviders, fired on the thread that fires the object's events or calls
// the wrapper.
//
// Conversions: bool reads as 1 or 0 and is set true for anything less or greater than 0 (NaN gives false); int reads as
// the nearest float and is set truncated toward zero, saturating beyond the int range, NaN giving 0; a float
// passes unchanged. Nothing is checked against the description's range.
//
// The member definitions are in TCaptureValueWrapperImpl.h, included only where instances are made.

namespace Orvak::DataModel
{
// The class whose member the getter of an Object is: a getter inherited from a virtual base cannot be named
// as a member of the derived class.
template <class Object>
struct TWrappedGetterOwner
{
    using Type = Object;
};

template <>
struct TWrappedGetterOwner<Core::IEnable>
{
    using Type = Core::IConstEnable;
};

// A collection's count is read through its read-only side.
template <>
struct TWrappedGetterOwner<Containers::ICount>
{
    using Type = Containers::IConstCount;
};

// The limits of a writable parameter description are read through its read-only side.
template <>
struct TWrappedGetterOwner<Objects::IParamInfo>
{
    using Type = Objects::IConstParamInfo;
};

template <class Object, class ConstInfo, class Info, class V, class Provider>
class TConstCaptureValueWrapper : public virtual TIConstCaptureObjectWrapper<float, ConstInfo>
{
public:
    using Getter = V (TWrappedGetterOwner<Object>::Type::*)() const;

    // Each event may be null; the wrapper listens to the ones given until Disconnect. Nothing is read from
    // the object and nothing fires here.
    TConstCaptureValueWrapper(Object* object, Getter getter, Core::IEventProvider* objectValueChanged,
                              Core::IEventProvider* objectCapture, Core::IEventProvider* objectRelease);
    TConstCaptureValueWrapper(const TConstCaptureValueWrapper&) = delete;
    TConstCaptureValueWrapper& operator=(const TConstCaptureValueWrapper&) = delete;
    // Leaves the events of a disconnected object alone; never deletes the object.
    ~TConstCaptureValueWrapper() override;

    // Removes the listeners and forgets the object and its events; the captured state ends without an event.
    // Afterwards GetValue gives the description's default. Again, it does nothing.
    void Disconnect() override;

    [[nodiscard]] const ConstInfo& GetInfo() const override { return m_info; }
    ConstInfo& GetInfo() override { return m_info; }
    // The description the creator fills in (it starts continuous, 0 to 0, default 0, unnamed).
    Info& GetOwnedInfo() { return m_info; }

    [[nodiscard]] float GetValue() const override;
    Core::IEventProvider& GetValueChangedEventProvider() override { return m_valueChanged; }
    Core::IEventProvider& GetCaptureEventProvider() override { return m_captureStarted; }
    Core::IEventProvider& GetReleaseEventProvider() override { return m_captureReleased; }
    [[nodiscard]] bool IsCaptured() const override { return m_captured; }

protected:
    Object* GetObject() const { return m_object; }
    [[nodiscard]] bool HasObjectValueChangedEvent() const { return m_objectValueChanged != nullptr; }
    [[nodiscard]] bool HasObjectCaptureEvent() const { return m_objectCapture != nullptr; }
    [[nodiscard]] bool HasObjectReleaseEvent() const { return m_objectRelease != nullptr; }
    // Switches the captured state and fires its event, only on a change.
    void SetCaptured(bool captured);
    void NotifyValueChanged() { m_valueChanged.Notify(); }

    // Watched across the object's operations, which may destroy the wrapper (a link's flag whose change
    // drops the collection item that holds both).
    Core::CLifeline m_lifeline;

private:
    using Listener = Core::TCommand<TConstCaptureValueWrapper>;

    void OnObjectValueChanged();
    void OnObjectCaptureStarted();
    void OnObjectCaptureReleased();
    void RemoveListeners();

    Info m_info;
    Object* m_object;
    Getter m_getter;
    Core::IEventProvider* m_objectCapture;
    Core::IEventProvider* m_objectRelease;
    Core::IEventProvider* m_objectValueChanged;
    Core::CEventProvider m_valueChanged;
    Core::CEventProvider m_captureStarted;
    Core::CEventProvider m_captureReleased;
    Listener m_valueChangedListener{this, &TConstCaptureValueWrapper::OnObjectValueChanged};
    Listener m_captureListener{this, &TConstCaptureValueWrapper::OnObjectCaptureStarted};
    Listener m_releaseListener{this, &TConstCaptureValueWrapper::OnObjectCaptureReleased};
    bool m_captured = false;
};

// The writable form. Without an object value-changed event every SetValue fires the value-changed event,
// changed or not, connected or not; with one, the object's event is the only one. Capture and Release call
// the object's operations when given; when the object also reports captures through its events, those alone
// switch the state. An operation of the object that destroyed the wrapper ends the call there.
template <class Object, class ConstInfo, class Info, class V, class V2, class Provider>
class TCaptureValueWrapper : public TConstCaptureValueWrapper<Object, ConstInfo, Info, V, Provider>,
                             public virtual TICaptureObjectWrapper<float, ConstInfo>
{
public:
    using Base = TConstCaptureValueWrapper<Object, ConstInfo, Info, V, Provider>;
    using typename Base::Getter;
    using Setter = void (Object::*)(V2);
    using Operation = void (Object::*)();

    TCaptureValueWrapper(Object* object, Getter getter, Setter setter, Operation capture, Operation release,
                         Core::IEventProvider* objectValueChanged, Core::IEventProvider* objectCapture,
                         Core::IEventProvider* objectRelease);
    ~TCaptureValueWrapper() override;

    void SetValue(float value) override;
    void Capture() override;
    void Release() override;

private:
    Setter m_setter;
    Operation m_capture;
    Operation m_release;
};
} // namespace Orvak::DataModel

#pragma once

#include "Orvak/Core/ICapture.h"
#include "Orvak/Core/TIValue.h"

// The interfaces of the model objects: a value with its change event, a capture state (whether a
// user is holding the object) and, for described objects, a description. Every base is virtual, so
// one object carries each interface once however many of these it implements.
//
// Every implementation fires the value-changed event synchronously, after the new value is stored,
// in the setter's thread; Capture fires capture-started only when the object was not captured, and
// Release capture-released only when it was.
//
// Instances: parameters (float, IConstParamInfo), strings (const char*, IConstStringInfo), curves
// (Math::IFunction const&, IConstCurveInfo) and surfaces (Math::IBinaryFunction const&,
// IConstSurfaceInfo); TICaptureValue<const char*> alone is the plain capturable text.

namespace Orvak::DataModel
{
template <class V>
class TIConstCaptureValue : public virtual Core::TIConstValue<V>, public virtual Core::IConstCapture
{
public:
    ~TIConstCaptureValue() override = default;
};

template <class V>
class TICaptureValue : public virtual Core::TIValue<V>,
                       public virtual TIConstCaptureValue<V>,
                       public virtual Core::ICapture
{
public:
    ~TICaptureValue() override = default;
};

// A read-only model object. Its capture state is driven by the classes built on it.
template <class V, class Info>
class TIConstCaptureObject : public virtual TIConstCaptureValue<V>
{
public:
    ~TIConstCaptureObject() override = default;
    [[nodiscard]] virtual const Info& GetInfo() const = 0;
    // For listening to the description's changes.
    virtual Info& GetInfo() = 0;
};

template <class V, class Info>
class TICaptureObject : public virtual TIConstCaptureObject<V, Info>, public virtual TICaptureValue<V>
{
public:
    ~TICaptureObject() override = default;
};
} // namespace Orvak::DataModel

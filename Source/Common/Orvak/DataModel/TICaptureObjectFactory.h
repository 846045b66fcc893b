#pragma once

#include "Orvak/Core/ICapture.h"
#include "Orvak/Core/TIValueFactory.h"

// Model objects in factory form, for values that one thread replaces while another reads them
// (curves, surfaces and texts of the plug-in's outputs): CreateValue hands out a new copy that the
// caller owns, never a reference to the held value. The read-only forms, then the writable ones; every
// base is virtual.

namespace Orvak::DataModel
{
template <class T>
class TIConstCaptureValueFactory : public virtual Core::TIConstValueFactory<T>, public virtual Core::IConstCapture
{
public:
    ~TIConstCaptureValueFactory() override = default;
};

template <class T, class I>
class TIConstCaptureObjectFactory : public virtual TIConstCaptureValueFactory<T>
{
public:
    ~TIConstCaptureObjectFactory() override = default;
    [[nodiscard]] virtual const I& GetInfo() const = 0;
    // For listening to the description's changes.
    virtual I& GetInfo() = 0;
};

// SetValue keeps a copy of what it is given; the caller keeps its value.
template <class T>
class TICaptureValueFactory : public virtual Core::TIValueFactory<T>,
                              public virtual TIConstCaptureValueFactory<T>,
                              public virtual Core::ICapture
{
public:
    ~TICaptureValueFactory() override = default;
};

template <class T, class I>
class TICaptureObjectFactory : public virtual TIConstCaptureObjectFactory<T, I>, public virtual TICaptureValueFactory<T>
{
public:
    ~TICaptureObjectFactory() override = default;
};
} // namespace Orvak::DataModel

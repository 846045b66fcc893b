#pragma once

#include "Orvak/Runtime/IRTTypeInfo.h"
#include "Orvak/Runtime/TTypeGUID.h"

namespace Orvak::Runtime
{
// The run-time description of T: T declares its plain name as
//     static constexpr const char* kClassName = "...";
// next to its kTypeGUID.
template <class T>
class TTypeInfo : public IRTTypeInfo
{
public:
    const char* GetClassName() const override { return T::kClassName; }
    const char* GetGUID() const override { return TTypeGUID<T>::Get(); }
};
} // namespace Orvak::Runtime

#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/System/CCriticalSection.h"

namespace Orvak::DataModel::Objects
{
// A multi-thread proxy's copy of a text, with the lock under which the two threads meet over it.
struct CStringValueHolder
{
    Core::CCharString text;
    mutable System::CCriticalSection lock;
};
} // namespace Orvak::DataModel::Objects

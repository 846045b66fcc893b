#pragma once

#include "Orvak/Core/IDestroy.h"

namespace Orvak::CoreUtilities
{
// Makes any object deletable through IDestroy, so that it can join an owner's list of objects to
// destroy. The adapter owns the object and deletes it, through the object's own virtual
// destructor, when the adapter is deleted; a null object is skipped.
template <class T>
class TDestroyAdapter : public virtual Core::IDestroy
{
public:
    explicit TDestroyAdapter(T* object) : m_object(object) {}
    TDestroyAdapter(const TDestroyAdapter&) = delete;
    TDestroyAdapter& operator=(const TDestroyAdapter&) = delete;
    ~TDestroyAdapter() override { delete m_object; }

private:
    T* m_object;
};
} // namespace Orvak::CoreUtilities

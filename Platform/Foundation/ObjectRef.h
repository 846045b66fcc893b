#pragma once

#include "Platform/Runtime/Runtime.h"

#include <utility>

namespace Platform::Foundation
{
// Owns one reference to a run-time object and gives it back when it goes.
class CObjectRef
{
public:
    CObjectRef() = default;
    ~CObjectRef() { Runtime::Release(m_object); }

    // Takes over a reference the caller already owns (a +1 result).
    [[nodiscard]] static CObjectRef Adopt(Runtime::Object* object) { return CObjectRef(object); }
    // Adds a reference of its own.
    [[nodiscard]] static CObjectRef Retaining(Runtime::Object* object) { return CObjectRef(Runtime::Retain(object)); }

    CObjectRef(CObjectRef&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    CObjectRef& operator=(CObjectRef&& other) noexcept
    {
        if (this != &other)
            Reset(std::exchange(other.m_object, nullptr));
        return *this;
    }
    CObjectRef(const CObjectRef&) = delete;
    CObjectRef& operator=(const CObjectRef&) = delete;

    [[nodiscard]] Runtime::Object* Get() const { return m_object; }
    [[nodiscard]] explicit operator bool() const { return m_object != nullptr; }

    // Gives up ownership without releasing; the caller owns the reference.
    [[nodiscard]] Runtime::Object* Detach() { return std::exchange(m_object, nullptr); }

    // Releases the held object and takes over `object` (already owned by the caller).
    void Reset(Runtime::Object* object = nullptr)
    {
        Runtime::Object* previous = std::exchange(m_object, object);
        Runtime::Release(previous);
    }

private:
    explicit CObjectRef(Runtime::Object* object) : m_object(object) {}

    Runtime::Object* m_object = nullptr;
};
} // namespace Platform::Foundation

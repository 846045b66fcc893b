#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace OrvakTest
{
// Room for one listening object that a test destroys while the objects it listened to live on.
// Bury destroys the object and fills its bytes with tripwire listeners: a listener the object left
// registered anywhere then runs a tripwire instead of freed memory, and Hits counts those calls, so
// that "nothing reaches a destroyed object" is a plain assertion rather than a sanitizer's finding.
// One object per grave; the grave must outlive every notification the test sends after Bury.
class CListenerGrave
{
public:
    CListenerGrave() = default;
    ~CListenerGrave();
    CListenerGrave(const CListenerGrave&) = delete;
    CListenerGrave& operator=(const CListenerGrave&) = delete;

    template <class T, class... Args>
    T& Emplace(Args&&... args)
    {
        T* object = new (Allocate(sizeof(T))) T(std::forward<Args>(args)...);
        m_destroy = [](void* storage) { static_cast<T*>(storage)->~T(); };
        return *object;
    }

    // Destroys the object, then lays the tripwires.
    void Bury();
    // Calls that reached the object's bytes since it was buried.
    [[nodiscard]] int Hits() const;

private:
    void* Allocate(std::size_t size);

    void* m_storage = nullptr;
    std::size_t m_size = 0;
    void (*m_destroy)(void*) = nullptr;
    int m_hitsBefore = 0;
};
} // namespace OrvakTest

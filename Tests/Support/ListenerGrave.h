#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace OrvakTest
{
// Room for listening objects that a test destroys while the objects they listened to live on. Bury
// destroys them, newest first, and fills their bytes with tripwire listeners: a listener one of
// them left registered anywhere then runs a tripwire instead of freed memory, and Hits counts those
// calls, so that "nothing reaches a destroyed object" is a plain assertion rather than a
// sanitizer's finding. Objects are emplaced before Bury; the grave must outlive every notification
// the test sends after it.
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
        SPlot& plot = Allocate(sizeof(T));
        T* object = new (plot.storage) T(std::forward<Args>(args)...);
        plot.destroy = [](void* storage) { static_cast<T*>(storage)->~T(); };
        return *object;
    }

    // Destroys the objects, then lays the tripwires.
    void Bury();
    // Calls that reached the objects' bytes since they were buried.
    [[nodiscard]] int Hits() const;

private:
    struct SPlot
    {
        void* storage;
        std::size_t size;
        void (*destroy)(void*);
    };

    SPlot& Allocate(std::size_t size);
    void DestroyAll();

    std::vector<SPlot> m_plots;
    bool m_buried = false;
    int m_hitsBefore = 0;
};
} // namespace OrvakTest

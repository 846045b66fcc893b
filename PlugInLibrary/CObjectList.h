#pragma once

#include <stdint.h>

#include <iterator>
#include <list>
#include <map>

// A list of objects in the order they were added, each at most once: adding a present object does
// nothing and removal finds its node at once. Positions count from 1.
template <typename T>
class TObjectList
{
public:
    void Add(T* object)
    {
        if (object == nullptr || m_index.count(object) != 0)
            return;
        m_index[object] = m_objects.insert(m_objects.end(), object);
    }
    void Remove(T* object)
    {
        auto found = m_index.find(object);
        if (found == m_index.end())
            return;
        m_objects.erase(found->second);
        m_index.erase(found);
    }
    [[nodiscard]] bool Contains(T* object) const { return m_index.count(object) != 0; }
    [[nodiscard]] int32_t GetCount() const { return static_cast<int32_t>(m_objects.size()); }
    // Null outside 1 .. count.
    [[nodiscard]] T* GetAt(int32_t position) const
    {
        if (position < 1 || position > GetCount())
            return nullptr;
        return *std::next(m_objects.begin(), position - 1);
    }
    [[nodiscard]] typename std::list<T*>::const_iterator begin() const { return m_objects.begin(); }
    [[nodiscard]] typename std::list<T*>::const_iterator end() const { return m_objects.end(); }

private:
    std::list<T*> m_objects;
    std::map<T*, typename std::list<T*>::iterator> m_index;
};

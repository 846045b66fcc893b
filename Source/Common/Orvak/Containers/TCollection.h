#pragma once

#include "Orvak/Containers/IVector.h"

namespace Orvak::Containers
{
// A fixed table of owned items of class T, handed out as V (an IVector of I). Built once with its
// count and never resized; each item is a heap object of its own, so references handed out stay
// valid for the collection's life.
template <class T, class I, class V = IVector<I>>
class TCollection : public virtual V
{
public:
    // Each item is a new copy of source[i], or a new default T when there is no source. A count of 0
    // or less holds nothing.
    explicit TCollection(int count, const T* source = nullptr)
    {
        if (count <= 0)
            return;
        m_items = new T*[count]();
        try
        {
            for (; m_count < count; ++m_count)
                m_items[m_count] = source != nullptr ? new T(source[m_count]) : new T();
        }
        catch (...)
        {
            Free();
            throw;
        }
    }

    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    ~TCollection() override { Free(); }

    [[nodiscard]] int GetCount() const override { return m_count; }
    [[nodiscard]] const I& GetItem(int index) const override { return *m_items[index]; }
    [[nodiscard]] I& GetItem(int index) override { return *m_items[index]; }

private:
    void Free()
    {
        for (int i = 0; i < m_count; ++i)
        {
            delete m_items[i];
            m_items[i] = nullptr;
        }
        delete[] m_items;
        m_items = nullptr;
        m_count = 0;
    }

    T** m_items = nullptr;
    int m_count = 0;
};
} // namespace Orvak::Containers

#pragma once

#include "Orvak/Containers/IVector.h"
#include "Orvak/Core/TDynamicVector.h"

namespace Orvak::Containers
{
// A resizable table of T held by value in S (a TDynamicVector or TNCDynamicVector of T with step
// growth), handed out as V (an IVector of I). The owner resizes the element vector and assigns the
// new elements through GetElements. References handed out stay valid until the vector reallocates.
template <class T, class I, class V = IVector<I>,
          class S = Core::TDynamicVector<T, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>>
class TDynamicCollection : public virtual V
{
public:
    TDynamicCollection() = default;

    // `count` default elements.
    explicit TDynamicCollection(int count) { m_elements.Resize(count, false); }

    // Element-wise copies, so that collections over a vector that cannot be copied still can.
    TDynamicCollection(const TDynamicCollection& source) : IConstCount(), IConstVector<I>(), V() { CopyFrom(source); }

    // Default elements, each then assigned from the source's item (T assigns from a const I&).
    explicit TDynamicCollection(const IConstVector<I>& source) : IConstCount(), IConstVector<I>(), V() { AssignFrom(source); }

    TDynamicCollection& operator=(const TDynamicCollection& source)
    {
        if (this != &source)
            CopyFrom(source);
        return *this;
    }

    // Takes the source's count, then assigns each element from the source's item.
    TDynamicCollection& operator=(const IConstVector<I>& source)
    {
        if (static_cast<const IConstVector<I>*>(this) != &source)
            AssignFrom(source);
        return *this;
    }

    ~TDynamicCollection() override = default;

    [[nodiscard]] int GetCount() const override { return m_elements.GetCount(); }
    [[nodiscard]] const I& GetItem(int index) const override { return m_elements[index]; }
    [[nodiscard]] I& GetItem(int index) override { return m_elements[index]; }

    [[nodiscard]] S& GetElements() { return m_elements; }
    [[nodiscard]] const S& GetElements() const { return m_elements; }

private:
    void CopyFrom(const TDynamicCollection& source)
    {
        const int count = source.m_elements.GetCount();
        m_elements.Resize(count, false);
        for (int i = 0; i < count; ++i)
            m_elements[i] = source.m_elements[i];
    }

    void AssignFrom(const IConstVector<I>& source)
    {
        const int count = source.GetCount();
        m_elements.Resize(count, false);
        for (int i = 0; i < count; ++i)
            m_elements[i] = source.GetItem(i);
    }

    S m_elements;
};
} // namespace Orvak::Containers

#pragma once

#include "Orvak/Containers/IVector.h"

namespace Orvak::Containers
{
// Two vectors V seen as one without copying: the first vector's items, then the second's. Neither
// is owned; both must outlive the mux.
template <class I, class V = IConstVector<I>>
class TConstVectorMux : public virtual IConstVector<I>
{
public:
    TConstVectorMux(const V& first, const V& second) : m_first(&first), m_second(&second) {}
    ~TConstVectorMux() override = default;

    [[nodiscard]] int GetCount() const override { return m_first->GetCount() + m_second->GetCount(); }

    [[nodiscard]] const I& GetItem(int index) const override
    {
        const int firstCount = m_first->GetCount();
        return index < firstCount ? m_first->GetItem(index) : m_second->GetItem(index - firstCount);
    }

    // Puts the second vector first.
    virtual void Swap()
    {
        const V* first = m_first;
        m_first = m_second;
        m_second = first;
    }

private:
    const V* m_first;
    const V* m_second;
};

template <class I, class V = IVector<I>>
class TVectorMux : public TConstVectorMux<I, V>, public virtual IVector<I>
{
    using Base = TConstVectorMux<I, V>;

public:
    TVectorMux(V& first, V& second) : Base(first, second), m_first(&first), m_second(&second) {}
    ~TVectorMux() override = default;

    using Base::GetItem;

    [[nodiscard]] I& GetItem(int index) override
    {
        const int firstCount = m_first->GetCount();
        return index < firstCount ? m_first->GetItem(index) : m_second->GetItem(index - firstCount);
    }

    // Swaps the read-only and the writable pair together, so both views keep the same order.
    void Swap() override
    {
        Base::Swap();
        V* first = m_first;
        m_first = m_second;
        m_second = first;
    }

private:
    V* m_first;
    V* m_second;
};
} // namespace Orvak::Containers

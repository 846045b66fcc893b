#pragma once

#include "Orvak/Containers/IVector.h"
#include "Orvak/Containers/TIdentityConverter.h"

namespace Orvak::Containers
{
// A window on another vector V (an IVector of T) that hands out its items as I through converter C,
// without copying. The window starts at `firstIndex`; a count of -1 follows the source, covering
// everything from the first index to the source's end as the source grows or shrinks. The source
// is not owned and must outlive the adapter.
template <class T, class I, class V = IVector<T>, class C = TIdentityConverter<I>>
class TConstVectorAdapter : public virtual IConstVector<I>
{
public:
    explicit TConstVectorAdapter(const V& source, int firstIndex = 0, int count = -1)
        : m_source(&source), m_firstIndex(firstIndex), m_count(count)
    {
    }

    ~TConstVectorAdapter() override = default;

    [[nodiscard]] int GetCount() const override
    {
        if (m_count != -1)
            return m_count;
        const int remaining = m_source->GetCount() - m_firstIndex;
        return remaining > 0 ? remaining : 0;
    }

    [[nodiscard]] const I& GetItem(int index) const override
    {
        return C::Convert(m_source->GetItem(m_firstIndex + index));
    }

protected:
    const V* m_source;
    int m_firstIndex;
    int m_count;
};

// The writable window: items are reached through the source's writable GetItem.
template <class T, class I, class V = IVector<T>, class C = TIdentityConverter<I>>
class TVectorAdapter : public TConstVectorAdapter<T, I, V, C>, public virtual IVector<I>
{
    using Base = TConstVectorAdapter<T, I, V, C>;

public:
    explicit TVectorAdapter(V& source, int firstIndex = 0, int count = -1)
        : Base(source, firstIndex, count), m_writableSource(&source)
    {
    }

    ~TVectorAdapter() override = default;

    using Base::GetItem;

    [[nodiscard]] I& GetItem(int index) override
    {
        return C::Convert(m_writableSource->GetItem(this->m_firstIndex + index));
    }

private:
    V* m_writableSource;
};
} // namespace Orvak::Containers

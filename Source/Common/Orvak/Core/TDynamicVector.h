#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace Orvak::Core
{
// Growth of the string's character array: amortised constant-time appends, and no reallocation when
// texts of similar length replace each other.
class CExpGrowthStrategy
{
public:
    // The capacity that an array of `capacity` slots should have for `newCount` items.
    [[nodiscard]] int GetTargetCapacity(int newCount, int capacity) const
    {
        if (newCount > capacity)
        {
            const int64_t grown = static_cast<int64_t>(capacity) * 3 / 2;
            return RoundUp(newCount > grown ? newCount : grown);
        }
        if (newCount < (2 * static_cast<int64_t>(capacity)) / 3)
            return RoundUp(newCount);
        return capacity;
    }

private:
    static int RoundUp(int64_t count)
    {
        const int64_t rounded = (count + 3) / 4 * 4;
        // Never below the request: the count must always fit in the array.
        return rounded > INT32_MAX ? INT32_MAX : static_cast<int>(rounded);
    }
};

// Growth by a fixed step, never rounded: the lists that use it are short and usually sized once.
class CStepGrowthStrategy
{
public:
    explicit CStepGrowthStrategy(int step = 1) : m_step(step) {}

    [[nodiscard]] int GetStep() const { return m_step; }

    [[nodiscard]] int GetTargetCapacity(int newCount, int capacity) const
    {
        if (newCount > capacity)
        {
            const int64_t stepped = static_cast<int64_t>(capacity) + m_step;
            return stepped > newCount ? static_cast<int>(stepped < INT32_MAX ? stepped : INT32_MAX) : newCount;
        }
        if (newCount < static_cast<int64_t>(capacity) - m_step)
            return newCount;
        return capacity;
    }

private:
    int m_step;
};

// Copies the kept items of a reallocated array as raw bytes; for plain byte-copyable items.
template <class T>
struct TMemoryCopier
{
    static void Copy(T* to, const T* from, int count)
    {
        static_assert(std::is_trivially_copyable_v<T>, "TMemoryCopier needs byte-copyable items");
        if (count > 0)
            std::memcpy(to, from, static_cast<size_t>(count) * sizeof(T));
    }
};

// Copies the kept items of a reallocated array one by one with their own assignment.
template <class T>
struct TEqualOperatorCopier
{
    static void Copy(T* to, const T* from, int count)
    {
        for (int i = 0; i < count; ++i)
            to[i] = from[i];
    }
};

// A growable array whose reallocation does not keep the items: every slot of a new array is
// value-initialised. Resizing within the capacity leaves the slots as they are, so items beyond the
// count show again when the count grows back. The owner reads and writes the items by index.
// Items that are moved out with the array are not copied, so vectors of this flavour are not
// copyable; they can be moved.
template <class T, class TGrowth>
class TNCDynamicVector
{
public:
    explicit TNCDynamicVector(const TGrowth& strategy = TGrowth()) : m_strategy(strategy) {}

    virtual ~TNCDynamicVector() { delete[] m_items; }

    TNCDynamicVector(const TNCDynamicVector&) = delete;
    TNCDynamicVector& operator=(const TNCDynamicVector&) = delete;

    TNCDynamicVector(TNCDynamicVector&& other) noexcept
        : m_items(std::exchange(other.m_items, nullptr)),
          m_count(std::exchange(other.m_count, 0)),
          m_capacity(std::exchange(other.m_capacity, 0)),
          m_strategy(other.m_strategy)
    {
    }

    TNCDynamicVector& operator=(TNCDynamicVector&& other) noexcept
    {
        if (this != &other)
        {
            delete[] m_items;
            m_items = std::exchange(other.m_items, nullptr);
            m_count = std::exchange(other.m_count, 0);
            m_capacity = std::exchange(other.m_capacity, 0);
            m_strategy = other.m_strategy;
        }
        return *this;
    }

    // Sets the count (a negative one counts as 0) and reallocates when the strategy asks for a larger
    // array, or for a smaller one and shrinking is allowed.
    virtual void Resize(int newCount, bool allowShrink)
    {
        const int count = newCount < 0 ? 0 : newCount;
        const int target = m_strategy.GetTargetCapacity(count, m_capacity);
        if (MustReallocate(target, allowShrink))
            Install(Allocate(target), target);
        m_count = count;
    }

    [[nodiscard]] T* GetItems() { return m_items; }
    [[nodiscard]] const T* GetItems() const { return m_items; }
    [[nodiscard]] int GetCount() const { return m_count; }
    [[nodiscard]] int GetCapacity() const { return m_capacity; }

    // No range test: the owner keeps its indexes below the capacity.
    T& operator[](int index) { return m_items[index]; }
    const T& operator[](int index) const { return m_items[index]; }

    // Takes ownership of an array allocated with array-new, freeing the current one.
    void Attach(T* items, int count, int capacity)
    {
        if (items != m_items)
            delete[] m_items;
        m_items = items;
        m_count = items ? count : 0;
        m_capacity = items ? capacity : 0;
    }

    // Hands the array (null when there is none) to the caller, who frees it with array-delete.
    [[nodiscard]] T* Detach()
    {
        m_count = 0;
        m_capacity = 0;
        return std::exchange(m_items, nullptr);
    }

protected:
    [[nodiscard]] bool MustReallocate(int target, bool allowShrink) const
    {
        return target > m_capacity || (target < m_capacity && allowShrink);
    }

    static T* Allocate(int capacity) { return capacity > 0 ? new T[capacity]() : nullptr; }

    void Install(T* items, int capacity)
    {
        delete[] m_items;
        m_items = items;
        m_capacity = capacity;
    }

    T* m_items = nullptr;
    int m_count = 0;
    int m_capacity = 0;
    TGrowth m_strategy;
};

// The growable array that keeps its items across a reallocation: the first min(old count, new
// capacity) items are copied into the new array with the copier. Copies of the vector are deep.
template <class T, class TGrowth, template <class> class TCopier>
class TDynamicVector : public TNCDynamicVector<T, TGrowth>
{
    using Base = TNCDynamicVector<T, TGrowth>;

public:
    explicit TDynamicVector(const TGrowth& strategy = TGrowth()) : Base(strategy) {}

    // The copy has the source's capacity, so that it grows and shrinks as the source would.
    TDynamicVector(const TDynamicVector& other) : Base(other.m_strategy)
    {
        T* items = Base::Allocate(other.m_capacity);
        CopyOrFree(items, other.m_items, other.m_count);
        this->m_items = items;
        this->m_count = other.m_count;
        this->m_capacity = other.m_capacity;
    }

    TDynamicVector& operator=(const TDynamicVector& other)
    {
        if (this != &other)
        {
            TDynamicVector copy(other);
            *this = std::move(copy);
        }
        return *this;
    }

    TDynamicVector(TDynamicVector&&) noexcept = default;
    TDynamicVector& operator=(TDynamicVector&&) noexcept = default;

    void Resize(int newCount, bool allowShrink) override
    {
        const int count = newCount < 0 ? 0 : newCount;
        const int target = this->m_strategy.GetTargetCapacity(count, this->m_capacity);
        if (this->MustReallocate(target, allowShrink))
        {
            T* items = Base::Allocate(target);
            CopyOrFree(items, this->m_items, this->m_count < target ? this->m_count : target);
            this->Install(items, target);
        }
        this->m_count = count;
    }

private:
    // A throwing item assignment leaves the vector as it was.
    static void CopyOrFree(T* to, const T* from, int count)
    {
        try
        {
            TCopier<T>::Copy(to, from, count);
        }
        catch (...)
        {
            delete[] to;
            throw;
        }
    }
};
} // namespace Orvak::Core

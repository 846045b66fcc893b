/*
 * Implements the array classes over a vector of object pointers kept in one private variable of
 * each array object. Each pointer in the vector stands for one reference, taken on insertion and
 * given back on removal or in dealloc. The run-time methods report misuse, while the C++ functions
 * behind them answer quietly with 0, null or false. Both reach the vector through ArrayState,
 * except dealloc, which reads the variable directly. No lock guards the vectors; only the search
 * counter is atomic.
 */
#include "Platform/Foundation/Array.h"

#include "Platform/Foundation/ClassSupport.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace Platform::Foundation
{
namespace
{
using Runtime::Object;
using Runtime::Selector;

constexpr const char* kArrayIvar = "_nsArray";

struct SArray
{
    std::vector<Object*> items;
};

std::atomic<std::uint64_t> g_itemsSearched{0};

std::vector<Object*>::iterator Find(SArray& state, Object* item)
{
    const auto found = std::find(state.items.begin(), state.items.end(), item);
    // A hit counts the items up to and including it, so index 2 adds 3; a miss adds the whole
    // size.
    const std::size_t looked =
        found == state.items.end() ? state.items.size() : static_cast<std::size_t>(found - state.items.begin()) + 1;
    g_itemsSearched.fetch_add(looked, std::memory_order_relaxed);
    return found;
}

SArray* ArrayState(Object* array)
{
    // The class is checked before StateOf, which would otherwise try to make state for an object
    // that is not an array. Subclasses pass the check.
    return Runtime::IsKindOfClass(array, ArrayClass()) ? StateOf<SArray>(array, kArrayIvar) : nullptr;
}

unsigned ArrayCountMethod(Object* self, Selector)
{
    return static_cast<unsigned>(ArrayCount(self));
}

Object* ArrayObjectAtIndex(Object* self, Selector selector, unsigned index)
{
    // Checked here only to report the misuse; ArrayObjectAt would answer null without a word.
    if (index >= ArrayCount(self))
    {
        ReportMisuseOf(self, selector, "the index is past the end");
        return nullptr;
    }
    return ArrayObjectAt(self, index);
}

Object* ArrayInitWithCapacity(Object* self, Selector, unsigned capacity)
{
    // The capacity is only a hint. It is capped so that a huge request does not allocate up front:
    // 10000 reserves 4096, and the vector grows later as needed.
    if (SArray* state = ArrayState(self))
        state->items.reserve(std::min(capacity, 4096u));
    return self;
}

void ArrayAddObject(Object* self, Selector selector, Object* item)
{
    if (item == nullptr)
        ReportMisuseOf(self, selector, "the object is nil");
    else
        ArrayAdd(self, item);
}

void ArrayDealloc(Object* self, Selector)
{
    // Read directly, since ArrayState would make a vector for an array that never had one, just to
    // delete it.
    if (auto* state = static_cast<SArray*>(Runtime::GetIvar(self, kArrayIvar)))
    {
        // Emptied first: a release may reach back into this array.
        std::vector<Object*> items;
        items.swap(state->items);
        for (Object* item : items)
            Runtime::Release(item);
    }
    DeleteState<SArray>(self, kArrayIvar);
    DeallocFromSuperclass(self, ArrayClass());
}

void BuildArray(Runtime::Class* cls)
{
    Runtime::AddIvar(cls, kArrayIvar, "^v");
    Runtime::AddMethod(cls, Selector::Register("count"), &ArrayCountMethod, "I@:");
    Runtime::AddMethod(cls, Selector::Register("objectAtIndex:"), &ArrayObjectAtIndex, "@@:I");
    Runtime::AddMethod(cls, Selector::Register("dealloc"), &ArrayDealloc, "v@:");
}

// Adds neither variable nor dealloc: both are inherited from the superclass, whose dealloc frees
// the state.
void BuildMutableArray(Runtime::Class* cls)
{
    Runtime::AddMethod(cls, Selector::Register("initWithCapacity:"), &ArrayInitWithCapacity, "@@:I");
    Runtime::AddMethod(cls, Selector::Register("addObject:"), &ArrayAddObject, "v@:@");
}
} // namespace

Runtime::Class* ArrayClass()
{
    // The static is initialized once, even when several threads call first, so the name is claimed
    // a single time.
    static Runtime::Class* const cls = BuildStandInClass("NSArray", Runtime::RootClass(), &BuildArray);
    return cls;
}

Runtime::Class* MutableArrayClass()
{
    static Runtime::Class* const cls = BuildStandInClass("NSMutableArray", ArrayClass(), &BuildMutableArray);
    return cls;
}

Object* MakeMutableArray(std::size_t capacity)
{
    Object* array = Runtime::CreateInstance(MutableArrayClass());
    if (SArray* state = ArrayState(array))
        state->items.reserve(std::min<std::size_t>(capacity, 4096));
    return array;
}

std::size_t ArrayCount(Object* array)
{
    const SArray* state = ArrayState(array);
    return state != nullptr ? state->items.size() : 0;
}

Object* ArrayObjectAt(Object* array, std::size_t index)
{
    const SArray* state = ArrayState(array);
    // The pointer is borrowed: the array keeps its reference, and a caller that outlives the
    // item's stay must retain it.
    return state != nullptr && index < state->items.size() ? state->items[index] : nullptr;
}

bool ArrayAdd(Object* array, Object* item)
{
    SArray* state = ArrayState(array);
    if (state == nullptr || item == nullptr)
        return false;
    state->items.push_back(Runtime::Retain(item));
    return true;
}

bool ArrayInsert(Object* array, Object* item, std::size_t index)
{
    SArray* state = ArrayState(array);
    if (state == nullptr || item == nullptr)
        return false;
    // With 3 items, index 7 becomes 3, which appends.
    index = std::min(index, state->items.size());
    state->items.insert(state->items.begin() + static_cast<std::ptrdiff_t>(index), Runtime::Retain(item));
    return true;
}

std::size_t ArrayIndexOf(Object* array, Object* item)
{
    SArray* state = ArrayState(array);
    if (state == nullptr)
        return 0;
    // When the item is absent Find returns the end, so the difference is the size, which equals
    // ArrayCount.
    return static_cast<std::size_t>(Find(*state, item) - state->items.begin());
}

bool ArrayRemove(Object* array, Object* item)
{
    SArray* state = ArrayState(array);
    if (state == nullptr || item == nullptr)
        return false;
    const auto found = Find(*state, item);
    if (found == state->items.end())
        return false;
    // Erased before the release, which may run a dealloc that reaches back into this array.
    state->items.erase(found);
    Runtime::Release(item);
    return true;
}

bool ArrayRemoveAt(Object* array, std::size_t index)
{
    SArray* state = ArrayState(array);
    if (state == nullptr || index >= state->items.size())
        return false;
    // Copied out first, because erasing shifts the later items into this slot.
    Object* item = state->items[index];
    state->items.erase(state->items.begin() + static_cast<std::ptrdiff_t>(index));
    Runtime::Release(item);
    return true;
}

std::uint64_t ArrayItemsSearched()
{
    return g_itemsSearched.load(std::memory_order_relaxed);
}
} // namespace Platform::Foundation

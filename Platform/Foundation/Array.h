#pragma once

#include "Platform/Runtime/Runtime.h"

#include <cstddef>
#include <cstdint>

// Ordered collections of objects, of classes "NSArray" and "NSMutableArray" (a subclass). An array
// retains what it holds and releases it when it goes.
//
// Methods: "count" ("I@:"), "objectAtIndex:" ("@@:I"; out of range is misuse and answers nil);
// mutable arrays add "initWithCapacity:" ("@@:I") and "addObject:" ("v@:@"; nil is misuse and is
// not added).
namespace Platform::Foundation
{
[[nodiscard]] Runtime::Class* ArrayClass();
[[nodiscard]] Runtime::Class* MutableArrayClass();

// A new, empty mutable array (+1).
[[nodiscard]] Runtime::Object* MakeMutableArray(std::size_t capacity = 0);

// The number of objects; 0 for nil and for objects that are not arrays.
[[nodiscard]] std::size_t ArrayCount(Runtime::Object* array);

// The object at the index; null when out of range or not an array.
[[nodiscard]] Runtime::Object* ArrayObjectAt(Runtime::Object* array, std::size_t index);

// Appends and retains; false (nothing added) for nil, for an object that is not an array, or for
// a nil item. Also serves the stand-in's own immutable arrays while it fills them.
bool ArrayAdd(Runtime::Object* array, Runtime::Object* item);

// Inserts and retains at the index (clamped to the end); false as for ArrayAdd.
bool ArrayInsert(Runtime::Object* array, Runtime::Object* item, std::size_t index);

// The index of the first occurrence; ArrayCount when absent.
[[nodiscard]] std::size_t ArrayIndexOf(Runtime::Object* array, Runtime::Object* item);

// Removes the first occurrence and releases it; false when absent.
bool ArrayRemove(Runtime::Object* array, Runtime::Object* item);

// Removes the object at the index and releases it; false when out of range or not an array.
bool ArrayRemoveAt(Runtime::Object* array, std::size_t index);

// How many items ArrayIndexOf and ArrayRemove have compared since the process started: what tests
// read to see that a caller finds its items without walking the whole array each time.
[[nodiscard]] std::uint64_t ArrayItemsSearched();
} // namespace Platform::Foundation

/*
 * Hands out aligned space for one parse and, afterwards, its attribute lists one by one.
 */
#include "PlugInLibrary/ViewDescription.h"

#include "PlugInLibrary/CDAEError.h"

void* SViewDescription::Allocate(size_t size)
{
    constexpr size_t kAlignment = alignof(SViewToken);
    const size_t start = (arenaUsed + kAlignment - 1) & ~(kAlignment - 1);
    // Compares size with the space left, because start + size could wrap around for a huge size.
    RequirePresent(start <= kArenaSize && size <= kArenaSize - start);
    arenaUsed = start + size;
    return arena + start;
}

const SViewToken* SViewDescription::TakeAttributeList()
{
    RequireNonNull(remainingLists);
    const SViewToken* list = remainingLists;
    remainingLists = list->next;
    RequireCondition(list->kind == kViewTokenList);
    return list->value.list;
}

/*
 * Gives the load-time table a view of a constant array of three rows, of which only the data
 * buffer's has a routine to run.
 */
#include "Orvak/Runtime/FoundationLoadTimeRows.h"

#include "Orvak/Serialization/RegisterSerializationClasses.h"

namespace Orvak::Runtime
{
namespace
{
constexpr SLoadTimeRow kRows[] = {
    LoadTimeRoutines(ELoadTimeRow::DataBuffer, &Serialization::RegisterSerializationClasses),
    LoadTimeConstants(ELoadTimeRow::MemberNames),
    LoadTimeConstants(ELoadTimeRow::DynamicObject),
};
} // namespace

SLoadTimeRows GetFoundationLoadTimeRows()
{
    return MakeLoadTimeRows(kRows);
}
} // namespace Orvak::Runtime

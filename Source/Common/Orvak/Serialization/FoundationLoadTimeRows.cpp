/*
 * Lists the foundation's load-time rows in one constant table and returns them as a row list.
 */
#include "Orvak/Serialization/FoundationLoadTimeRows.h"

#include "Orvak/Serialization/RegisterSerializationClasses.h"

namespace Orvak::Serialization
{
namespace
{
using Runtime::ELoadTimeRow;

// Only the DataBuffer row names a routine; the others are constants and give none.
constexpr Runtime::SLoadTimeRow kRows[] = {
    Runtime::LoadTimeRoutines(ELoadTimeRow::DataBuffer, &RegisterSerializationClasses),
    Runtime::LoadTimeConstants(ELoadTimeRow::MemberNames),
    Runtime::LoadTimeConstants(ELoadTimeRow::DynamicObject),
};
} // namespace

Runtime::SLoadTimeRows GetFoundationLoadTimeRows()
{
    return Runtime::MakeLoadTimeRows(kRows);
}
} // namespace Orvak::Serialization

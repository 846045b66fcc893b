#include "Orvak/Audio/DSP/AudioLoadTimeRows.h"

#include "Orvak/Audio/DSP/Algorithm/AlgorithmLoadTimeRows.h"
#include "PluginsFilters/LumetraProDescription.h"

namespace Orvak::Audio::DSP
{
namespace
{
using Runtime::ELoadTimeRow;
using Runtime::SLoadTimeRow;
using Runtime::SLoadTimeRows;

constexpr SLoadTimeRow kOwnRows[] = {
    Runtime::LoadTimeRoutines(ELoadTimeRow::ProductDescription, &PluginsFilters::BuildLumetraProDescriptions,
                              &PluginsFilters::DestroyLumetraProDescriptions),
};

// Lists joined into one. Each row of the load order belongs to one subsystem, so the joined lists
// never hold more rows than the load order has.
struct SJoinedRows
{
    SLoadTimeRow rows[Runtime::kLoadTimeRowCount] = {};
    size_t count = 0;

    void Append(const SLoadTimeRows& list)
    {
        for (size_t index = 0; index < list.count && count < Runtime::kLoadTimeRowCount; ++index)
            rows[count++] = list.rows[index];
    }
};
} // namespace

SLoadTimeRows GetAudioLoadTimeRows()
{
    static const SJoinedRows joined = [] {
        SJoinedRows built;
        built.Append(Algorithm::GetAlgorithmLoadTimeRows());
        built.Append(Runtime::MakeLoadTimeRows(kOwnRows));
        return built;
    }();
    return {joined.rows, joined.count};
}
} // namespace Orvak::Audio::DSP

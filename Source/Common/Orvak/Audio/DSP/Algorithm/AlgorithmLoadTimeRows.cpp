/*
 * Lists the single load-time row that registers the envelope transform with the object factory;
 * unlike the product's row, it names no stop routine.
 */
#include "Orvak/Audio/DSP/Algorithm/AlgorithmLoadTimeRows.h"

#include "Orvak/Audio/DSP/Algorithm/CEnvelopeTransformFunction.h"

namespace Orvak::Audio::DSP::Algorithm
{
namespace
{
constexpr Runtime::SLoadTimeRow kRows[] = {
    Runtime::LoadTimeRoutines(Runtime::ELoadTimeRow::EnvelopeTransformFunction, &CEnvelopeTransformFunction::Register),
};
} // namespace

Runtime::SLoadTimeRows GetAlgorithmLoadTimeRows()
{
    return Runtime::MakeLoadTimeRows(kRows);
}
} // namespace Orvak::Audio::DSP::Algorithm

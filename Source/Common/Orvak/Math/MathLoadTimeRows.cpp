#include "Orvak/Math/MathLoadTimeRows.h"

#include "Orvak/Math/CBinaryFunctionProxy.h"
#include "Orvak/Math/CConstant.h"
#include "Orvak/Math/CConstantBinaryFunction.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/CFunctionProxy.h"
#include "Orvak/Math/CJoinedFunctions.h"
#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Math/TFunction.h"

namespace Orvak::Math
{
namespace
{
using Runtime::ELoadTimeRow;
using Runtime::LoadTimeConstants;
using Runtime::LoadTimePending;
using Runtime::LoadTimeRoutines;

// One line per row; a class not built yet stays pending until its registration takes the line.
constexpr Runtime::SLoadTimeRow kRows[] = {
    LoadTimePending(ELoadTimeRow::BinaryFunctionComposition),
    LoadTimeRoutines(ELoadTimeRow::BinaryLibraryFunctions, &RegisterBinaryLibraryFunctions),
    LoadTimeRoutines(ELoadTimeRow::BinaryFunctionProxy, &CBinaryFunctionProxy::Register),
    LoadTimePending(ELoadTimeRow::BinaryFunctionsCombination),
    LoadTimeRoutines(ELoadTimeRow::Constant, &CConstant::Register),
    LoadTimeRoutines(ELoadTimeRow::ConstantBinaryFunction, &CConstantBinaryFunction::Register),
    LoadTimePending(ELoadTimeRow::ConstantComposition),
    LoadTimeRoutines(ELoadTimeRow::ConstantFunction, &CConstantFunction::Register),
    LoadTimePending(ELoadTimeRow::ConstantsCombination),
    LoadTimeRoutines(ELoadTimeRow::UnaryLibraryFunctions, &RegisterUnaryLibraryFunctions),
    LoadTimeRoutines(ELoadTimeRow::FunctionProxy, &CFunctionProxy::Register),
    LoadTimePending(ELoadTimeRow::FunctionsCombination),
    LoadTimePending(ELoadTimeRow::FunctionsComposition),
    LoadTimePending(ELoadTimeRow::DifferenceOperation),
    LoadTimePending(ELoadTimeRow::ProductOperation),
    LoadTimePending(ELoadTimeRow::DivisionOperation),
    LoadTimePending(ELoadTimeRow::SumOperation),
    LoadTimeRoutines(ELoadTimeRow::JoinedFunctions, &CJoinedFunctions::Register),
    LoadTimePending(ELoadTimeRow::LUTFunctions),
    LoadTimeConstants(ELoadTimeRow::InterfaceGUIDs),
    LoadTimePending(ELoadTimeRow::SweptCurvesFunction),
    LoadTimePending(ELoadTimeRow::SweptValues),
};
} // namespace

Runtime::SLoadTimeRows GetMathLoadTimeRows()
{
    return Runtime::MakeLoadTimeRows(kRows);
}
} // namespace Orvak::Math

/*
 * Lists the registration work of the function objects as a constant table, one entry per
 * ELoadTimeRow value, and hands it out through GetMathLoadTimeRows. Most entries hold the address
 * of a class's own Register; the library functions and the lookup-table functions are each covered
 * by one free function that stands for a whole family. The four arithmetic operations are
 * instances of one template, so each needs its own entry. The InterfaceGUIDs entry names no
 * routine, since its constants need no work at run time. Building the table calls none of the
 * routines.
 */
#include "Orvak/Math/MathLoadTimeRows.h"

#include "Orvak/Math/CBinaryFunctionComposition.h"
#include "Orvak/Math/CBinaryFunctionProxy.h"
#include "Orvak/Math/CBinaryFunctionsCombination.h"
#include "Orvak/Math/CConstant.h"
#include "Orvak/Math/CConstantBinaryFunction.h"
#include "Orvak/Math/CConstantComposition.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/CConstantsCombination.h"
#include "Orvak/Math/CFunctionProxy.h"
#include "Orvak/Math/CFunctionsCombination.h"
#include "Orvak/Math/CFunctionsComposition.h"
#include "Orvak/Math/CJoinedFunctions.h"
#include "Orvak/Math/CSweptCurvesFunction.h"
#include "Orvak/Math/CSweptValues.h"
#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Math/TFunction.h"
#include "Orvak/Math/TFunctionsOperation.h"
#include "Orvak/Math/TLUTFunction.h"

namespace Orvak::Math
{
namespace
{
using Runtime::ELoadTimeRow;
using Runtime::LoadTimeConstants;
using Runtime::LoadTimeRoutines;

namespace FL = FunctionsLibrary;

// One line per row, in load order.
constexpr Runtime::SLoadTimeRow kRows[] = {
    LoadTimeRoutines(ELoadTimeRow::BinaryFunctionComposition, &CBinaryFunctionComposition::Register),
    LoadTimeRoutines(ELoadTimeRow::BinaryLibraryFunctions, &RegisterBinaryLibraryFunctions),
    LoadTimeRoutines(ELoadTimeRow::BinaryFunctionProxy, &CBinaryFunctionProxy::Register),
    LoadTimeRoutines(ELoadTimeRow::BinaryFunctionsCombination, &CBinaryFunctionsCombination::Register),
    LoadTimeRoutines(ELoadTimeRow::Constant, &CConstant::Register),
    LoadTimeRoutines(ELoadTimeRow::ConstantBinaryFunction, &CConstantBinaryFunction::Register),
    LoadTimeRoutines(ELoadTimeRow::ConstantComposition, &CConstantComposition::Register),
    LoadTimeRoutines(ELoadTimeRow::ConstantFunction, &CConstantFunction::Register),
    LoadTimeRoutines(ELoadTimeRow::ConstantsCombination, &CConstantsCombination::Register),
    LoadTimeRoutines(ELoadTimeRow::UnaryLibraryFunctions, &RegisterUnaryLibraryFunctions),
    LoadTimeRoutines(ELoadTimeRow::FunctionProxy, &CFunctionProxy::Register),
    LoadTimeRoutines(ELoadTimeRow::FunctionsCombination, &CFunctionsCombination::Register),
    LoadTimeRoutines(ELoadTimeRow::FunctionsComposition, &CFunctionsComposition::Register),
    LoadTimeRoutines(ELoadTimeRow::DifferenceOperation, &TFunctionsOperation<&FL::Difference>::Register),
    LoadTimeRoutines(ELoadTimeRow::ProductOperation, &TFunctionsOperation<&FL::Product>::Register),
    LoadTimeRoutines(ELoadTimeRow::DivisionOperation, &TFunctionsOperation<&FL::Division>::Register),
    LoadTimeRoutines(ELoadTimeRow::SumOperation, &TFunctionsOperation<&FL::Sum>::Register),
    LoadTimeRoutines(ELoadTimeRow::JoinedFunctions, &CJoinedFunctions::Register),
    LoadTimeRoutines(ELoadTimeRow::LUTFunctions, &RegisterLUTFunctions),
    LoadTimeConstants(ELoadTimeRow::InterfaceGUIDs),
    LoadTimeRoutines(ELoadTimeRow::SweptCurvesFunction, &CSweptCurvesFunction::Register),
    LoadTimeRoutines(ELoadTimeRow::SweptValues, &CSweptValues::Register),
};
} // namespace

// The table is constexpr, so it is complete before any dynamic initialisation and this can be
// called at any point of start-up. A class left out of kRows is not registered through this table,
// however complete its Register is.
Runtime::SLoadTimeRows GetMathLoadTimeRows()
{
    // kRows has static storage, so a result that refers to it stays valid for the whole run; a
    // table local to this function would not allow that.
    return Runtime::MakeLoadTimeRows(kRows);
}
} // namespace Orvak::Math

/*
 * Gathers in one call the registration of the basic function objects and of those built out of
 * others, so a test that needs combined objects from the factory has a single function to call
 * first.
 */
#include "CombinedFunctionsTestSupport.h"

#include "Orvak/Math/CBinaryFunctionComposition.h"
#include "Orvak/Math/CBinaryFunctionsCombination.h"
#include "Orvak/Math/CConstantComposition.h"
#include "Orvak/Math/CConstantsCombination.h"
#include "Orvak/Math/CFunctionsCombination.h"
#include "Orvak/Math/CFunctionsComposition.h"
#include "Orvak/Math/CSweptCurvesFunction.h"
#include "Orvak/Math/CSweptValues.h"
#include "Orvak/Math/TFunctionsOperation.h"

namespace MathTest
{
void RegisterCombinedFunctionObjects()
{
    using namespace Orvak::Math;
    RegisterFunctionObjects();
    CFunctionsCombination::Register();
    CBinaryFunctionsCombination::Register();
    CConstantsCombination::Register();
    // Covers the TFunctionsOperation kinds together, where the other classes each have their own
    // Register.
    RegisterFunctionsOperations();
    CFunctionsComposition::Register();
    CBinaryFunctionComposition::Register();
    CConstantComposition::Register();
    CSweptValues::Register();
    CSweptCurvesFunction::Register();
}
} // namespace MathTest

#pragma once

// Helpers of the tests of function objects built out of other function objects.

#include "MathTestSupport.h"

namespace MathTest
{
// RegisterFunctionObjects, and the combinations, operations, compositions and swept objects. Safe to
// call more than once.
void RegisterCombinedFunctionObjects();
} // namespace MathTest

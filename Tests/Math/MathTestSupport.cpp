/*
 * Brings up the object factory for the tests that need it: function-local statics run both
 * start-up steps once, on the first call, while the two checks run on every call and so report a
 * failed start-up again.
 */
#include "MathTestSupport.h"

#include "Orvak/Math/MathLoadTimeRows.h"
#include "Orvak/Serialization/FoundationLoadTimeRows.h"
#include "Orvak/Runtime/ModuleStartup.h"
#include "Orvak/Runtime/TObjectFactory.h"

#include <gtest/gtest.h>

namespace MathTest
{
void StartFunctionObjects()
{
    static const Orvak::Runtime::CModuleStartup startup(
        {Orvak::Serialization::GetFoundationLoadTimeRows(), Orvak::Math::GetMathLoadTimeRows()});
    static const bool counted = Orvak::Runtime::RegisterClass<CCountedFunction, Orvak::Math::IFunction>();
    EXPECT_TRUE(startup.IsComplete()) << "a row of the module was refused";
    EXPECT_TRUE(counted) << "CCountedFunction's GUID is taken";
}
} // namespace MathTest

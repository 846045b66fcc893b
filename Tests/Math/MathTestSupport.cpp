#include "MathTestSupport.h"

#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Math/TFunction.h"

namespace MathTest
{
void RegisterFunctionObjects()
{
    Orvak::Math::RegisterBinaryLibraryFunctions();
    Orvak::Math::RegisterUnaryLibraryFunctions();
}
} // namespace MathTest

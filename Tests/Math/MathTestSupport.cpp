#include "MathTestSupport.h"

#include "Orvak/Math/CBinaryFunctionProxy.h"
#include "Orvak/Math/CConstant.h"
#include "Orvak/Math/CConstantBinaryFunction.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/CFunctionProxy.h"
#include "Orvak/Math/CJoinedFunctions.h"
#include "Orvak/Math/TLUTFunction.h"
#include "Orvak/Math/TBinaryFunction.h"
#include "Orvak/Math/TFunction.h"
#include "Orvak/Runtime/TObjectFactory.h"

namespace MathTest
{
void RegisterFunctionObjects()
{
    using namespace Orvak::Math;
    RegisterBinaryLibraryFunctions();
    CBinaryFunctionProxy::Register();
    CConstant::Register();
    CConstantBinaryFunction::Register();
    CConstantFunction::Register();
    RegisterUnaryLibraryFunctions();
    CFunctionProxy::Register();
    CJoinedFunctions::Register();
    RegisterLUTFunctions();
    Orvak::Runtime::RegisterClass<CCountedFunction, IFunction>();
}
} // namespace MathTest

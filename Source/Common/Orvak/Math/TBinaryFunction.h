#pragma once

#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/TICopyInPlace.h"

namespace Orvak::Math
{
using BinaryLibraryFunction = float (*)(float, float);

// The class GUID of each two-argument library function object.
template <BinaryLibraryFunction F>
struct TBinaryFunctionGUID;

// A two-argument library function as a function object, passing its arguments to F unchanged and in
// order. Members carry no data, and each F has one shared instance that its users never delete. The
// saved form is empty; only the class GUID matters.
//
// Instances exist for the functions of FunctionsLibrary listed at the end of this file.
template <BinaryLibraryFunction F>
class TBinaryFunction : public IBinaryFunction, public virtual TICopyInPlace<IBinaryFunction>
{
public:
    static constexpr const char* kTypeGUID = TBinaryFunctionGUID<F>::kValue;

    TBinaryFunction() = default;
    TBinaryFunction(const TBinaryFunction&) = default;
    TBinaryFunction& operator=(const TBinaryFunction&) = default;
    ~TBinaryFunction() override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] const char* GetTypeName() const override;
    [[nodiscard]] float Evaluate(float x, float y) const override;
    [[nodiscard]] IBinaryFunction* Clone() const override;
    // Any object of exactly this class is already a copy: nothing to copy.
    bool CopyInPlace(const IBinaryFunction& source) override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Built on the first call, safely against concurrent first calls; lives until the module unloads.
    // Never null.
    [[nodiscard]] static const TBinaryFunction* GetInstance();
};

// Registers every two-argument library function with the object factory, under its own class GUID
// and under IBinaryFunction's. Part of the module's start-up, run once; true when every key was new.
bool RegisterBinaryLibraryFunctions();

#define ORVAK_BINARY_FUNCTION_GUID(name, guid) \
    template <> \
    struct TBinaryFunctionGUID<&FunctionsLibrary::name> \
    { \
        static constexpr const char* kValue = guid; \
    }; \
    extern template class TBinaryFunction<&FunctionsLibrary::name>;

ORVAK_BINARY_FUNCTION_GUID(Average, "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}")
ORVAK_BINARY_FUNCTION_GUID(Max, "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}")
ORVAK_BINARY_FUNCTION_GUID(Min, "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}")
ORVAK_BINARY_FUNCTION_GUID(Sum, "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}")
ORVAK_BINARY_FUNCTION_GUID(Difference, "{B32E9916-D75D-4a9f-B240-C07B49A87E16}")
ORVAK_BINARY_FUNCTION_GUID(Product, "{6CD1764A-CCA1-4872-B522-E5D286388A08}")
ORVAK_BINARY_FUNCTION_GUID(Power, "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}")
ORVAK_BINARY_FUNCTION_GUID(Division, "{B5669294-5F80-4c67-B405-5D4B61363532}")
ORVAK_BINARY_FUNCTION_GUID(Module, "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}")
ORVAK_BINARY_FUNCTION_GUID(Distance, "{9704DD1D-629D-45ea-AB62-D54657D47EC9}")
ORVAK_BINARY_FUNCTION_GUID(Equality, "{63B8D979-D152-438a-87B6-B48231AA2B6E}")
ORVAK_BINARY_FUNCTION_GUID(NotEqual, "{BA4B3571-18B4-41af-90BE-C43889CFB186}")
ORVAK_BINARY_FUNCTION_GUID(LowerThan, "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}")
ORVAK_BINARY_FUNCTION_GUID(LowerThanEqual, "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}")
ORVAK_BINARY_FUNCTION_GUID(GreaterThan, "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}")
ORVAK_BINARY_FUNCTION_GUID(GreaterThanEqual, "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}")
ORVAK_BINARY_FUNCTION_GUID(And, "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}")
ORVAK_BINARY_FUNCTION_GUID(Or, "{31547569-62DE-4f2d-817B-E272ACD7E188}")
ORVAK_BINARY_FUNCTION_GUID(X, "{665E9CCB-3130-40d1-A010-CF45501EF826}")
ORVAK_BINARY_FUNCTION_GUID(Y, "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}")

#undef ORVAK_BINARY_FUNCTION_GUID
} // namespace Orvak::Math

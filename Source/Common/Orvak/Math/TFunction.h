#pragma once

#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/Math/TICopyInPlace.h"

namespace Orvak::Math
{
using UnaryLibraryFunction = float (*)(float);

// The class GUID of each one-argument library function object.
template <UnaryLibraryFunction F>
struct TUnaryFunctionGUID;

// A one-argument library function as a function object. Members carry no data: every instance of one
// F behaves like every other, and each F has one shared instance that its users never delete (they
// hold it without ownership or take a Clone). The saved form is empty; only the class GUID matters.
//
// Instances exist for the functions of FunctionsLibrary listed at the end of this file.
template <UnaryLibraryFunction F>
class TFunction : public virtual IFunction, public virtual TICopyInPlace<IFunction>
{
public:
    static constexpr const char* kTypeGUID = TUnaryFunctionGUID<F>::kValue;

    TFunction() = default;
    TFunction(const TFunction&) = default;
    TFunction& operator=(const TFunction&) = default;
    ~TFunction() override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] const char* GetTypeName() const override;
    [[nodiscard]] float Evaluate(float x) const override;
    [[nodiscard]] IFunction* Clone() const override;
    // Any object of exactly this class is already a copy: nothing to copy.
    bool CopyInPlace(const IFunction& source) override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Built on the first call, safely against concurrent first calls; lives until the module unloads.
    // Never null.
    [[nodiscard]] static const TFunction* GetInstance();
};

// Registers every one-argument library function with the object factory, under its own class GUID
// and under IFunction's. Part of the module's start-up, run once; true when every key was new.
bool RegisterUnaryLibraryFunctions();

#define ORVAK_UNARY_FUNCTION_GUID(name, guid) \
    template <> \
    struct TUnaryFunctionGUID<&FunctionsLibrary::name> \
    { \
        static constexpr const char* kValue = guid; \
    }; \
    extern template class TFunction<&FunctionsLibrary::name>;

ORVAK_UNARY_FUNCTION_GUID(Identity, "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}")
ORVAK_UNARY_FUNCTION_GUID(Negate, "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}")
ORVAK_UNARY_FUNCTION_GUID(Square, "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}")
ORVAK_UNARY_FUNCTION_GUID(SquareRoot, "{9BA5267D-D300-4315-8C25-BDF46423F139}")
ORVAK_UNARY_FUNCTION_GUID(Exp, "{40211AEA-B310-4254-BE94-B7E5B99CE707}")
ORVAK_UNARY_FUNCTION_GUID(Log, "{7367BBAB-A156-48b9-A512-4F1912C56839}")
ORVAK_UNARY_FUNCTION_GUID(NormExp, "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}")
ORVAK_UNARY_FUNCTION_GUID(NormLog, "{94E073D9-BACD-49be-B08C-A70980F5E84E}")
ORVAK_UNARY_FUNCTION_GUID(NormExp1, "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}")
ORVAK_UNARY_FUNCTION_GUID(NormLog1, "{10DF14BD-357A-4458-905B-369AD2FD8B21}")
ORVAK_UNARY_FUNCTION_GUID(NormExp2, "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}")
ORVAK_UNARY_FUNCTION_GUID(NormLog2, "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}")
ORVAK_UNARY_FUNCTION_GUID(NormExp3, "{F9CA1474-22AE-400b-AFC8-D9A077738A81}")
ORVAK_UNARY_FUNCTION_GUID(NormLog3, "{7F4CF089-3DF2-40e4-83F3-736603B40160}")
ORVAK_UNARY_FUNCTION_GUID(TodB, "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}")
ORVAK_UNARY_FUNCTION_GUID(FromdB, "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}")
ORVAK_UNARY_FUNCTION_GUID(Not, "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}")
ORVAK_UNARY_FUNCTION_GUID(Cos, "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}")
ORVAK_UNARY_FUNCTION_GUID(Sin, "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}")
ORVAK_UNARY_FUNCTION_GUID(Tan, "{4E0F4888-B561-4e5a-9563-315B667D1E18}")
ORVAK_UNARY_FUNCTION_GUID(Cosh, "{83C7C189-D7BB-4b92-899F-892D82545E44}")
ORVAK_UNARY_FUNCTION_GUID(Sinh, "{07429AE8-D018-4df8-B2F3-C9534773818F}")
ORVAK_UNARY_FUNCTION_GUID(Tanh, "{37350F24-0D6A-43ac-BAF2-EC78838DA237}")
ORVAK_UNARY_FUNCTION_GUID(Floor, "{D40F8690-718C-4618-8C0F-0557C0DE4093}")
ORVAK_UNARY_FUNCTION_GUID(Ceil, "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}")
ORVAK_UNARY_FUNCTION_GUID(Round, "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}")
ORVAK_UNARY_FUNCTION_GUID(Abs, "{7D162F87-5903-4052-9DE6-1A40211A5812}")

#undef ORVAK_UNARY_FUNCTION_GUID
} // namespace Orvak::Math

#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/CoreUtilities/CCharEquals.h"
#include "Orvak/Math/CBinaryFunctionProxy.h"
#include "Orvak/Math/CConstant.h"
#include "Orvak/Math/CConstantBinaryFunction.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/CFunctionProxy.h"
#include "Orvak/Math/IBinaryFunction.h"
#include "Orvak/Math/IConstant.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/Math/TIParametrizedFunction.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Orvak::Math
{
// The object that stands for a param variable inside a function of kind I: a settable value that
// starts at 0.
template <class I>
struct TParamPlaceholderOf;

template <>
struct TParamPlaceholderOf<IConstant>
{
    using Type = CConstant;
};

template <>
struct TParamPlaceholderOf<IFunction>
{
    using Type = CConstantFunction;
};

template <>
struct TParamPlaceholderOf<IBinaryFunction>
{
    using Type = CConstantBinaryFunction;
};

// The parametrised function that the formula builders fill: the built function, and for each variable
// name the placeholders of its occurrences, which live inside the function and are owned by it. A name
// used several times has one placeholder per use; a name can be a variable of more than one kind (a bare
// g and a call g(x) are independent). Curve and surface placeholders are proxies, the identity and the
// average until bound.
//
// Instances exist for IConstant, IFunction and IBinaryFunction.
template <class I>
class TParametrizedFunction : public virtual TIParametrizedFunction<I>
{
public:
    using CParamPlaceholder = typename TParamPlaceholderOf<I>::Type;

    TParametrizedFunction();
    TParametrizedFunction(const TParametrizedFunction&) = delete;
    TParametrizedFunction& operator=(const TParametrizedFunction&) = delete;
    ~TParametrizedFunction() override;

    [[nodiscard]] const I* GetFunction() const override;
    bool SetParamValue(const char* name, float value) override;
    bool SetCurve(const char* name, const IFunction& function) override;
    bool SetSurface(const char* name, const IBinaryFunction& function) override;
    [[nodiscard]] Containers::IConstValueIterator<const char*>* CreateParamNamesIterator() const override;
    [[nodiscard]] Containers::IConstValueIterator<const char*>* CreateCurveNamesIterator() const override;
    [[nodiscard]] Containers::IConstValueIterator<const char*>* CreateSurfaceNamesIterator() const override;

    // Takes the function over, deleting the one held before.
    virtual void SetFunction(I* function);

    // For the formula builders: a new placeholder for one use of the named variable, registered under
    // the name at once and handed to the caller, who puts it into the function that this object will
    // hold. A placeholder must not be deleted before the object unless the object is deleted unused
    // (which is what happens to a formula that fails to build).
    [[nodiscard]] std::unique_ptr<CParamPlaceholder> CreateParamPlaceholder(const char* name);
    [[nodiscard]] std::unique_ptr<CFunctionProxy> CreateCurvePlaceholder(const char* name);
    [[nodiscard]] std::unique_ptr<CBinaryFunctionProxy> CreateSurfacePlaceholder(const char* name);

private:
    template <class P>
    using TPlaceholdersByName = std::unordered_map<Core::CCharString, std::vector<P*>, CoreUtilities::CCharStringHash,
                                                   CoreUtilities::CCharStringEquals>;

    TPlaceholdersByName<CParamPlaceholder> m_params;
    TPlaceholdersByName<CFunctionProxy> m_curves;
    TPlaceholdersByName<CBinaryFunctionProxy> m_surfaces;
    std::unique_ptr<I> m_function;
};

extern template class TParametrizedFunction<IConstant>;
extern template class TParametrizedFunction<IFunction>;
extern template class TParametrizedFunction<IBinaryFunction>;
} // namespace Orvak::Math

#pragma once

#include "Orvak/Containers/IConstValueIterator.h"

namespace Orvak::Math
{
class IBinaryFunction;
class IFunction;

// A constant, function or binary function (I) built from a formula, together with the named variables
// of the formula, which its owner binds after the build: param variables to numbers, curve variables to
// functions of one variable, surface variables to functions of two. The function follows every binding
// at once; nothing is parsed or built again.
//
// Not thread-safe: SetCurve and SetSurface delete the copies they replace, so the function must not be
// evaluated on another thread while they run. SetParamValue only stores floats.
template <class I>
class TIParametrizedFunction
{
public:
    // The built function, owned by this object and the same object for its whole life; null only
    // before a function was set.
    [[nodiscard]] virtual const I* GetFunction() const = 0;

    // Stores the value in every occurrence of the param variable. False, changing nothing, for a null
    // name or one that is no param variable of the formula.
    virtual bool SetParamValue(const char* name, float value) = 0;

    // Every occurrence of the curve (surface) variable calls one private copy of the function from now
    // on; the copy made by the previous call for that name is deleted. The function itself is not kept.
    // False, changing nothing, for a null name or one that is no curve (surface) variable.
    virtual bool SetCurve(const char* name, const IFunction& function) = 0;
    virtual bool SetSurface(const char* name, const IBinaryFunction& function) = 0;

    // New iterators over the names of each kind of variable, each name once, in no particular order.
    // The caller deletes them; they stay valid as long as this object.
    [[nodiscard]] virtual Containers::IConstValueIterator<const char*>* CreateParamNamesIterator() const = 0;
    [[nodiscard]] virtual Containers::IConstValueIterator<const char*>* CreateCurveNamesIterator() const = 0;
    [[nodiscard]] virtual Containers::IConstValueIterator<const char*>* CreateSurfaceNamesIterator() const = 0;

    // Deletes the function and everything it owns.
    virtual ~TIParametrizedFunction() = default;
};
} // namespace Orvak::Math

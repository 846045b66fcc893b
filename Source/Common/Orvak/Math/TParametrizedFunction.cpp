/*
 * Binds values, curves and surfaces to the named variables of a function that has already been
 * built. While a formula is being built, each Create...Placeholder call makes one placeholder,
 * files a raw pointer to it under its name and gives ownership to the caller. SetFunction then
 * takes the finished function, and the setters look a name up and update each placeholder filed
 * there. The lists hold plain pointers into the function, so a setter is valid only while those
 * placeholders live.
 */
#include "Orvak/Math/TParametrizedFunction.h"

#include "Orvak/Containers/TStdConstValueIterator.h"
#include "Orvak/Containers/TStdPairFirstValueAccess.h"

namespace Orvak::Math
{
namespace
{
template <class Map>
Containers::IConstValueIterator<const char*>* CreateNamesIterator(const Map& map)
{
    return new Containers::TStdConstValueIterator<const char*, Map, Containers::TStdPairFirstValueAccess<const char*>>(
        map);
}

// The placeholders of a name, or null for a null or unknown name.
template <class Map>
const typename Map::mapped_type* FindPlaceholders(const Map& map, const char* name)
{
    if (name == nullptr)
        return nullptr;
    // Uses find and not operator[], which would add an empty entry for an unknown name and make it
    // show up among the variable names.
    const auto entry = map.find(Core::CCharString(name));
    return entry != map.end() ? &entry->second : nullptr;
}

// One copy of the function for all proxies of a name: the first proxy owns it, the others lend it. Each
// proxy deletes the copy it owned before, so the previous copy goes exactly once.
template <class Proxy, class Function>
bool BindProxies(const std::vector<Proxy*>* proxies, const Function& function)
{
    if (proxies == nullptr || proxies->empty())
        return false;
    // Cloned before any proxy is touched, so a Clone that throws leaves the earlier binding in
    // place.
    std::unique_ptr<Function> copy(function.Clone());
    Function* shared = copy.get();
    bool first = true;
    for (Proxy* proxy : *proxies)
    {
        // With three uses of a name the calls are (copy, true), (copy, false), (copy, false). The
        // later proxies still point at the previous copy until their turn, so the function must
        // not be evaluated before the loop ends.
        proxy->SetValue(first ? copy.release() : shared, first);
        first = false;
    }
    return true;
}

template <class Placeholder, class Map>
std::unique_ptr<Placeholder> Register(Map& map, const char* name, std::unique_ptr<Placeholder> placeholder)
{
    // The first use of a name creates its list. For g + g the list ends up with two pointers, and
    // one SetParamValue call reaches both.
    map[Core::CCharString(name)].push_back(placeholder.get());
    return placeholder;
}
} // namespace

template <class I>
TParametrizedFunction<I>::TParametrizedFunction() = default;

template <class I>
TParametrizedFunction<I>::~TParametrizedFunction()
{
    // The placeholders belong to the function; the lists only point at them.
    m_params.clear();
    m_curves.clear();
    m_surfaces.clear();
    // Deletes the placeholders along with the function, after the lists that pointed at them are
    // empty.
    m_function.reset();
}

template <class I>
const I* TParametrizedFunction<I>::GetFunction() const
{
    return m_function.get();
}

template <class I>
bool TParametrizedFunction<I>::SetParamValue(const char* name, float value)
{
    const auto* placeholders = FindPlaceholders(m_params, name);
    if (placeholders == nullptr || placeholders->empty())
        return false;
    // Each placeholder is given the number itself, so no ownership has to be shared out as it is
    // for curves and surfaces.
    for (CParamPlaceholder* placeholder : *placeholders)
        placeholder->SetValue(value);
    return true;
}

template <class I>
bool TParametrizedFunction<I>::SetCurve(const char* name, const IFunction& function)
{
    return BindProxies(FindPlaceholders(m_curves, name), function);
}

template <class I>
bool TParametrizedFunction<I>::SetSurface(const char* name, const IBinaryFunction& function)
{
    return BindProxies(FindPlaceholders(m_surfaces, name), function);
}

template <class I>
Containers::IConstValueIterator<const char*>* TParametrizedFunction<I>::CreateParamNamesIterator() const
{
    return CreateNamesIterator(m_params);
}

template <class I>
Containers::IConstValueIterator<const char*>* TParametrizedFunction<I>::CreateCurveNamesIterator() const
{
    return CreateNamesIterator(m_curves);
}

template <class I>
Containers::IConstValueIterator<const char*>* TParametrizedFunction<I>::CreateSurfaceNamesIterator() const
{
    return CreateNamesIterator(m_surfaces);
}

template <class I>
void TParametrizedFunction<I>::SetFunction(I* function)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the function and keep a
    // dangling pointer, so setting the same function again does nothing.
    if (function != m_function.get())
        m_function.reset(function);
}

template <class I>
std::unique_ptr<typename TParametrizedFunction<I>::CParamPlaceholder>
TParametrizedFunction<I>::CreateParamPlaceholder(const char* name)
{
    return Register(m_params, name, std::make_unique<CParamPlaceholder>(0.0f));
}

template <class I>
std::unique_ptr<CFunctionProxy> TParametrizedFunction<I>::CreateCurvePlaceholder(const char* name)
{
    return Register(m_curves, name, std::make_unique<CFunctionProxy>());
}

template <class I>
std::unique_ptr<CBinaryFunctionProxy> TParametrizedFunction<I>::CreateSurfacePlaceholder(const char* name)
{
    return Register(m_surfaces, name, std::make_unique<CBinaryFunctionProxy>());
}

template class TParametrizedFunction<IConstant>;
template class TParametrizedFunction<IFunction>;
template class TParametrizedFunction<IBinaryFunction>;
} // namespace Orvak::Math

#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CCaptureSurface.h"
#include "Orvak/DataModel/Objects/CConstantToCaptureParamAdapter.h"
#include "Orvak/DataModel/TICaptureObjectWrapper.h"

#include <map>
#include <memory>

namespace Orvak::Core
{
class IDestroy;
}

namespace Orvak::Math
{
template <class I>
class TIParametrizedFunction;
}

namespace Orvak::DataModel::Objects
{
// The read-only model objects a formula variable can be bound to.
using CParamSource = TIConstCaptureObject<float, IConstParamInfo>;
using CCurveSource = TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>;
using CSurfaceSource = TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>;

// A read-only parameter, curve or surface whose value is a formula over other model objects. Each
// variable of the formula is bound by name to a source: the variable follows the source's value, and the
// object fires value-changed whenever a bound source changes the formula. It is captured from the first
// bound source a user takes until the last one is let go. Until bound, a parameter variable reads 0, a
// curve variable is the identity and a surface variable the average of its two arguments; Disconnect
// leaves every variable at its last value. The value is never cached: readers evaluate the formula.
//
// A bound source must outlive its binding: the binding ends with Disconnect, a rebinding of the name, the
// object's destruction, or when the guard handed over with it (the model's watch on the source's entry)
// drops it. Not synchronised: one thread at a time, the thread that fires the sources' events.
//
// Instances: the parameter form over IConstant, the curve form over IFunction and the surface form over
// IBinaryFunction.
template <class Function, class Impl, class Wrapper>
class TParametrizedCaptureObject : public Impl, public virtual Wrapper
{
public:
    // Takes the formula over (not null); its function is the object's value for the object's whole life.
    explicit TParametrizedCaptureObject(Math::TIParametrizedFunction<Function>* formula);
    TParametrizedCaptureObject(const TParametrizedCaptureObject&) = delete;
    TParametrizedCaptureObject& operator=(const TParametrizedCaptureObject&) = delete;
    ~TParametrizedCaptureObject() override;

    // Binds the variable of that name and kind to the source, replacing an earlier binding of the name,
    // and pushes the source's value at once (value-changed fires when the formula knows the name). The
    // guard, owned from now on and possibly null, lives exactly as long as the binding.
    void Connect(const char* name, CParamSource& source, Core::IDestroy* guard = nullptr);
    void Connect(const char* name, CCurveSource& source, Core::IDestroy* guard = nullptr);
    void Connect(const char* name, CSurfaceSource& source, Core::IDestroy* guard = nullptr);
    // Drops the binding of the name when it is to that very source; the variable keeps its value.
    void Disconnect(const char* name, const CParamSource& source);
    void Disconnect(const char* name, const CCurveSource& source);
    void Disconnect(const char* name, const CSurfaceSource& source);
    // Drops every binding and forgets any capture held, without an event.
    void Disconnect() override;

    // Whether a bound source is held.
    [[nodiscard]] bool IsCaptured() const override { return m_captureCount > 0; }

    [[nodiscard]] const Math::TIParametrizedFunction<Function>& GetFormula() const { return *m_formula; }

private:
    template <class Source>
    class THandler;
    template <class Source>
    using TBindings = std::map<Core::CCharString, std::unique_ptr<THandler<Source>>>;

    template <class Source>
    void Bind(TBindings<Source>& bindings, const char* name, Source& source, Core::IDestroy* guard);
    template <class Source>
    void Unbind(TBindings<Source>& bindings, const char* name, const Source& source);
    // Writes the source's value into the formula's variable; true when the formula has that variable.
    bool Push(const char* name, CParamSource& source);
    bool Push(const char* name, CCurveSource& source);
    bool Push(const char* name, CSurfaceSource& source);
    void OnSourceCaptureStarted();
    void OnSourceCaptureReleased();
    void NotifyValueChanged();

    std::unique_ptr<Math::TIParametrizedFunction<Function>> m_formula;
    TBindings<CParamSource> m_params;
    TBindings<CCurveSource> m_curves;
    TBindings<CSurfaceSource> m_surfaces;
    int m_captureCount = 0;
};

using CParametrizedCaptureParam =
    TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter, TIConstCaptureObjectWrapper<float, IConstParamInfo>>;
using CParametrizedCaptureCurve = TParametrizedCaptureObject<Math::IFunction, CConstCaptureCurve,
                                                             TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>>;
using CParametrizedCaptureSurface =
    TParametrizedCaptureObject<Math::IBinaryFunction, CConstCaptureSurface,
                               TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>>;

extern template class TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter,
                                                 TIConstCaptureObjectWrapper<float, IConstParamInfo>>;
extern template class TParametrizedCaptureObject<Math::IFunction, CConstCaptureCurve,
                                                 TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>>;
extern template class TParametrizedCaptureObject<
    Math::IBinaryFunction, CConstCaptureSurface, TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>>;
} // namespace Orvak::DataModel::Objects

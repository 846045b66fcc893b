/*
 * Makes a formula with named inputs behave as one capture object fed by other capture objects.
 * Each binding is a handler that listens to one source, pushes its changed value into the formula
 * under the bound name, and has the change announced when the formula's setter returns true.
 * Captures of all sources share one count, so that listeners hear the first capture and the last
 * release only. Handlers live in one map per kind of source, and removing a handler ends its
 * listening.
 */
#include "Orvak/DataModel/Objects/TParametrizedCaptureObject.h"

#include "Orvak/Core/IDestroy.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Math/TIParametrizedFunction.h"

namespace Orvak::DataModel::Objects
{
// One binding: listens to its source's three events for as long as it exists.
template <class Function, class Impl, class Wrapper>
template <class Source>
class TParametrizedCaptureObject<Function, Impl, Wrapper>::THandler
{
public:
    // The handler takes ownership of the guard, but holds the owner and the source by reference:
    // both must outlive it.
    THandler(TParametrizedCaptureObject& owner, const char* name, Source& source, Core::IDestroy* guard)
        : m_owner(owner), m_name(name), m_source(source), m_guard(guard)
    {
        m_source.GetCaptureEventProvider().AddListener(&m_captureStarted);
        m_source.GetReleaseEventProvider().AddListener(&m_captureReleased);
        m_source.GetValueChangedEventProvider().AddListener(&m_valueChanged);
    }
    // The three commands hold this handler's address, so a copy would carry commands that call the
    // original. The maps keep handlers by unique_ptr, which leaves that address unchanged when
    // ownership moves.
    THandler(const THandler&) = delete;
    THandler& operator=(const THandler&) = delete;

    ~THandler()
    {
        // The listeners are removed in the destructor's body, while the commands and the guard
        // still exist. The members die afterwards, so nothing the guard's destructor does can come
        // back through these listeners.
        m_source.GetCaptureEventProvider().RemoveListener(m_captureStarted);
        m_source.GetReleaseEventProvider().RemoveListener(m_captureReleased);
        m_source.GetValueChangedEventProvider().RemoveListener(m_valueChanged);
    }

    [[nodiscard]] const Source& GetSource() const { return m_source; }

private:
    void OnSourceCaptureStarted() { m_owner.OnSourceCaptureStarted(); }
    void OnSourceCaptureReleased() { m_owner.OnSourceCaptureReleased(); }
    void OnSourceValueChanged()
    {
        // Source's type picks the Push overload. A false result means that no change is announced.
        if (m_owner.Push(m_name.GetString(), m_source))
            m_owner.NotifyValueChanged();
    }

    TParametrizedCaptureObject& m_owner;
    Core::CCharString m_name;
    Source& m_source;
    std::unique_ptr<Core::IDestroy> m_guard;
    Core::TCommand<THandler> m_captureStarted{this, &THandler::OnSourceCaptureStarted};
    Core::TCommand<THandler> m_captureReleased{this, &THandler::OnSourceCaptureReleased};
    Core::TCommand<THandler> m_valueChanged{this, &THandler::OnSourceValueChanged};
};

// The formula must not be null: it is dereferenced for the base class before m_formula is set.
template <class Function, class Impl, class Wrapper>
TParametrizedCaptureObject<Function, Impl, Wrapper>::TParametrizedCaptureObject(
    Math::TIParametrizedFunction<Function>* formula)
    : Impl(formula->GetFunction(), 0), m_formula(formula)
{
}

template <class Function, class Impl, class Wrapper>
TParametrizedCaptureObject<Function, Impl, Wrapper>::~TParametrizedCaptureObject()
{
    // Run here so that the handlers and their guards die while the formula pointer, the maps and
    // the Impl part still exist. The qualified name states that this class's own version runs.
    TParametrizedCaptureObject::Disconnect();
}

template <class Function, class Impl, class Wrapper>
template <class Source>
void TParametrizedCaptureObject<Function, Impl, Wrapper>::Bind(TBindings<Source>& bindings, const char* name,
                                                               Source& source, Core::IDestroy* guard)
{
    const Core::CCharString key(name);
    // The old source's events stop reaching this object; a capture it holds stays counted.
    bindings.erase(key);
    auto handler = std::make_unique<THandler<Source>>(*this, key.GetString(), source, guard);
    // The source's present value goes in at once, without waiting for its next change. The handler
    // is already listening by now.
    if (Push(key.GetString(), source))
        NotifyValueChanged();
    bindings[key] = std::move(handler);
}

template <class Function, class Impl, class Wrapper>
template <class Source>
void TParametrizedCaptureObject<Function, Impl, Wrapper>::Unbind(TBindings<Source>& bindings, const char* name,
                                                                 const Source& source)
{
    const auto position = bindings.find(Core::CCharString(name));
    // The source is compared by address, so a late disconnect cannot remove a newer binding. After
    // Connect("a", s1) and Connect("a", s2), Disconnect("a", s1) leaves s2 bound.
    if (position == bindings.end() || &position->second->GetSource() != &source)
        return;
    // Out of the map before the handler (and its guard) die, so that nothing they do finds it again.
    std::unique_ptr<THandler<Source>> handler = std::move(position->second);
    bindings.erase(position);
}

// Each kind of source has its own map, so one name can be bound to a parameter, a curve and a
// surface at the same time; connecting replaces only the binding of the same kind.
template <class Function, class Impl, class Wrapper>
void TParametrizedCaptureObject<Function, Impl, Wrapper>::Connect(const char* name, CParamSource& source,
                                                                  Core::IDestroy* guard)
{
    Bind(m_params, name, source, guard);
}

template <class Function, class Impl, class Wrapper>
void TParametrizedCaptureObject<Function, Impl, Wrapper>::Connect(const char* name, CCurveSource& source,
                                                                  Core::IDestroy* guard)
{
    Bind(m_curves, name, source, guard);
}

template <class Function, class Impl, class Wrapper>
void TParametrizedCaptureObject<Function, Impl, Wrapper>::Connect(const char* name, CSurfaceSource& source,
                                                                  Core::IDestroy* guard)
{
    Bind(m_surfaces, name, source, guard);
}

// Looks among the parameter bindings only; a curve or surface bound under the same name stays.
template <class Function, class Impl, class Wrapper>
void TParametrizedCaptureObject<Function, Impl, Wrapper>::Disconnect(const char* name, const CParamSource& source)
{
    Unbind(m_params, name, source);
}

template <class Function, class Impl, class Wrapper>
void TParametrizedCaptureObject<Function, Impl, Wrapper>::Disconnect(const char* name, const CCurveSource& source)
{
    Unbind(m_curves, name, source);
}

template <class Function, class Impl, class Wrapper>
void TParametrizedCaptureObject<Function, Impl, Wrapper>::Disconnect(const char* name, const CSurfaceSource& source)
{
    Unbind(m_surfaces, name, source);
}

template <class Function, class Impl, class Wrapper>
void TParametrizedCaptureObject<Function, Impl, Wrapper>::Disconnect()
{
    // Cleared without a release event, even when a capture is being held.
    m_captureCount = 0;
    // Moved out first: a dying guard may call back into this object.
    TBindings<CParamSource> params;
    TBindings<CCurveSource> curves;
    TBindings<CSurfaceSource> surfaces;
    // The swaps leave the members empty, so a Connect made by a dying guard lands in the fresh
    // maps and survives. The locals die in reverse order of declaration: surfaces, curves, then
    // parameters.
    params.swap(m_params);
    curves.swap(m_curves);
    surfaces.swap(m_surfaces);
}

// The overloads differ only in the formula setter they call. Its result is handed back, and both
// Bind and the handler notify only on true.
template <class Function, class Impl, class Wrapper>
bool TParametrizedCaptureObject<Function, Impl, Wrapper>::Push(const char* name, CParamSource& source)
{
    return m_formula->SetParamValue(name, source.GetValue());
}

template <class Function, class Impl, class Wrapper>
bool TParametrizedCaptureObject<Function, Impl, Wrapper>::Push(const char* name, CCurveSource& source)
{
    return m_formula->SetCurve(name, source.GetValue());
}

template <class Function, class Impl, class Wrapper>
bool TParametrizedCaptureObject<Function, Impl, Wrapper>::Push(const char* name, CSurfaceSource& source)
{
    return m_formula->SetSurface(name, source.GetValue());
}

// With sources A and B, capturing A takes the count from 0 to 1 and fires; capturing B makes it 2
// and fires nothing. The cast to a reference throws std::bad_cast if the provider cannot notify.
template <class Function, class Impl, class Wrapper>
void TParametrizedCaptureObject<Function, Impl, Wrapper>::OnSourceCaptureStarted()
{
    // Impl's capture mark is not used: it cannot be cleared without an event, and Disconnect must clear
    // it silently. Its events are fired directly.
    if (m_captureCount++ == 0)
        dynamic_cast<Core::INotify&>(this->m_capture.GetCaptureEventProvider()).Notify();
}

template <class Function, class Impl, class Wrapper>
void TParametrizedCaptureObject<Function, Impl, Wrapper>::OnSourceCaptureReleased()
{
    // A release without a capture (a source already held when it was bound, or one held across a
    // Disconnect) is ignored, so that the next real capture is still told.
    if (m_captureCount == 0)
        return;
    // Lowered before the event, so a listener that starts a new capture from inside it counts from
    // 0 again. With two captures held, the first release gives 1 and stays silent, the second
    // gives 0 and fires.
    if (--m_captureCount == 0)
        dynamic_cast<Core::INotify&>(this->m_capture.GetReleaseEventProvider()).Notify();
}

template <class Function, class Impl, class Wrapper>
void TParametrizedCaptureObject<Function, Impl, Wrapper>::NotifyValueChanged()
{
    // The this-> is needed because a template does not find members of a dependent base by their
    // plain name.
    this->m_valueChanged.Notify();
}

// The member definitions are in this source file, so other files can link only against the
// combinations instantiated here. A new combination of function, implementation and wrapper needs
// its own line.
template class TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter,
                                          TIConstCaptureObjectWrapper<float, IConstParamInfo>>;
template class TParametrizedCaptureObject<Math::IFunction, CConstCaptureCurve,
                                          TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>>;
template class TParametrizedCaptureObject<Math::IBinaryFunction, CConstCaptureSurface,
                                          TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>>;
} // namespace Orvak::DataModel::Objects

// The full-pass handlers of the elements that create model objects.

#include "Orvak/Core/ICommand.h"
#include "Orvak/DataModel/Objects/CCaptureCurve.h"
#include "Orvak/DataModel/Objects/CCaptureCurveValueParam.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/DataModel/Objects/CCaptureParamAnimation.h"
#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/DataModel/Objects/CCaptureSurfaceFromCurveOverTime.h"
#include "Orvak/DataModel/Objects/CCaptureSurfaceValueParam.h"
#include "Orvak/DataModel/Objects/CCurveFromParamOverTime.h"
#include "Orvak/DataModel/Objects/CHistoryRecorder.h"
#include "Orvak/DataModel/Objects/TParametrizedCaptureObject.h"
#include "Orvak/Math/CConstantFunction.h"
#include "Orvak/Math/TIParametrizedFunction.h"
#include "Orvak/SkinEngine/Formula/ParseFormula.h"
#include "Orvak/SkinEngine/Model/CEventConnector.h"
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"
#include "Orvak/SkinEngine/Model/ISkinModel.h"
#include "Orvak/SkinEngine/Model/ISkinModelExposure.h"
#include "Orvak/SkinEngine/Model/ISkinScriptHost.h"
#include "Orvak/SkinEngine/Model/ModelVocabulary.h"
#include "Orvak/SkinEngine/Model/TConnectCommand.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"

#include <memory>

namespace Orvak::SkinEngine
{
namespace Vocabulary = ModelVocabulary;
using Containers::CNamedAttributes;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureCurveValueParam;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureParamAnimation;
using DataModel::Objects::CCaptureString;
using DataModel::Objects::CCaptureSurfaceFromCurveOverTime;
using DataModel::Objects::CCaptureSurfaceValueParam;
using DataModel::Objects::CCurveFromParamOverTime;
using DataModel::Objects::CCurveSource;
using DataModel::Objects::CParametrizedCaptureCurve;
using DataModel::Objects::CParametrizedCaptureParam;
using DataModel::Objects::CParametrizedCaptureSurface;
using DataModel::Objects::CParamSource;
using DataModel::Objects::CSurfaceSource;

namespace
{
// Queues one binding per variable of a formula object: parameters, then curves, then surfaces.
template <class Formula>
void QueueFormulaBindings(CModelLinkingCommands& commands, ISkinDynamicObjectsDictionary& dictionary,
                          Formula& object)
{
    const auto& formula = object.GetFormula();
    // The second argument is a null pointer used only for its type, which tells the lambda which
    // kind of source the names refer to. It is never dereferenced.
    const auto queue = [&](Containers::IConstValueIterator<const char*>* iterator, auto source) {
        using Source = std::remove_pointer_t<decltype(source)>;
        // The Create...Iterator calls hand over a new iterator, and the unique_ptr deletes it when
        // the names of this kind are done.
        std::unique_ptr<Containers::IConstValueIterator<const char*>> names(iterator);
        for (names->MoveToFirst(); !names->IsAtEnd(); names->MoveToNext())
            commands.AddLinkCommand(new TConnectByRefWithIdCommand<Formula, Source>(dictionary, &object,
                                                                                   &Formula::Connect, names->GetValue()));
    };
    queue(formula.CreateParamNamesIterator(), static_cast<CParamSource*>(nullptr));
    queue(formula.CreateCurveNamesIterator(), static_cast<CCurveSource*>(nullptr));
    queue(formula.CreateSurfaceNamesIterator(), static_cast<CSurfaceSource*>(nullptr));
}

// Only a missing attribute gives the fallback. An attribute that is present but empty is returned
// as it is.
const char* VariableOr(const Containers::IConstNamedAttributes& attributes, const char* name, const char* fallback)
{
    const char* value = attributes.GetValue(name);
    return value != nullptr ? value : fallback;
}

// The settings every recording over time reads, in the order they have always been applied; answers
// whether the refresh time was read.
bool ReadRecordingSettings(CSkinModelFactory& factory, DataModel::Objects::CHistoryRecorder& recorder,
                           DataModel::Objects::CAxesInfo& info, const CSkinModelFactory::Attributes& attributes)
{
    // A recording that names no duration gets 5000.
    recorder.SetDuration(CNamedAttributes::GetIntValue(attributes, Vocabulary::kDurationMs, 5000));
    // The answer is kept instead of returned at once, so the name, comment and paused state are
    // still applied. It is false only when the model refuses the parameter that shows the refresh
    // time.
    const bool refreshRead = factory.ReadRefreshTime(recorder, attributes, nullptr);
    info.SetComment(attributes.GetValue(Vocabulary::kComment));
    info.SetName(attributes.GetValue(Vocabulary::kName));
    recorder.SetPaused(CNamedAttributes::ValueEquals(attributes, Vocabulary::kPaused, Vocabulary::kTrue));
    return refreshRead;
}
} // namespace

// True does not mean that a parameter was made: an element that is not exposed, or that may not be
// made now, also succeeds. False is kept for a missing id, a refused add or a description that
// could not be read. The other handlers below use the same convention.
bool CSkinModelFactory::OnParamStart(const Attributes& attributes)
{
    Core::CCharString id;
    if (!RequireId(attributes, "Cannot create parameter, id field is empty.", id))
        return false;
    // The mask is asked for before anything is allocated, so an element that is not exposed costs
    // only the lookup. The same mask is later passed on to the model.
    const int mask = GetExposure().GetMask(id.GetString());
    if (mask == 0)
        return true;
    if (!MayMakeObject())
        return true;
    auto* param = new CCaptureParam;
    // A failed description does not stop the handler here. The parameter is still added and its
    // persistence flags are read, and the failure is only answered after that.
    const bool described = ReadParamInfo(param->GetInfo(), attributes, nullptr);
    // The default comes from the attributes just read, so this has to follow ReadParamInfo.
    param->SetValue(param->GetInfo().GetDefault());
    if (!m_model->AddParam(id.GetString(), param, mask, true))
        return false;
    ReadPersistenceFlags(id.GetString(), attributes);
    if (!described)
        return false;
    const char* script = attributes.GetValue(Vocabulary::kOnValueChangedScript);
    // A change handler needs both a script host and a script. The host may also answer null, and
    // then no connector is made. Otherwise the connector ties the handler to the parameter's
    // change event and is given to the model as something to disconnect.
    if (m_scriptHost != nullptr && script != nullptr)
        if (Core::ICommand* handler = m_scriptHost->CreateValueChangedHandler(id.GetString(), script))
            m_model->AddDisconnectable(
                static_cast<Core::IDisconnect*>(new CEventConnector(param->GetValueChangedEventProvider(), handler)),
                true);
    return true;
}

bool CSkinModelFactory::OnCurveStart(const Attributes& attributes)
{
    Core::CCharString id;
    if (!RequireId(attributes, "Cannot create curve, id field is empty.", id))
        return false;
    // Curves have their own exposure query. GetMask, used for parameters, is not asked here.
    const int mask = GetExposure().GetCurveInfoMask(id.GetString());
    if (mask == 0)
        return true;
    if (!MayMakeObject())
        return true;
    auto* curve = new CCaptureCurve;
    bool result = ReadParamInfo(curve->GetInfo().GetXInfo(), attributes, Vocabulary::kXPrefix);
    // The call stands on the left of && so that the Y axis is read even when the X axis failed.
    // With the operands swapped, a bad X axis would leave the Y description, and the default used
    // just below, unread.
    result = ReadParamInfo(curve->GetInfo().GetYInfo(), attributes, Vocabulary::kYPrefix) && result;
    // The curve starts flat at the default of its Y axis, so the Y description has to be read
    // first. With a Y default of 3, it answers 3 for any x.
    curve->SetValue(Math::CConstantFunction(curve->GetInfo().GetYInfo().GetDefault()));
    // A refused add does not return at once here, unlike in the parameter handler. The persistence
    // flags are still read, and the refusal shows in the result.
    result = m_model->AddCurve(id.GetString(), static_cast<CCurveObject*>(curve), mask, true) && result;
    ReadPersistenceFlags(id.GetString(), attributes);
    return result;
}

// Once the id is accepted, this handler answers true on every path.
bool CSkinModelFactory::OnStringStart(const Attributes& attributes)
{
    Core::CCharString id;
    if (!RequireId(attributes, "Cannot create string, id field is empty.", id))
        return false;
    // For strings the exposure answers yes or no instead of a mask, which is why a fixed 1 is
    // passed to AddString below.
    if (!GetExposure().IsRequired(id.GetString()))
        return true;
    if (!MayMakeObject())
        return true;
    auto* text = new CCaptureString;
    text->GetInfo().SetDefault(attributes.GetValue(Vocabulary::kDefault));
    ReadObjectInfo(text->GetInfo(), attributes, nullptr);
    // The start value is taken from the info, so the default has to be set before this.
    text->SetValue(text->GetInfo().GetDefault());
    m_model->AddString(id.GetString(), static_cast<CStringObject*>(text), 1, true);
    ReadPersistenceFlags(id.GetString(), attributes);
    return true;
}

bool CSkinModelFactory::OnFormulaParamStart(const Attributes& attributes)
{
    Core::CCharString id;
    if (!RequireId(attributes, "Cannot create param, id field is empty.", id))
        return false;
    // The formula is parsed before the exposure is asked, so a malformed formula is logged and
    // fails the element even when nothing needs the parameter.
    std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>> formula(
        ParseParametrizedConstantFormula(attributes.GetValue(Vocabulary::kFormula)));
    if (formula == nullptr)
    {
        LogInvalidFormula(Vocabulary::kFormulaParam, attributes, Vocabulary::kInvalidParamFormula);
        return false;
    }
    const int mask = GetExposure().GetMask(id.GetString());
    if (mask == 0)
        return true;
    if (!MayMakeObject())
        return true;
    // Up to here the unique_ptr frees the formula on each early return. Release passes it to the
    // new object, so formula is null from now on and must not be used below.
    auto* object = new CParametrizedCaptureParam(formula.release());
    bool result = ReadParamInfo(object->GetInfo(), attributes, nullptr);
    // The cast picks the TConstWrapper side of the formula object. OnParamStart passes its
    // CCaptureParam without such a cast.
    if (!m_model->AddParam(id.GetString(), static_cast<ISkinModel::TConstWrapper<float, ISkinModel::ParamInfo>*>(object),
                           mask, true))
        return false;
    ReadPersistenceFlags(id.GetString(), attributes);
    // Bindings are queued only once the model has accepted the object, because each command holds
    // its address until the links are made. A failed description does not prevent them, so the
    // formula is still connected when result is false.
    QueueFormulaBindings(m_commands, GetDictionary(), *object);
    return result;
}

bool CSkinModelFactory::OnFormulaCurveStart(const Attributes& attributes)
{
    Core::CCharString id;
    if (!RequireId(attributes, "Cannot create curve, id field is empty.", id))
        return false;
    // The parser has to know which name is the curve's own variable, so the attribute is read
    // here, with the default X variable when it is missing.
    std::unique_ptr<Math::TIParametrizedFunction<Math::IFunction>> formula(ParseParametrizedFunctionFormula(
        attributes.GetValue(Vocabulary::kFormula),
        VariableOr(attributes, Vocabulary::kVariable, Vocabulary::kDefaultXVariable)));
    if (formula == nullptr)
    {
        LogInvalidFormula(Vocabulary::kFormulaCurve, attributes, Vocabulary::kInvalidCurveFormula);
        return false;
    }
    // As with formula parameters, this comes after the parse, so a curve that is not exposed still
    // reports a bad formula.
    const int mask = GetExposure().GetCurveInfoMask(id.GetString());
    if (mask == 0)
        return true;
    if (!MayMakeObject())
        return true;
    auto* object = new CParametrizedCaptureCurve(formula.release());
    bool result = ReadParamInfo(object->GetInfo().GetXInfo(), attributes, Vocabulary::kXPrefix);
    // Both axes are read whatever the first one answers, and one failure is enough to make the
    // result false.
    result = ReadParamInfo(object->GetInfo().GetYInfo(), attributes, Vocabulary::kYPrefix) && result;
    if (!m_model->AddCurve(id.GetString(),
                           static_cast<ISkinModel::TConstWrapper<const Math::IFunction&, ISkinModel::CurveInfo>*>(object),
                           mask, true))
        return false;
    ReadPersistenceFlags(id.GetString(), attributes);
    QueueFormulaBindings(m_commands, GetDictionary(), *object);
    return result;
}

bool CSkinModelFactory::OnFormulaSurfaceStart(const Attributes& attributes)
{
    Core::CCharString id;
    if (!RequireId(attributes, "Cannot create surface, id field is empty.", id))
        return false;
    // A surface formula has two variables of its own. Each falls back to its default separately,
    // so an element may rename only one of them.
    std::unique_ptr<Math::TIParametrizedFunction<Math::IBinaryFunction>> formula(ParseParametrizedBinaryFunctionFormula(
        attributes.GetValue(Vocabulary::kFormula),
        VariableOr(attributes, Vocabulary::kXVariable, Vocabulary::kDefaultXVariable),
        VariableOr(attributes, Vocabulary::kYVariable, Vocabulary::kDefaultYVariable)));
    if (formula == nullptr)
    {
        LogInvalidFormula(Vocabulary::kFormulaSurface, attributes, Vocabulary::kInvalidSurfaceFormula);
        return false;
    }
    const int mask = GetExposure().GetSurfaceInfoMask(id.GetString());
    if (mask == 0)
        return true;
    if (!MayMakeObject())
        return true;
    auto* object = new CParametrizedCaptureSurface(formula.release());
    bool result = ReadParamInfo(object->GetInfo().GetXInfo(), attributes, Vocabulary::kXPrefix);
    result = ReadParamInfo(object->GetInfo().GetYInfo(), attributes, Vocabulary::kYPrefix) && result;
    // The third axis describes the surface's value, while X and Y describe its two variables. All
    // three are read even when an earlier one fails.
    result = ReadParamInfo(object->GetInfo().GetZInfo(), attributes, Vocabulary::kZPrefix) && result;
    if (!m_model->AddSurface(
            id.GetString(),
            static_cast<ISkinModel::TConstWrapper<const Math::IBinaryFunction&, ISkinModel::SurfaceInfo>*>(object),
            mask, true))
        return false;
    ReadPersistenceFlags(id.GetString(), attributes);
    // Done last, like in the other formula handlers: on a refused add, no command may be left
    // pointing at the object.
    QueueFormulaBindings(m_commands, GetDictionary(), *object);
    return result;
}

bool CSkinModelFactory::OnCurveValueParamStart(const Attributes& attributes)
{
    Core::CCharString id;
    if (!RequireId(attributes, "Cannot create curve, id field is empty.", id))
        return false;
    const int mask = GetExposure().GetMask(id.GetString());
    if (mask == 0)
        return true;
    if (!MayMakeObject())
        return true;
    // The object starts out on the model's not-found curve and parameter, so it has something to
    // refer to until the queued commands connect the real ones.
    auto* object = new CCaptureCurveValueParam(m_model->GetNotFoundCurve(), m_model->GetNotFoundParam());
    // The parameter is added before the two ids are checked. An element with a missing id
    // therefore answers false but still leaves its parameter in the model.
    if (!m_model->AddParam(id.GetString(), object, mask, true))
        return false;
    const char* curveId = attributes.GetValue(Vocabulary::kCurveId);
    // The curve is connected even when the X id turns out to be missing. With only a curve id, one
    // command is queued, the error is logged and the answer is false.
    if (curveId != nullptr)
        m_commands.AddLinkCommand(new TConnectCommand<CCaptureCurveValueParam, CConstCurveObject>(
            GetDictionary(), object, &CCaptureCurveValueParam::SetCurve, curveId));
    const char* xId = attributes.GetValue(Vocabulary::kXParamId);
    if (curveId != nullptr && xId != nullptr)
    {
        m_commands.AddLinkCommand(new TConnectCommand<CCaptureCurveValueParam, CConstParamObject>(
            GetDictionary(), object, &CCaptureCurveValueParam::SetXParam, xId));
        return true;
    }
    LogError("Cannot create curve, an id field is missing.");
    return false;
}

bool CSkinModelFactory::OnSurfaceValueParamStart(const Attributes& attributes)
{
    Core::CCharString id;
    if (!RequireId(attributes, "Cannot create surface, id field is empty.", id))
        return false;
    const int mask = GetExposure().GetMask(id.GetString());
    if (mask == 0)
        return true;
    if (!MayMakeObject())
        return true;
    auto* object = new CCaptureSurfaceValueParam(m_model->GetNotFoundSurface(), m_model->GetNotFoundParam(),
                                                 m_model->GetNotFoundParam());
    if (!m_model->AddParam(id.GetString(), object, mask, true))
        return false;
    // In attribute order; the first one missing ends the element.
    const char* surfaceId = attributes.GetValue(Vocabulary::kSurfaceId);
    // Each level queues its connection before looking for the next id. With a surface id and an X
    // id but no Y id, two commands are queued, then the error is logged and the answer is false,
    // while Y stays on the not-found parameter.
    if (surfaceId != nullptr)
    {
        m_commands.AddLinkCommand(new TConnectCommand<CCaptureSurfaceValueParam, CConstSurfaceObject>(
            GetDictionary(), object, &CCaptureSurfaceValueParam::SetSurface, surfaceId));
        const char* xId = attributes.GetValue(Vocabulary::kXParamId);
        if (xId != nullptr)
        {
            m_commands.AddLinkCommand(new TConnectCommand<CCaptureSurfaceValueParam, CConstParamObject>(
                GetDictionary(), object, &CCaptureSurfaceValueParam::SetXParam, xId));
            const char* yId = attributes.GetValue(Vocabulary::kYParamId);
            if (yId != nullptr)
            {
                m_commands.AddLinkCommand(new TConnectCommand<CCaptureSurfaceValueParam, CConstParamObject>(
                    GetDictionary(), object, &CCaptureSurfaceValueParam::SetYParam, yId));
                return true;
            }
        }
    }
    LogError("Cannot create surface, an id field is missing.");
    return false;
}

// A recording without a source would record nothing and queue a connection to no identifier: it is
// refused before anything is made.
bool CSkinModelFactory::OnCurveFromParamOverTimeStart(const Attributes& attributes)
{
    Core::CCharString id;
    if (!RequireId(attributes, "Cannot create curve, id field is empty.", id))
        return false;
    const int mask = GetExposure().GetCurveInfoMask(id.GetString());
    if (mask == 0)
        return true;
    // The source is checked only after the mask, so a recording that is not exposed and lacks a
    // source passes without an error. The id has to be non-empty as well as present.
    const char* paramId = attributes.GetValue(Vocabulary::kParamId);
    if (paramId == nullptr || *paramId == '\0')
    {
        LogError("Cannot create curve, an id field is missing.");
        return false;
    }
    if (!MayMakeObject())
        return true;
    // The recorder reads the not-found parameter until its link command runs, and it gets its
    // timing from the model's timer provider.
    auto* curve = new CCurveFromParamOverTime(m_model->GetNotFoundParam(), m_model->GetTimerProvider());
    // The settings are applied before the model sees the recorder, so it is added with its
    // duration, refresh time and paused state in place.
    const bool refreshRead = ReadRecordingSettings(*this, *curve, curve->GetInfo(), attributes);
    if (!m_model->AddCurve(id.GetString(), curve, mask, true))
        return false;
    ReadPersistenceFlags(id.GetString(), attributes);
    m_commands.AddLinkCommand(new TConnectByRefCommand<CCurveFromParamOverTime, CConstParamObject>(
        GetDictionary(), curve, &CCurveFromParamOverTime::Connect, paramId));
    // Checked only now, so that a recorder whose refresh setting failed is still in the model and
    // connected to its source. What it misses is the parameter for its paused state.
    if (!refreshRead)
        return false;
    // Has to follow ReadRecordingSettings, because the default of the new parameter is the paused
    // state set there.
    return AddPausedParameter(attributes, *curve);
}

bool CSkinModelFactory::OnSurfaceFromCurveOverTimeStart(const Attributes& attributes)
{
    Core::CCharString id;
    if (!RequireId(attributes, nullptr, id))
        return false;
    // The result is a surface although its source is a curve, so the surface mask decides whether
    // it is made.
    const int mask = GetExposure().GetSurfaceInfoMask(id.GetString());
    if (mask == 0)
        return true;
    const char* curveId = attributes.GetValue(Vocabulary::kCurveId);
    // Refused before the allocation, in the same way as a curve recorded from a parameter.
    if (curveId == nullptr || *curveId == '\0')
    {
        LogError("Cannot create surface, an id field is missing.");
        return false;
    }
    if (!MayMakeObject())
        return true;
    auto* surface = new CCaptureSurfaceFromCurveOverTime(m_model->GetNotFoundCurve(), m_model->GetTimerProvider());
    const bool refreshRead = ReadRecordingSettings(*this, *surface, surface->GetInfo(), attributes);
    if (!m_model->AddSurface(id.GetString(), surface, mask, true))
        return false;
    ReadPersistenceFlags(id.GetString(), attributes);
    // The command keeps a pointer to the surface, so it is queued only after the model has
    // accepted it.
    m_commands.AddLinkCommand(new TConnectByRefCommand<CCaptureSurfaceFromCurveOverTime, CConstCurveObject>(
        GetDictionary(), surface, &CCaptureSurfaceFromCurveOverTime::Connect, curveId));
    // The same order as for curve recordings: the surface stays added and connected, and only then
    // is the failure answered.
    if (!refreshRead)
        return false;
    return AddPausedParameter(attributes, *surface);
}

bool CSkinModelFactory::OnParamAnimatorStart(const Attributes& attributes)
{
    Core::CCharString id(attributes.GetValue(Vocabulary::kId));
    const Core::CCharString paramId(attributes.GetValue(Vocabulary::kParamId));
    // Both ids are checked before the exposure is asked. Unlike for the recordings, a missing
    // target is an error even when the animator is not exposed.
    if (id.GetLength() == 0 || paramId.GetLength() == 0)
    {
        LogError("Cannot create parameter animator, id field is empty.");
        return false;
    }
    const int mask = GetExposure().GetMask(id.GetString());
    if (mask == 0)
        return true;
    if (!MayMakeObject())
        return true;
    auto* animator = new CCaptureParamAnimation(m_model->GetTimerProvider(), nullptr);
    if (!m_model->AddParam(id.GetString(), animator, mask, true))
        return false;
    ReadPersistenceFlags(id.GetString(), attributes);
    // The model already has the animator as a parameter. This registers the same object a second
    // time through its disconnect-and-pause side, with false as the last argument where the script
    // connector in OnParamStart passes true.
    m_model->AddDisconnectable(static_cast<DataModel::IDisconnectAndPause*>(animator), false);
    // The target is a CParamObject, not the CConstParamObject that the recordings connect to as
    // their source.
    m_commands.AddLinkCommand(new TConnectByRefCommand<CCaptureParamAnimation, CParamObject>(
        GetDictionary(), animator, &CCaptureParamAnimation::Connect, paramId.GetString()));
    bool result = ReadRefreshTime(*animator, attributes, nullptr);
    // The enabled attribute is applied even when the refresh time failed, because the call comes
    // before && result.
    result = ReadEnabledAttribute(*animator, attributes, nullptr) && result;
    // Here -1 means that no duration was given, and the animator then keeps the one it was made
    // with. An attribute of -1 has the same effect, while 0 is passed on.
    const int duration = CNamedAttributes::GetIntValue(attributes, Vocabulary::kDurationMs, -1);
    if (duration != -1)
        animator->SetDuration(duration);
    return result;
}
} // namespace Orvak::SkinEngine

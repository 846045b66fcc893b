// The parameters that show the settings of the objects a MODEL creates: enabled and reverse flags,
// refresh periods, a recorder's paused state and the model's own "alive".

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/DataModel/Objects/CCaptureParamConnection.h"
#include "Orvak/DataModel/Objects/CCaptureParamLink.h"
#include "Orvak/DataModel/Objects/CCaptureSurfaceFromCurveOverTime.h"
#include "Orvak/DataModel/Objects/CCurveFromParamOverTime.h"
#include "Orvak/DataModel/Objects/CEnumToText.h"
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"
#include "Orvak/SkinEngine/Model/ISkinModel.h"
#include "Orvak/SkinEngine/Model/ISkinModelExposure.h"
#include "Orvak/SkinEngine/Model/ModelPropertyWrappers.h"
#include "Orvak/SkinEngine/Model/ModelVocabulary.h"

namespace Orvak::SkinEngine
{
using DataModel::Objects::CParamInfo;

namespace
{
// Upper end of the range shown for refresh times, in milliseconds: 1000 seconds. It describes the
// parameter only, and the attribute is not compared with it.
constexpr float kMaxRefreshTime = 1000000.0f;

// Two-state settings: 0 or 1, named by a two-word list. The type is set last, once the range is in.
CParamInfo DescribeFlag(const char* name, const char* texts, bool value)
{
    // The position of a word in the list is the value it stands for. With "disabled;enabled", 0
    // reads as disabled and 1 as enabled, so a value of true gives a default of 1.
    CParamInfo description;
    description.SetName(name);
    description.SetMin(0.0f);
    description.SetMax(1.0f);
    description.SetValueToText(new DataModel::Objects::CEnumToText(texts, 0), 1);
    description.SetDefault(value ? 1.0f : 0.0f);
    description.SetType(DataModel::Objects::kParamTypeBoolean);
    return description;
}

// Integer settings keep the two-decimal text they were made with.
CParamInfo DescribeInteger(const char* name, float min, float max, const char* unit, float value)
{
    CParamInfo description;
    description.SetName(name);
    description.SetMin(min);
    description.SetMax(max);
    description.SetUnit(unit);
    description.SetDefault(value);
    description.SetType(DataModel::Objects::kParamTypeInteger);
    return description;
}
} // namespace

// Builds the id under which a setting is exposed: the object's id, a dot, the prefix and the
// setting. Id "a", prefix "p" and setting "s" give "a.ps", and a null prefix gives "a.s". Callers
// test the mask: it is 0, with an empty string returned, when the element has no id or the setting
// is not exposed.
Core::CCharString CSkinModelFactory::SettingParameterId(const Attributes& attributes, const char* prefix,
                                                        const char* setting, int& mask)
{
    // Cleared first, so that the early return for a missing id also tells the caller to make
    // nothing.
    mask = 0;
    const char* id = attributes.GetValue(ModelVocabulary::kId);
    if (id == nullptr || *id == '\0')
        return {};
    Core::CCharString parameterId(id);
    parameterId.Append(".", true);
    parameterId.Append(prefix != nullptr ? prefix : "", true);
    parameterId.Append(setting, true);
    mask = GetExposure().GetMask(parameterId.GetString());
    return mask != 0 ? parameterId : Core::CCharString();
}

// The description is put in before the wrapper is added, so the model receives a parameter that
// already has its name, range and default. The answer is the model's own.
template <class Wrapper>
bool CSkinModelFactory::RegisterSetting(const char* id, int mask, Wrapper* wrapper, const CParamInfo& description)
{
    wrapper->GetOwnedInfo().SetInfo(description);
    return m_model->AddParam(id, wrapper, mask, true);
}

// The attribute is applied to the object in any case, and the parameter is made only if it is
// exposed. False therefore means that the model refused the parameter, not that the attribute was
// bad.
bool CSkinModelFactory::ReadEnabledAttribute(Core::IEnable& object, const Attributes& attributes, const char* prefix)
{
    Core::CCharString name(prefix != nullptr ? prefix : "");
    name.Append(ModelVocabulary::kEnabled, true);
    // An object is enabled unless the attribute matches kFalse, so an unrecognised word leaves it
    // enabled. The reverse flag below works the other way round and needs a match with kTrue.
    object.SetEnabled(
        !Containers::CNamedAttributes::ValueEquals(attributes, name.GetString(), ModelVocabulary::kFalse));
    int mask = 0;
    const Core::CCharString id = SettingParameterId(attributes, prefix, ModelVocabulary::kEnabled, mask);
    if (mask == 0)
        return true;
    // The wrapper gets the object's address and accessors, not a copy of the flag, so the
    // parameter depends on the object staying alive. The change event lets it follow changes made
    // elsewhere.
    auto* wrapper = new CEnabledWrapper(&object, &Core::IConstEnable::IsEnabled, &Core::IEnable::SetEnabled, nullptr,
                                        nullptr, &object.GetEnabledChangedEventProvider(), nullptr, nullptr);
    // IsEnabled is asked after SetEnabled above, so the default is the state the skin asked for.
    return RegisterSetting(id.GetString(), mask, wrapper,
                           DescribeFlag(id.GetString(), "disabled;enabled", object.IsEnabled()));
}

bool CSkinModelFactory::ReadReverseAttribute(DataModel::IReverse& object, const Attributes& attributes,
                                             const char* prefix)
{
    Core::CCharString name(prefix != nullptr ? prefix : "");
    name.Append(ModelVocabulary::kReverse, true);
    // Reversal has to be asked for: without a match with kTrue the object is set to normal, even
    // if it was reversed before.
    object.SetReversed(Containers::CNamedAttributes::ValueEquals(attributes, name.GetString(), ModelVocabulary::kTrue));
    int mask = 0;
    const Core::CCharString id = SettingParameterId(attributes, prefix, ModelVocabulary::kReverse, mask);
    if (mask == 0)
        return true;
    auto* wrapper =
        new CReverseWrapper(&object, &DataModel::IReverse::IsReversed, &DataModel::IReverse::SetReversed, nullptr,
                            nullptr, &object.GetReversedChangedEventProvider(), nullptr, nullptr);
    return RegisterSetting(id.GetString(), mask, wrapper,
                           DescribeFlag(id.GetString(), "normal;reverse", object.IsReversed()));
}

// The last argument is a whole attribute name, not a prefix as in the two methods above. Null
// stands for kRefreshTimeMs. The same name also ends the id of the exposed parameter.
bool CSkinModelFactory::ReadRefreshTime(Core::IRefreshTime& object, const Attributes& attributes, const char* name)
{
    const char* attribute = name != nullptr ? name : ModelVocabulary::kRefreshTimeMs;
    // Read before the new time is set, because it serves twice: as the fallback when the attribute
    // is missing and as the default of the parameter. An object at 50 with an attribute of 200
    // runs at 200, while the parameter's default is 50.
    const int before = object.GetRefreshTime();
    object.SetRefreshTime(Containers::CNamedAttributes::GetIntValue(attributes, attribute, before));
    int mask = 0;
    const Core::CCharString id = SettingParameterId(attributes, nullptr, attribute, mask);
    if (mask == 0)
        return true;
    // No change event is passed here, unlike for the enabled and reverse flags.
    auto* wrapper = new CRefreshTimeWrapper(&object, &Core::IRefreshTime::GetRefreshTime,
                                            &Core::IRefreshTime::SetRefreshTime, nullptr, nullptr, nullptr, nullptr,
                                            nullptr);
    return RegisterSetting(id.GetString(), mask, wrapper,
                           DescribeInteger(id.GetString(), 0.0f, kMaxRefreshTime, "ms", static_cast<float>(before)));
}

// Only shows the paused state and does not read the attribute, so the recorder has to be set up
// before the call.
bool CSkinModelFactory::AddPausedParameter(const Attributes& attributes,
                                           DataModel::Objects::CCurveFromParamOverTime& recorder)
{
    int mask = 0;
    const Core::CCharString id = SettingParameterId(attributes, nullptr, ModelVocabulary::kPaused, mask);
    if (mask == 0)
        return true;
    auto* wrapper = new CCurveRecorderPausedWrapper(&recorder, &DataModel::Objects::CCurveFromParamOverTime::IsPaused,
                                                    &DataModel::Objects::CCurveFromParamOverTime::SetPaused, nullptr,
                                                    nullptr, nullptr, nullptr, nullptr);
    return RegisterSetting(id.GetString(), mask, wrapper,
                           DescribeFlag(id.GetString(), "running;paused", recorder.IsPaused()));
}

// The wrapper takes pointers to members of one recorder class, so surface recorders need this
// overload with their own wrapper type. The steps are those of the curve version.
bool CSkinModelFactory::AddPausedParameter(const Attributes& attributes,
                                           DataModel::Objects::CCaptureSurfaceFromCurveOverTime& recorder)
{
    int mask = 0;
    const Core::CCharString id = SettingParameterId(attributes, nullptr, ModelVocabulary::kPaused, mask);
    if (mask == 0)
        return true;
    auto* wrapper = new CSurfaceRecorderPausedWrapper(
        &recorder, &DataModel::Objects::CCaptureSurfaceFromCurveOverTime::IsPaused,
        &DataModel::Objects::CCaptureSurfaceFromCurveOverTime::SetPaused, nullptr, nullptr, nullptr, nullptr, nullptr);
    return RegisterSetting(id.GetString(), mask, wrapper,
                           DescribeFlag(id.GetString(), "running;paused", recorder.IsPaused()));
}

// The mode attribute is not read here. The default comes from IsDiffMode, so the caller has to set
// the link's mode first. A mode that is not exposed counts as success.
bool CSkinModelFactory::AddModeParameter(const Attributes& attributes, DataModel::Objects::CCaptureParamLink& link)
{
    int mask = 0;
    const Core::CCharString id = SettingParameterId(attributes, nullptr, ModelVocabulary::kMode, mask);
    if (mask == 0)
        return true;
    auto* wrapper = new CParamLinkModeWrapper(&link, &DataModel::Objects::CCaptureParamLink::IsDiffMode,
                                              &DataModel::Objects::CCaptureParamLink::SetDiffMode, nullptr, nullptr,
                                              nullptr, nullptr, nullptr);
    return RegisterSetting(id.GetString(), mask, wrapper, DescribeFlag(id.GetString(), "normal;diff", link.IsDiffMode()));
}

// The counterpart for connections, with the same id, texts and order of steps as for links, but
// through the wrapper for the connection's own accessors.
bool CSkinModelFactory::AddModeParameter(const Attributes& attributes,
                                         DataModel::Objects::CCaptureParamConnection& connection)
{
    int mask = 0;
    const Core::CCharString id = SettingParameterId(attributes, nullptr, ModelVocabulary::kMode, mask);
    if (mask == 0)
        return true;
    auto* wrapper = new CParamConnectionModeWrapper(
        &connection, &DataModel::Objects::CCaptureParamConnection::IsDiffMode,
        &DataModel::Objects::CCaptureParamConnection::SetDiffMode, nullptr, nullptr, nullptr, nullptr, nullptr);
    return RegisterSetting(id.GetString(), mask, wrapper,
                           DescribeFlag(id.GetString(), "normal;diff", connection.IsDiffMode()));
}

// Registered with the object, its description and its default whatever the skin asked for.
bool CSkinModelFactory::AddAliveParameter()
{
    // Seen through IConstEnable, the model offers a getter only. The wrapper below gets no setter,
    // so this parameter shows the state but cannot change it.
    Core::IConstEnable& model = *m_model;
    auto* wrapper = new CConstEnabledWrapper(&model, &Core::IConstEnable::IsEnabled,
                                             &m_model->GetEnabledChangedEventProvider(), nullptr, nullptr);
    // The default is fixed at 0, "asleep", and is not taken from the model's present state as the
    // other flags take theirs.
    CParamInfo description = DescribeFlag(ModelVocabulary::kAlive, "asleep;alive", false);
    wrapper->GetOwnedInfo().SetInfo(description);
    // The id is the bare setting name, with no object id or dot before it, and the mask is a fixed
    // 7 because the exposure is not asked.
    return m_model->AddParam(ModelVocabulary::kAlive, static_cast<ISkinModel::TConstWrapper<float, ISkinModel::ParamInfo>*>(wrapper), 7, true);
}
} // namespace Orvak::SkinEngine

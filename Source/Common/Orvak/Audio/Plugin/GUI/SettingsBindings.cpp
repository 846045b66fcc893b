/*
 * Builds the adapters that let parameter widgets edit plain settings objects. A typical Bind
 * function pairs the object's getter and setter in a wrapper, then attaches a description of type,
 * range and default before handing the wrapper to the caller. The wrapper works on the object
 * through a pointer, so the setting itself stays the single store of the value. The curve name
 * table supplies the text for the codes that the curve binding edits.
 */
#include "Orvak/Audio/Plugin/GUI/SettingsBindings.h"

#include "Orvak/DataModel/TCaptureValueWrapperImpl.h"

namespace Orvak::DataModel
{
// These definitions match the extern template declarations in the header, which stop other units
// from instantiating the wrappers implicitly; dropping one here can leave those units with
// unresolved symbols. Explicit instantiation doesn't extend to the members of base classes, so the
// const wrapper is named separately from the writable one.
template class TConstCaptureValueWrapper<Audio::Plugin::CSettingFlag, Objects::IConstParamInfo,
                                         Objects::CParamInfo, bool, Core::CEventProvider>;
template class TCaptureValueWrapper<Audio::Plugin::CSettingFlag, Objects::IConstParamInfo, Objects::CParamInfo,
                                    bool, bool, Core::CEventProvider>;
template class TConstCaptureValueWrapper<Audio::Plugin::CSettingNumber, Objects::IConstParamInfo,
                                         Objects::CParamInfo, double, Core::CEventProvider>;
template class TCaptureValueWrapper<Audio::Plugin::CSettingNumber, Objects::IConstParamInfo, Objects::CParamInfo,
                                    double, double, Core::CEventProvider>;
template class TConstCaptureValueWrapper<Objects::CCaptureParam, Objects::IConstParamInfo, Objects::CParamInfo, float,
                                         Core::CEventProvider>;
template class TCaptureValueWrapper<Objects::CCaptureParam, Objects::IConstParamInfo, Objects::CParamInfo, float, float,
                                    Core::CEventProvider>;
// The curve is read as the enum but written as an int, matching GetCurve and SetCurve, hence the
// differing value types in the next instantiation.
template class TConstCaptureValueWrapper<Audio::Plugin::IMIDICCSetting, Objects::IConstParamInfo, Objects::CParamInfo,
                                         Objects::EParamValueCurve, Core::CEventProvider>;
template class TCaptureValueWrapper<Audio::Plugin::IMIDICCSetting, Objects::IConstParamInfo, Objects::CParamInfo,
                                    Objects::EParamValueCurve, int, Core::CEventProvider>;
} // namespace Orvak::DataModel

namespace Orvak::Audio::Plugin
{
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::kParamTypeBoolean;
using DataModel::Objects::kParamTypeContinuous;
using DataModel::Objects::kParamTypeInteger;

namespace
{
// Position is the curve code: 0 is "Fast 5", 6 is "Linear" and 12 is "Slow 5". Reordering the
// names would relabel existing codes. If the count grows without new names, the extra entries are
// null pointers.
constexpr const char* kResponseCurveDisplayNames[DataModel::Objects::kParamValueCurveCount] = {
    "Fast 5", "Fast 4", "Fast 3", "Fast 2", "Fast 1", "Fast",   "Linear",
    "Slow",   "Slow 1", "Slow 2", "Slow 3", "Slow 4", "Slow 5",
};

template <class Binding>
std::unique_ptr<Binding> Described(std::unique_ptr<Binding> binding, const CParamInfo& info)
{
    // Done before the binding leaves the function, so no caller receives one without its
    // description.
    binding->GetOwnedInfo().SetInfo(info);
    return binding;
}
} // namespace

const char* GetResponseCurveDisplayName(int code)
{
    // Both ends are tested before indexing, so -1 and the count itself give null instead of
    // reading outside the table.
    if (code < 0 || code >= DataModel::Objects::kParamValueCurveCount)
        return nullptr;
    return kResponseCurveDisplayNames[code];
}

// Nothing here checks that min is below max or that the default lies between them; the caller must
// pass a consistent set.
CParamInfo MakeSettingInfo(int type, float min, float max, float defaultValue)
{
    // Built continuous first, so that the type set afterwards keeps the continuous formatter.
    CParamInfo info;
    info.SetMin(min);
    info.SetMax(max);
    info.SetDefault(defaultValue);
    info.SetType(type);
    return info;
}

std::unique_ptr<CFlagBinding> BindFlag(CSettingFlag& flag)
{
    // The five nulls take the places where BindParam passes the capture and release methods and
    // the three event providers; a plain value is bound with its getter and setter alone.
    return Described(std::make_unique<CFlagBinding>(&flag, &CSettingFlag::GetValue, &CSettingFlag::SetValue, nullptr,
                                                    nullptr, nullptr, nullptr, nullptr),
                     MakeSettingInfo(kParamTypeBoolean, 0.0f, 1.0f, 0.0f));
}

std::unique_ptr<CNumberBinding> BindRefreshRate(CSettingNumber& rate)
{
    return Described(std::make_unique<CNumberBinding>(&rate, &CSettingNumber::GetValue, &CSettingNumber::SetValue,
                                                      nullptr, nullptr, nullptr, nullptr, nullptr),
                     MakeSettingInfo(kParamTypeContinuous, 1.0f, 500.0f, 20.0f));
}

std::unique_ptr<CEnableValueWrapper> BindEnabled(Core::IEnable& enable)
{
    return Described(std::make_unique<CEnableValueWrapper>(&enable, &Core::IConstEnable::IsEnabled,
                                                           &Core::IEnable::SetEnabled, nullptr, nullptr, nullptr,
                                                           nullptr, nullptr),
                     MakeSettingInfo(kParamTypeBoolean, 0.0f, 1.0f, 0.0f));
}

std::unique_ptr<CParamBinding> BindParam(CCaptureParam& param)
{
    // Here the capture methods and events are the parameter's own, and the description comes from
    // it too, so its range isn't restated.
    return Described(std::make_unique<CParamBinding>(&param, &CCaptureParam::GetValue, &CCaptureParam::SetValue,
                                                     &CCaptureParam::Capture, &CCaptureParam::Release,
                                                     &param.GetValueSetEventProvider(),
                                                     &param.GetCaptureEventProvider(),
                                                     &param.GetReleaseEventProvider()),
                     param.GetInfo());
}

std::unique_ptr<CMIDICCSettingIntWrapper> BindChannel(IMIDICCSetting& setting, bool output)
{
    // The lower bound doubles as the default: an output gets 1 to 16 starting at 1, an input 0 to
    // 16 starting at 0.
    const float lowest = output ? 1.0f : 0.0f;
    return Described(std::make_unique<CMIDICCSettingIntWrapper>(&setting, &IMIDICCSetting::GetChannel,
                                                                &IMIDICCSetting::SetChannel, nullptr, nullptr,
                                                                nullptr, nullptr, nullptr),
                     MakeSettingInfo(kParamTypeInteger, lowest, 16.0f, lowest));
}

std::unique_ptr<CMIDICCSettingIntWrapper> BindControllerNumber(IMIDICCSetting& setting)
{
    // Same wrapper type as the channel binding; only the member pointers and the description tell
    // the two apart.
    return Described(std::make_unique<CMIDICCSettingIntWrapper>(&setting, &IMIDICCSetting::GetNumber,
                                                                &IMIDICCSetting::SetNumber, nullptr, nullptr,
                                                                nullptr, nullptr, nullptr),
                     MakeSettingInfo(kParamTypeInteger, 0.0f, 127.0f, 65.0f));
}

std::unique_ptr<CCurveBinding> BindCurve(IMIDICCSetting& setting)
{
    // The upper bound 12 is a literal, while the name table is sized by the curve count, so adding
    // a curve means changing both.
    return Described(std::make_unique<CCurveBinding>(&setting, &IMIDICCSetting::GetCurve, &IMIDICCSetting::SetCurve,
                                                     nullptr, nullptr, nullptr, nullptr, nullptr),
                     MakeSettingInfo(kParamTypeInteger, 0.0f, 12.0f,
                                     static_cast<float>(DataModel::Objects::kParamValueCurveLinear)));
}
} // namespace Orvak::Audio::Plugin

#pragma once

#include "Orvak/Audio/Plugin/PluginValueWrappers.h"
#include "Orvak/Core/TValue.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"

#include <memory>

// The bindings through which the settings panes' parameter widgets edit plain settings: a flag, a
// number, a parameter of a pane, or a field of a MIDI control-change record, each seen as a float
// parameter with a description of its own that keeps the widget within range. The bindings check
// no range themselves; every SetValue through a binding without an object event notifies, changed
// or not.

namespace Orvak::Audio::Plugin
{
using CSettingFlag = Core::TValue<bool, Core::CEventProvider>;
using CSettingNumber = Core::TValue<double, Core::CEventProvider>;

using CFlagBinding =
    DataModel::TCaptureValueWrapper<CSettingFlag, IConstParamInfo, CParamInfo, bool, bool, Core::CEventProvider>;
using CNumberBinding =
    DataModel::TCaptureValueWrapper<CSettingNumber, IConstParamInfo, CParamInfo, double, double, Core::CEventProvider>;
using CParamBinding = DataModel::TCaptureValueWrapper<DataModel::Objects::CCaptureParam, IConstParamInfo, CParamInfo,
                                                      float, float, Core::CEventProvider>;
using CCurveBinding = DataModel::TCaptureValueWrapper<IMIDICCSetting, IConstParamInfo, CParamInfo,
                                                      DataModel::Objects::EParamValueCurve, int, Core::CEventProvider>;

// The response curves' names as the settings show them, in code order, so that a list's index is the
// code; null for a code outside 0..12.
[[nodiscard]] const char* GetResponseCurveDisplayName(int code);

// A description of the type, range and default, with the continuous "%.2f" formatter kept.
[[nodiscard]] CParamInfo MakeSettingInfo(int type, float min, float max, float defaultValue);

// Bindings over the pane's objects, described as the settings dialog shows them. The object must
// outlive the binding.
[[nodiscard]] std::unique_ptr<CFlagBinding> BindFlag(CSettingFlag& flag);
// The output data refresh rate in Hz: continuous, 1 to 500, default 20.
[[nodiscard]] std::unique_ptr<CNumberBinding> BindRefreshRate(CSettingNumber& rate);
// A widget's or a record's enabled state, as a boolean.
[[nodiscard]] std::unique_ptr<CEnableValueWrapper> BindEnabled(Core::IEnable& enable);
// A pane's own parameter: its value-set event is the binding's change event, so a write of the same
// value is passed on too; captures go through the parameter. The description is the parameter's.
[[nodiscard]] std::unique_ptr<CParamBinding> BindParam(DataModel::Objects::CCaptureParam& param);
// A MIDI record's channel: 1 to 16 on an output, 0 (any) to 16 on an input.
[[nodiscard]] std::unique_ptr<CMIDICCSettingIntWrapper> BindChannel(IMIDICCSetting& setting, bool output);
// A MIDI record's controller number: 0 to 127, default 65.
[[nodiscard]] std::unique_ptr<CMIDICCSettingIntWrapper> BindControllerNumber(IMIDICCSetting& setting);
// A MIDI record's response curve: 0 to 12, default linear.
[[nodiscard]] std::unique_ptr<CCurveBinding> BindCurve(IMIDICCSetting& setting);
} // namespace Orvak::Audio::Plugin

namespace Orvak::DataModel
{
extern template class TConstCaptureValueWrapper<Audio::Plugin::CSettingFlag, Objects::IConstParamInfo,
                                                Objects::CParamInfo, bool, Core::CEventProvider>;
extern template class TCaptureValueWrapper<Audio::Plugin::CSettingFlag, Objects::IConstParamInfo,
                                           Objects::CParamInfo, bool, bool, Core::CEventProvider>;
extern template class TConstCaptureValueWrapper<Audio::Plugin::CSettingNumber, Objects::IConstParamInfo,
                                                Objects::CParamInfo, double, Core::CEventProvider>;
extern template class TCaptureValueWrapper<Audio::Plugin::CSettingNumber, Objects::IConstParamInfo,
                                           Objects::CParamInfo, double, double, Core::CEventProvider>;
extern template class TConstCaptureValueWrapper<Objects::CCaptureParam, Objects::IConstParamInfo, Objects::CParamInfo,
                                                float, Core::CEventProvider>;
extern template class TCaptureValueWrapper<Objects::CCaptureParam, Objects::IConstParamInfo, Objects::CParamInfo,
                                           float, float, Core::CEventProvider>;
extern template class TConstCaptureValueWrapper<Audio::Plugin::IMIDICCSetting, Objects::IConstParamInfo,
                                                Objects::CParamInfo, Objects::EParamValueCurve, Core::CEventProvider>;
extern template class TCaptureValueWrapper<Audio::Plugin::IMIDICCSetting, Objects::IConstParamInfo,
                                           Objects::CParamInfo, Objects::EParamValueCurve, int, Core::CEventProvider>;
} // namespace Orvak::DataModel

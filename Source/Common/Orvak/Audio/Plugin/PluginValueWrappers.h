/*
 * Names the wrapper types and promises that their code is compiled elsewhere. Each alias fixes the
 * wrapped interface, the parameter description, the value type and the event provider; the extern
 * declarations below then keep including sources from instantiating the same specializations. The
 * aliases and those declarations have to agree argument for argument, because a different event
 * provider or value type makes a different class that the promise does not cover.
 */
#pragma once

#include "Orvak/Audio/Plugin/IMIDICCMessage.h"
#include "Orvak/Audio/Plugin/IMIDICCSetting.h"
#include "Orvak/DataModel/TCaptureValueWrapper.h"
#include "Orvak/System/CMTEventProvider.h"

// The value wrappers through which skins and the settings dialog reach the plug-in's MIDI records: the
// enabled state, channel, controller number and range of a MIDI control-change setting, and the channel and
// controller of the last message received.

namespace Orvak::Audio::Plugin
{
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

using CEnableValueWrapper =
    DataModel::TCaptureValueWrapper<Core::IEnable, IConstParamInfo, CParamInfo, bool, bool, System::CMTEventProvider>;
using CMIDICCSettingIntWrapper =
    DataModel::TCaptureValueWrapper<IMIDICCSetting, IConstParamInfo, CParamInfo, int, int, System::CMTEventProvider>;
using CMIDICCSettingFloatWrapper =
    DataModel::TCaptureValueWrapper<IMIDICCSetting, IConstParamInfo, CParamInfo, float, float, Core::CEventProvider>;
using CMIDICCMessageIntWrapper =
    DataModel::TConstCaptureValueWrapper<IConstMIDICCMessage, IConstParamInfo, CParamInfo, int, Core::CEventProvider>;
} // namespace Orvak::Audio::Plugin

namespace Orvak::DataModel
{
// Each declaration from here on needs its matching definition in PluginValueWrappers.cpp; without
// it, the use of a member that is not inlined fails at link time.
extern template class TConstCaptureValueWrapper<Core::IEnable, Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                                System::CMTEventProvider>;
extern template class TCaptureValueWrapper<Core::IEnable, Objects::IConstParamInfo, Objects::CParamInfo, bool, bool,
                                           System::CMTEventProvider>;
extern template class TConstCaptureValueWrapper<Audio::Plugin::IMIDICCSetting, Objects::IConstParamInfo,
                                                Objects::CParamInfo, int, System::CMTEventProvider>;
extern template class TCaptureValueWrapper<Audio::Plugin::IMIDICCSetting, Objects::IConstParamInfo, Objects::CParamInfo,
                                           int, int, System::CMTEventProvider>;
// The float wrappers use Core::CEventProvider where the int ones of the same setting use
// System::CMTEventProvider, so the two kinds are not interchangeable.
extern template class TConstCaptureValueWrapper<Audio::Plugin::IMIDICCSetting, Objects::IConstParamInfo,
                                                Objects::CParamInfo, float, Core::CEventProvider>;
extern template class TCaptureValueWrapper<Audio::Plugin::IMIDICCSetting, Objects::IConstParamInfo, Objects::CParamInfo,
                                           float, float, Core::CEventProvider>;
extern template class TConstCaptureValueWrapper<Audio::Plugin::IConstMIDICCMessage, Objects::IConstParamInfo,
                                                Objects::CParamInfo, int, Core::CEventProvider>;
} // namespace Orvak::DataModel

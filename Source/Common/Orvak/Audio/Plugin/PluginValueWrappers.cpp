/*
 * Compiles the wrapper code for the plug-in's MIDI records in this one place, so that sources
 * including the header link to it instead of generating it again. An explicit instantiation covers
 * just the specialization it names, so the read-only and the writable form are each listed.
 */
#include "Orvak/Audio/Plugin/PluginValueWrappers.h"

#include "Orvak/DataModel/TCaptureValueWrapperImpl.h"

namespace Orvak::DataModel
{
template class TConstCaptureValueWrapper<Core::IEnable, Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                         System::CMTEventProvider>;
template class TCaptureValueWrapper<Core::IEnable, Objects::IConstParamInfo, Objects::CParamInfo, bool, bool,
                                    System::CMTEventProvider>;
template class TConstCaptureValueWrapper<Audio::Plugin::IMIDICCSetting, Objects::IConstParamInfo, Objects::CParamInfo,
                                         int, System::CMTEventProvider>;
template class TCaptureValueWrapper<Audio::Plugin::IMIDICCSetting, Objects::IConstParamInfo, Objects::CParamInfo, int,
                                    int, System::CMTEventProvider>;
template class TConstCaptureValueWrapper<Audio::Plugin::IMIDICCSetting, Objects::IConstParamInfo, Objects::CParamInfo,
                                         float, Core::CEventProvider>;
template class TCaptureValueWrapper<Audio::Plugin::IMIDICCSetting, Objects::IConstParamInfo, Objects::CParamInfo, float,
                                    float, Core::CEventProvider>;
// The last message has only a read-only form here, since its wrapper alias is the const one; a
// writable one would need its own line.
template class TConstCaptureValueWrapper<Audio::Plugin::IConstMIDICCMessage, Objects::IConstParamInfo,
                                         Objects::CParamInfo, int, Core::CEventProvider>;
} // namespace Orvak::DataModel

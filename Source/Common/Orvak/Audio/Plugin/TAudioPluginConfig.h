#pragma once

#include "Orvak/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Orvak/Audio/Plugin/IAudioPluginStaticSettings.h"

#include <mutex>
#include <utility>

namespace Orvak::Audio::Plugin
{
// The host name of the maker's web site: the editor's about box names it, and the update and skin
// pages are on it.
inline constexpr const char* kMakerWebHost = "www.velmora-audio.example";

// The module's shared configuration over a kind of file paths: the paths are built first, the
// global settings over them. Initialize does its work once, whichever instance calls it first and
// from whichever thread; nothing is saved at destruction.
template <class TFilePaths>
class TAudioPluginConfig : public IAudioPluginStaticSettings
{
public:
    // The file paths are made with the arguments.
    template <class... TArguments>
    explicit TAudioPluginConfig(TArguments&&... arguments)
        : m_initialized(false), m_filePaths(std::forward<TArguments>(arguments)...), m_settings(&m_filePaths)
    {
    }
    TAudioPluginConfig(const TAudioPluginConfig&) = delete;
    TAudioPluginConfig& operator=(const TAudioPluginConfig&) = delete;
    ~TAudioPluginConfig() override = default;

    void Initialize(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>* inputs,
                    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>* outputs) override
    {
        std::lock_guard<std::mutex> lock(m_initializing);
        if (m_initialized)
            return;
        const Containers::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> none;
        m_settings.SetParamsInfo(inputs ? *inputs : none, outputs ? *outputs : none);
        m_settings.Load();
        m_initialized = true;
    }

    CAudioPluginDefaultSettings& GetDefaultSettings() override { return m_settings; }
    IAudioPluginDataPath& GetFilePaths() override { return m_filePaths; }

private:
    bool m_initialized;
    std::mutex m_initializing;
    TFilePaths m_filePaths;
    CAudioPluginDefaultSettings m_settings;
};

class CAudioPluginDllFilePaths;

// The configuration of the module that holds this code, built on first use and destroyed at exit.
[[nodiscard]] IAudioPluginStaticSettings& GetAudioPluginConfig();
} // namespace Orvak::Audio::Plugin

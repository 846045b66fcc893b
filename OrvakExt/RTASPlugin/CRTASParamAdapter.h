#pragma once

#include "Orvak/Audio/Plugin/CSnapshotEventProvider.h"
#include "Orvak/Audio/Plugin/IPluginGUIConnections.h"
#include "Orvak/DataModel/TICaptureObject.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"

#include <stdint.h>

#include <atomic>
#include <cstring>
#include <memory>

class CProcess;

namespace OrvakExt::RTASPlugin
{
using ParamInfos = Orvak::Containers::IVector<Orvak::DataModel::Objects::IConstParamInfo>;

// The framework's side of one host control: a parameter object whose value is the host control's,
// cached as a float. Changes made by the framework (editor, MIDI input, automation output) go to the
// host; changes from the host are announced to the framework. The cached value and the capture flag
// are read and written on the audio thread and the main thread without a lock, and the events notify
// without one: their listeners run on the thread that changed the value, the audio thread included.
class CRTASParamAdapter final
    : public virtual Orvak::DataModel::TICaptureObject<float, Orvak::DataModel::Objects::IConstParamInfo>
{
public:
    CRTASParamAdapter() = default;
    CRTASParamAdapter(const CRTASParamAdapter&) = delete;
    CRTASParamAdapter& operator=(const CRTASParamAdapter&) = delete;
    ~CRTASParamAdapter() override;

    // Binds the adapter to description `index` and host control `control` of the process; the cached
    // value becomes the description's default. Every later change of the cached value is counted in
    // `changes` when given. Done once, before any other thread sees the adapter.
    void Bind(CProcess* process, ParamInfos* infos, int index, int32_t control,
              std::atomic<uint32_t>* changes = nullptr);

    Orvak::Core::IEventProvider& GetValueChangedEventProvider() override { return m_valueChanged; }
    [[nodiscard]] float GetValue() const override { return ValueOf(m_cached.load(std::memory_order_relaxed)); }
    [[nodiscard]] const Orvak::DataModel::Objects::IConstParamInfo& GetInfo() const override;
    Orvak::DataModel::Objects::IConstParamInfo& GetInfo() override;
    // The framework sets the parameter: recorded by the host as automation.
    void SetValue(float value) override;
    void Capture() override;
    void Release() override;
    [[nodiscard]] bool IsCaptured() const override { return m_captured.load(std::memory_order_relaxed); }
    Orvak::Core::IEventProvider& GetCaptureEventProvider() override { return m_captureStarted; }
    Orvak::Core::IEventProvider& GetReleaseEventProvider() override { return m_captureReleased; }

    // The host holds a new control value. The echo of a value this adapter sent changes nothing.
    void OnHostValueChanged(int32_t value);
    // The analyser publishes an output value: the host's control follows, without automation.
    void UpdateFromFilter(float value);

    [[nodiscard]] int32_t GetControlNumber() const { return m_control; }
    // The host control value of a parameter value, and back.
    [[nodiscard]] int32_t ToControlValue(float value) const;
    [[nodiscard]] float FromControlValue(int32_t value) const;

private:
    // The cached value and its host control value as one word (the value's bits low, the control
    // value high), so that the two always belong together whichever thread stored them last.
    static uint64_t Pack(float value, int32_t control);
    static float ValueOf(uint64_t cached)
    {
        const auto bits = static_cast<uint32_t>(cached);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    static int32_t ControlOf(uint64_t cached) { return static_cast<int32_t>(static_cast<uint32_t>(cached >> 32)); }

    // Caches the value with its control value when it differs from the cached one (NaN never
    // differs); true when it did, with the control value in `control`.
    bool Store(float value, int32_t& control);
    void Cache(float value, int32_t control);

    int32_t m_control = 0;
    int m_index = 0;
    CProcess* m_process = nullptr;
    ParamInfos* m_infos = nullptr;
    std::atomic<uint32_t>* m_changes = nullptr;
    // Notified from the audio thread too, which must not wait for an editor thread: lock-free.
    Orvak::Audio::Plugin::CSnapshotEventProvider m_valueChanged;
    Orvak::Audio::Plugin::CSnapshotEventProvider m_captureStarted;
    Orvak::Audio::Plugin::CSnapshotEventProvider m_captureReleased;
    std::atomic<bool> m_captured{false};
    std::atomic<uint64_t> m_cached{0};
};

// The adapters of one direction, one per parameter description, as the parameter objects the plug-in
// internals are connected to. Sized once by Fill and never resized, so the audio thread may hold on
// to any adapter.
class CRTASParamsAdapter : public Orvak::Audio::Plugin::IParamObjects
{
public:
    using Item = Orvak::DataModel::TICaptureObject<float, Orvak::DataModel::Objects::IConstParamInfo>;

    CRTASParamsAdapter() = default;
    CRTASParamsAdapter(const CRTASParamsAdapter&) = delete;
    CRTASParamsAdapter& operator=(const CRTASParamsAdapter&) = delete;
    ~CRTASParamsAdapter() override;

    // One adapter per description, standing for host controls firstControl, firstControl + 1, ...
    // With countChanges, the collection counts every change of the adapters' values.
    void Fill(CProcess* process, ParamInfos& infos, int32_t firstControl, bool countChanges = false);

    [[nodiscard]] int GetCount() const override { return m_count; }
    // No range test: callers stay below GetCount.
    [[nodiscard]] const Item& GetItem(int index) const override { return m_adapters[index]; }
    Item& GetItem(int index) override { return m_adapters[index]; }
    [[nodiscard]] CRTASParamAdapter& Get(int index) { return m_adapters[index]; }
    [[nodiscard]] const CRTASParamAdapter& Get(int index) const { return m_adapters[index]; }
    // With counted changes, changes whenever an adapter's cached value changes: a reader that saw the
    // same count before has read every value as it stands.
    [[nodiscard]] uint32_t GetChangeCount() const { return m_changes.load(std::memory_order_acquire); }

private:
    std::unique_ptr<CRTASParamAdapter[]> m_adapters;
    int m_count = 0;
    std::atomic<uint32_t> m_changes{0};
};

// The adapters of the output parameters: the framework only reads them, the analyser writes them.
class CConstRTASParamsAdapter final : public CRTASParamsAdapter
{
};
} // namespace OrvakExt::RTASPlugin

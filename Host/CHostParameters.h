#pragma once

#include "Orvak/Audio/Plugin/IPluginGUIConnections.h"
#include "Orvak/DataModel/TICaptureObject.h"
#include "Orvak/System/CMTEventProvider.h"

#include <atomic>
#include <memory>

namespace Host
{
// One of the host's parameter objects: a value within its description's range, read by the audio
// thread without a lock while other threads set it, whose events fire in the setter's thread.
class CHostParameter final
    : public virtual Orvak::DataModel::TICaptureObject<float, Orvak::DataModel::Objects::IConstParamInfo>
{
public:
    CHostParameter() = default;
    CHostParameter(const CHostParameter&) = delete;
    CHostParameter& operator=(const CHostParameter&) = delete;

    // Takes the description (which must outlive the object) and its default.
    void Describe(Orvak::DataModel::Objects::IConstParamInfo& info);

    Orvak::Core::IEventProvider& GetValueChangedEventProvider() override { return m_valueChanged; }
    [[nodiscard]] float GetValue() const override { return m_value.load(std::memory_order_relaxed); }
    // Kept within the range; a NaN changes nothing. The event fires only on a change.
    void SetValue(float value) override;
    [[nodiscard]] const Orvak::DataModel::Objects::IConstParamInfo& GetInfo() const override { return *m_info; }
    Orvak::DataModel::Objects::IConstParamInfo& GetInfo() override { return *m_info; }
    void Capture() override;
    void Release() override;
    [[nodiscard]] bool IsCaptured() const override { return m_captured.load(); }
    Orvak::Core::IEventProvider& GetCaptureEventProvider() override { return m_captureStarted; }
    Orvak::Core::IEventProvider& GetReleaseEventProvider() override { return m_captureReleased; }

private:
    Orvak::DataModel::Objects::IConstParamInfo* m_info = nullptr;
    std::atomic<float> m_value{0.0f};
    std::atomic<bool> m_captured{false};
    Orvak::System::CMTEventProvider m_valueChanged;
    Orvak::System::CMTEventProvider m_captureStarted;
    Orvak::System::CMTEventProvider m_captureReleased;
};

// The host's parameter objects of one instance, one per description and in its order, at their
// defaults.
class CHostParameters final : public Orvak::Audio::Plugin::IParamObjects
{
public:
    using Item = Orvak::DataModel::TICaptureObject<float, Orvak::DataModel::Objects::IConstParamInfo>;

    // The descriptions must outlive the objects.
    explicit CHostParameters(Orvak::Containers::IVector<Orvak::DataModel::Objects::IConstParamInfo>& infos);

    [[nodiscard]] int GetCount() const override { return m_count; }
    [[nodiscard]] const Item& GetItem(int index) const override { return m_params[index]; }
    Item& GetItem(int index) override { return m_params[index]; }

private:
    int m_count;
    std::unique_ptr<CHostParameter[]> m_params;
};
} // namespace Host

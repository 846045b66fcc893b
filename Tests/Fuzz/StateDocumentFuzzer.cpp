// libFuzzer target over the plug-in's state reading: the "Preset" document that a saved state, a
// preset or a host's chunk hands the analyser's internals (built with ORVAK_FUZZ=ON and clang).
//
// Besides crashes, leaks, hangs and sanitizer findings, it checks what the reading promises: a
// refused document changes nothing; an accepted one leaves every parameter a number within its range,
// and the state it leaves is written, read back and written again to the same text.
//
//   fuzz_state_document -dict=Tests/Fuzz/state.dict -max_total_time=300 new-units/ Tests/Fuzz/corpus/state

#include "FuzzPrivateHome.h"
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"
#include "Orvak/Audio/Plugin/IPluginGUIConnections.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/DataModel/TICaptureObject.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "PluginsFilters/CLumetraPro.h"
#include "PluginsFilters/LumetraProDescription.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Orvak::Audio::Plugin::CAudioPluginInternals;
using Orvak::DataModel::Objects::IConstParamInfo;
using Orvak::Serialization::CXmlBaseDataObject;
using Orvak::Serialization::CXmlDataObject;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// A host's parameter object that stores whatever it is given, as the host adapter's do: a value out
// of range can only come from the reading itself.
class CPlainParam final : public virtual Orvak::DataModel::TICaptureObject<float, IConstParamInfo>
{
public:
    explicit CPlainParam(IConstParamInfo& info) : m_info(info), m_value(info.GetDefault()) {}
    Orvak::Core::IEventProvider& GetValueChangedEventProvider() override { return m_events; }
    [[nodiscard]] float GetValue() const override { return m_value; }
    void SetValue(float value) override { m_value = value; }
    [[nodiscard]] const IConstParamInfo& GetInfo() const override { return m_info; }
    IConstParamInfo& GetInfo() override { return m_info; }
    void Capture() override {}
    void Release() override {}
    [[nodiscard]] bool IsCaptured() const override { return false; }
    Orvak::Core::IEventProvider& GetCaptureEventProvider() override { return m_events; }
    Orvak::Core::IEventProvider& GetReleaseEventProvider() override { return m_events; }

private:
    IConstParamInfo& m_info;
    float m_value;
    Orvak::Core::CEventProvider m_events;
};

class CPlainParams final : public Orvak::Audio::Plugin::IParamObjects
{
public:
    using Item = Orvak::DataModel::TICaptureObject<float, IConstParamInfo>;

    explicit CPlainParams(Orvak::Containers::IVector<IConstParamInfo>& infos)
    {
        for (int i = 0; i < infos.GetCount(); ++i)
            m_params.push_back(std::make_unique<CPlainParam>(infos.GetItem(i)));
    }
    [[nodiscard]] int GetCount() const override { return static_cast<int>(m_params.size()); }
    [[nodiscard]] const Item& GetItem(int index) const override { return *m_params[static_cast<size_t>(index)]; }
    Item& GetItem(int index) override { return *m_params[static_cast<size_t>(index)]; }

private:
    std::vector<std::unique_ptr<CPlainParam>> m_params;
};

struct SFixture
{
    SFixture()
    {
        internals = std::make_unique<CAudioPluginInternals>(new PluginsFilters::CLumetraPro(), 30.0, nullptr,
                                                            &PluginsFilters::GetProductInfo());
        inputs = std::make_unique<CPlainParams>(internals->GetInputParamsInfo());
        outputs = std::make_unique<CPlainParams>(internals->GetOutputParamsInfo());
        internals->Connect(inputs.get(), outputs.get());
    }

    ~SFixture()
    {
        internals->Disconnect();
        internals.reset();
    }

    std::string Save() const
    {
        CXmlDataObject document("Preset", CXmlBaseDataObject::kNamedElements);
        Require(internals->Serialize(document));
        char* text = nullptr;
        Require(document.SaveToText(text));
        const std::unique_ptr<char[]> owned(text);
        return text;
    }

    bool Load(const char* text, size_t size) const
    {
        CXmlDataObject document("Preset", CXmlBaseDataObject::kNamedElements);
        return document.LoadFromText(text, static_cast<int>(size)) && internals->DeSerialize(document);
    }

    // First made, last gone: the plug-in's files live in it.
    OrvakFuzz::CPrivateHome home;
    std::unique_ptr<CAudioPluginInternals> internals;
    std::unique_ptr<CPlainParams> inputs;
    std::unique_ptr<CPlainParams> outputs;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Past the bound the readers refuse a document unread.
    if (size == 0 || size > static_cast<size_t>(CAudioPluginInternals::kMaxStateDocumentSize))
        return 0;
    static SFixture fixture;
    const std::string before = fixture.Save();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!fixture.Load(text.c_str(), text.size()))
    {
        Require(fixture.Save() == before);
        return 0;
    }
    for (int i = 0; i < fixture.inputs->GetCount(); ++i)
    {
        const auto& param = fixture.inputs->GetItem(i);
        const IConstParamInfo& info = param.GetInfo();
        const float value = param.GetValue();
        Require(!std::isnan(value));
        Require(value >= std::fmin(info.GetMin(), info.GetMax()) && value <= std::fmax(info.GetMin(), info.GetMax()));
    }
    const std::string saved = fixture.Save();
    Require(fixture.Load(saved.c_str(), saved.size()));
    Require(fixture.Save() == saved);
    return 0;
}

#pragma once

#include "Orvak/Audio/DSP/CLegacyPreset.h"
#include "Orvak/Audio/DSP/COutputDataSync.h"
#include "Orvak/Audio/DSP/CProcessInfo.h"
#include "Orvak/Audio/DSP/IFilter.h"
#include "Orvak/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Orvak/Audio/Plugin/IAudioPluginDataPath.h"
#include "Orvak/Audio/Plugin/IAudioPluginStaticSettings.h"
#include "Orvak/Containers/TDynamicCollection.h"
#include "Orvak/Core/CDirty.h"
#include "Orvak/DataModel/Objects/CCurveInfo.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/DataModel/Objects/CProductInfo.h"
#include "Orvak/DataModel/Objects/CStringInfo.h"
#include "Orvak/DataModel/Objects/CSurfaceInfo.h"
#include "Orvak/Math/CConstantBinaryFunction.h"
#include "Orvak/Math/CConstantFunction.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A filter whose outputs the test sets by hand, and the shared configuration of a test module, for the
// tests of the plug-in internals.

namespace PluginTests
{
// Owns concrete items and hands them out as their interface. A deque is used because adding at the
// end leaves references to earlier items valid, which a growing vector would not.
template <class Item, class Interface>
class TItems final : public Orvak::Containers::IVector<Interface>
{
public:
    std::deque<Item> items;
    [[nodiscard]] int GetCount() const override { return static_cast<int>(items.size()); }
    // There is no bounds check here or in the overload below: the index must lie in 0..GetCount()
    // - 1.
    [[nodiscard]] const Interface& GetItem(int index) const override { return items[index]; }
    [[nodiscard]] Interface& GetItem(int index) override { return items[index]; }
};

// Texts that may be null.
class CTestTexts final : public Orvak::Containers::IValueVector<const char*>
{
public:
    [[nodiscard]] int GetCount() const override { return static_cast<int>(texts.size()); }
    // The pointer belongs to the stored string, so it is good only until that text is set again or
    // the list is resized.
    [[nodiscard]] const char* GetValue(int index) const override
    {
        return texts[index] ? texts[index]->c_str() : nullptr;
    }
    void SetValue(int index, const char* value) override
    {
        // The text is copied, and null is kept as an empty optional. That way null and "" stay
        // different: one reads back as nullptr, the other as a pointer to an empty string.
        texts[index] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    std::vector<std::optional<std::string>> texts;
};

// Holds functions of the one class F by value and shows them through Base, so every element has
// the same concrete type.
template <class F, class Base>
class TTestFunctions final : public Orvak::Containers::IValueVector<const Base&>
{
public:
    [[nodiscard]] int GetCount() const override { return static_cast<int>(functions.size()); }
    [[nodiscard]] const Base& GetValue(int index) const override { return functions[index]; }
    // The assignment happens in place, so a reference obtained earlier from GetValue shows the new
    // value. A value that is not an F makes the cast throw std::bad_cast, and the element stays as
    // it was.
    void SetValue(int index, const Base& value) override { functions[index] = dynamic_cast<const F&>(value); }
    std::deque<F> functions;
};

// `inputs` parameters "in<i>" over 0..10 with default i + 1, `outputs` parameters "out<i>", and the
// given numbers of curves, surfaces and texts; curves and surfaces are constants the test changes and
// marks dirty. Legacy presets and a pacing object of its own may be given.
class CPluginTestFilter final : public Orvak::Audio::DSP::IFilter
{
public:
    CPluginTestFilter(int inputs, int outputs, int curves, int surfaces, int strings);
    ~CPluginTestFilter() override;

    // Cloning is not supported; a caller always gets null, and a test must not take a path that
    // needs a copy.
    [[nodiscard]] IFilter* Clone() const override { return nullptr; }
    [[nodiscard]] const Orvak::DataModel::Objects::IConstProductInfo& GetProductInfo() const override
    {
        return m_product;
    }
    void Initialize(double sampleRate, bool& resetParams) override;
    void Reserved() override {}
    [[nodiscard]] const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstParamInfo>&
    GetInputParamsInfo() const override
    {
        return inputsInfo;
    }
    Orvak::Containers::IVector<Orvak::DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() override
    {
        return inputsInfo;
    }
    // Input values are dropped, so setting parameters never moves an output. Outputs change only
    // when the test writes them.
    void SetParams(const Orvak::Containers::IConstValueVector<float>&) override {}
    [[nodiscard]] const Orvak::Audio::DSP::IProcessInfo& GetProcessInfo() const override { return m_process; }
    [[nodiscard]] int GetTailLength() const override { return 0; }
    [[nodiscard]] int GetLatency() const override { return 0; }
    void Process(const Orvak::Audio::DSP::CProcessBlock& block) override
    {
        // Calling an empty std::function throws, so a filter without a callback skips the call and
        // leaves the block untouched.
        if (onBlock)
            onBlock(block, false);
    }
    // Takes the same route as Process but passes true to the callback, which lets a test tell the
    // two calls apart. The result is true with or without a callback.
    bool ProcessSilence(const Orvak::Audio::DSP::CProcessBlock& block) override
    {
        if (onBlock)
            onBlock(block, true);
        return true;
    }
    // Null until the test stores an object in ownSync. The filter keeps ownership, so the pointer
    // ends with it or with a replacement.
    [[nodiscard]] Orvak::Audio::DSP::IOutputDataSync* GetOutputDataSync() override { return ownSync.get(); }
    void UpdateOutputs() override {}
    [[nodiscard]] const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstParamInfo>&
    GetOutputParamsInfo() const override
    {
        return outputsInfo;
    }
    Orvak::Containers::IVector<Orvak::DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() override
    {
        return outputsInfo;
    }
    // This is also the way for a test to set output values, as their container is private. It has
    // as many elements as the constructor's output count.
    Orvak::Containers::IValueVector<float>& GetOutputParams() override;
    [[nodiscard]] const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstStringInfo>&
    GetOutputStringsInfo() const override
    {
        return stringsInfo;
    }
    Orvak::Containers::IVector<Orvak::DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() override
    {
        return stringsInfo;
    }
    Orvak::Containers::IValueVector<const char*>& GetOutputStrings() override { return strings; }
    [[nodiscard]] const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstCurveInfo>&
    GetOutputCurvesInfo() const override
    {
        return curvesInfo;
    }
    Orvak::Containers::IVector<Orvak::DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() override
    {
        return curvesInfo;
    }
    Orvak::Containers::IValueVector<const Orvak::Math::IFunction&>& GetOutputCurves() override { return curves; }
    // The flags run parallel to the curves: writing to the curves directly leaves the flag alone,
    // whereas ChangeCurve does both.
    Orvak::Containers::IVector<Orvak::Core::IDirty>& GetOutputCurvesDirty() override { return curvesDirty; }
    [[nodiscard]] const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstSurfaceInfo>&
    GetOutputSurfacesInfo() const override
    {
        return surfacesInfo;
    }
    Orvak::Containers::IVector<Orvak::DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() override
    {
        return surfacesInfo;
    }
    Orvak::Containers::IValueVector<const Orvak::Math::IBinaryFunction&>& GetOutputSurfaces() override
    {
        return surfaces;
    }
    Orvak::Containers::IVector<Orvak::Core::IDirty>& GetOutputSurfacesDirty() override { return surfacesDirty; }
    // Dereferenced without a check. The constructor supplies an object, and a test that replaces
    // it must put in another one, not null.
    Orvak::Audio::DSP::ILegacyPresets& GetLegacyPresets() override { return *legacyPresets; }

    // Sets curve i to the constant and marks it changed.
    void ChangeCurve(int index, float value);

    // The containers from here on are public so that tests can edit them directly. An entry added
    // to the curves or surfaces needs a partner in the description, function and dirty lists, or
    // the indices drift apart.
    TItems<Orvak::DataModel::Objects::CParamInfo, Orvak::DataModel::Objects::IConstParamInfo> inputsInfo;
    TItems<Orvak::DataModel::Objects::CParamInfo, Orvak::DataModel::Objects::IConstParamInfo> outputsInfo;
    TItems<Orvak::DataModel::Objects::CStringInfo, Orvak::DataModel::Objects::IConstStringInfo> stringsInfo;
    TItems<Orvak::DataModel::Objects::CCurveInfo, Orvak::DataModel::Objects::IConstCurveInfo> curvesInfo;
    TItems<Orvak::DataModel::Objects::CSurfaceInfo, Orvak::DataModel::Objects::IConstSurfaceInfo> surfacesInfo;
    CTestTexts strings;
    TTestFunctions<Orvak::Math::CConstantFunction, Orvak::Math::IFunction> curves;
    TTestFunctions<Orvak::Math::CConstantBinaryFunction, Orvak::Math::IBinaryFunction> surfaces;
    TItems<Orvak::Core::CDirty, Orvak::Core::IDirty> curvesDirty;
    TItems<Orvak::Core::CDirty, Orvak::Core::IDirty> surfacesDirty;
    std::unique_ptr<Orvak::Audio::DSP::ILegacyPresets> legacyPresets;
    // Empty after construction, which GetOutputDataSync reports as a null pointer.
    std::unique_ptr<Orvak::Audio::DSP::COutputDataSync> ownSync;
    // The rate of the last Initialize.
    double sampleRate = 0.0;
    // Shown every block the filter is given, and whether it was given as silent.
    std::function<void(const Orvak::Audio::DSP::CProcessBlock& block, bool silent)> onBlock;

private:
    Orvak::DataModel::Objects::CProductInfo m_product{"Test Filter", "1.0", "", ""};
    Orvak::Audio::DSP::CProcessInfo m_process{2, 2, nullptr, nullptr};
    std::unique_ptr<Orvak::Containers::IValueVector<float>> m_outputValues;
};

// Paths of a test module: only the private model and the factory presets files may be known.
class CTestDataPaths final : public Orvak::Audio::Plugin::IAudioPluginDataPath
{
public:
    // The pointer comes from the member string, so changing model afterwards can invalidate it.
    // The same holds for presets.
    [[nodiscard]] const char* GetModelFilePath() const override { return model.c_str(); }
    [[nodiscard]] const char* GetSharedModelFilePath() const override { return ""; }
    [[nodiscard]] const char* GetManualFilePath() const override { return ""; }
    [[nodiscard]] const char* GetGlobalSettingsFilePath() const override { return ""; }
    [[nodiscard]] const char* GetDefaultSkinFilePath() const override { return ""; }
    [[nodiscard]] const char* GetFactoryPresetsFilePath() const override { return presets.c_str(); }
    [[nodiscard]] const char* GetLegalFolderPath() const override { return ""; }
    std::string model;
    std::string presets;
};

// The shared configuration of a test module; counts its initialisations.
class CTestConfiguration final : public Orvak::Audio::Plugin::IAudioPluginStaticSettings
{
public:
    using CParamInfos = Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstParamInfo>;
    void Initialize(const CParamInfos* inputs, const CParamInfos* outputs) override;
    Orvak::Audio::Plugin::CAudioPluginDefaultSettings& GetDefaultSettings() override { return settings; }
    Orvak::Audio::Plugin::IAudioPluginDataPath& GetFilePaths() override { return paths; }

    // Declared before settings on purpose: members are built in this order and destroyed in
    // reverse, so the paths exist for as long as the settings hold their address.
    CTestDataPaths paths;
    Orvak::Audio::Plugin::CAudioPluginDefaultSettings settings{&paths};
    // Counts calls, including those that return early, so a test can see how many times
    // initialisation was requested.
    int initializations = 0;
};
} // namespace PluginTests

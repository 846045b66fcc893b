/*
 * Builds the descriptions and values of a test filter from five counts, and loads the settings of
 * a test module once. The constructor fills the description lists first and the output values
 * last; afterwards a test changes curves through ChangeCurve and output values through
 * GetOutputParams. Negative or zero counts leave the lists empty.
 */
#include "Audio/Plugin/PluginTestFilter.h"

#include "Orvak/Containers/TValueVector.h"

namespace PluginTests
{
CPluginTestFilter::CPluginTestFilter(int inputs, int outputs, int curveCount, int surfaceCount, int stringCount)
    : legacyPresets(std::make_unique<Orvak::Audio::DSP::CLegacyPresets>(0, nullptr))
{
    using Orvak::DataModel::Objects::CParamInfo;
    // Defaults differ from input to input, so in0 starts at 1 and in1 at 2, and a mixed-up index
    // shows in the value.
    for (int i = 0; i < inputs; ++i)
    {
        const std::string name = "in" + std::to_string(i);
        inputsInfo.items.emplace_back(2, 0.0f, 10.0f, static_cast<float>(i + 1), name.c_str(), "", "", nullptr, 0);
    }
    for (int i = 0; i < outputs; ++i)
    {
        const std::string name = "out" + std::to_string(i);
        outputsInfo.items.emplace_back(2, -1.0f, 1.0f, 0.0f, name.c_str(), "", "", nullptr, 0);
    }
    // The three containers grow together, because index i must mean the same curve in the
    // descriptions, the functions and the dirty flags.
    for (int i = 0; i < curveCount; ++i)
    {
        curvesInfo.items.emplace_back(("curve" + std::to_string(i)).c_str(), "");
        curves.functions.emplace_back(0.0f);
        curvesDirty.items.emplace_back(false);
    }
    for (int i = 0; i < surfaceCount; ++i)
    {
        surfacesInfo.items.emplace_back(("surface" + std::to_string(i)).c_str(), "");
        surfaces.functions.emplace_back(0.0f);
        surfacesDirty.items.emplace_back(false);
    }
    for (int i = 0; i < stringCount; ++i)
    {
        stringsInfo.items.emplace_back().SetName(("string" + std::to_string(i)).c_str());
        strings.texts.emplace_back("");
    }
    // The size is set while the concrete type is still at hand, since the member is held through
    // the interface.
    auto values = std::make_unique<Orvak::Containers::TValueVector<float>>();
    values->GetElements().Resize(outputs, false);
    m_outputValues = std::move(values);
}

CPluginTestFilter::~CPluginTestFilter() = default;

void CPluginTestFilter::Initialize(double rate, bool&)
{
    sampleRate = rate;
}

Orvak::Containers::IValueVector<float>& CPluginTestFilter::GetOutputParams()
{
    return *m_outputValues;
}

void CPluginTestFilter::ChangeCurve(int index, float value)
{
    // The index is not checked and must be below the curve count given to the constructor.
    curves.functions[index].SetValue(value);
    curvesDirty.items[index].SetDirty();
}

void CTestConfiguration::Initialize(const CParamInfos* inputs, const CParamInfos* outputs)
{
    // The counter goes up on every call but only the first passes: after three calls it reads 3,
    // with one load.
    if (initializations++ > 0)
        return;
    settings.SetParamsInfo(*inputs, *outputs);
    settings.Load();
}
} // namespace PluginTests

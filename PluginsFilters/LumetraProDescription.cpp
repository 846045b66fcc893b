#include "PluginsFilters/LumetraProDescription.h"

#include "Orvak/Audio/DSP/CPanningValueToText.h"
#include "Orvak/Audio/DSP/CProcessInfo.h"
#include "Orvak/Containers/TCollection.h"
#include "Orvak/DataModel/Objects/CCurveInfo.h"
#include "Orvak/DataModel/Objects/CEnumToText.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/DataModel/Objects/CParamValueToText.h"
#include "Orvak/DataModel/Objects/CProductInfo.h"
#include "PluginsFilters/PanLaws.h"

#include <atomic>

namespace PluginsFilters
{
namespace
{
using Orvak::Audio::DSP::Algorithm::CPanningValueToText;
using Orvak::DataModel::Objects::CCurveInfo;
using Orvak::DataModel::Objects::CEnumToText;
using Orvak::DataModel::Objects::CParamInfo;
using Orvak::DataModel::Objects::CParamValueToText;
using Orvak::DataModel::Objects::IConstCurveInfo;
using Orvak::DataModel::Objects::IConstParamInfo;
using Orvak::DataModel::Objects::IParamValueToText;
using Orvak::DataModel::Objects::kParamTypeBoolean;
using Orvak::DataModel::Objects::kParamTypeContinuous;
using Orvak::DataModel::Objects::kParamTypeInteger;
using Orvak::DataModel::Objects::kParamTypeTrigger;

// A curve description that a collection can also build empty.
class CCurveRow : public CCurveInfo
{
public:
    CCurveRow() : CCurveInfo(nullptr, nullptr) {}
    CCurveRow(const char* name, const CParamInfo& xAxis, const CParamInfo& yAxis)
        : CCurveInfo(name, "", xAxis, yAxis, nullptr)
    {
    }
    CCurveRow(const CCurveRow&) = default;
};

using CParamInfos = Orvak::Containers::TCollection<CParamInfo, IConstParamInfo>;
using CCurveInfos = Orvak::Containers::TCollection<CCurveRow, IConstCurveInfo>;

constexpr const char* kMakerNotice = "Copyright (c) Velmora Audio. All rights reserved.";
constexpr const char* kMakerWebAddress = "http://www.velmora-audio.example";
constexpr const char* kEmpty = "";

// A number printed with the format into "{value}", without SI prefix.
IParamValueToText* Number(const char* format)
{
    return new CParamValueToText(format, false, "{value}");
}

// A description with the empty comment; a null formatter gives the type's default one.
CParamInfo Row(const char* name, int type, const char* unit, float min, float max, float defaultValue,
               IParamValueToText* valueToText)
{
    return CParamInfo(type, min, max, defaultValue, name, unit, kEmpty, valueToText, 1);
}

CParamInfo PositionRow(const char* name)
{
    return Row(name, kParamTypeContinuous, kEmpty, -1.5f, 1.5f, 0.0f, new CPanningValueToText(1.0f));
}

CParamInfos BuildInputs()
{
    const CParamInfo rows[kLumetraProInputCount] = {
        Row("Precision", kParamTypeContinuous, "%", 0.0f, 200.0f, 100.0f, Number("%.0f")),
        Row("Attack", kParamTypeContinuous, "ms", 0.0f, 500.0f, 0.0f, Number("%.0f")),
        Row("Release", kParamTypeContinuous, "ms", 0.0f, 2000.0f, 700.0f, Number("%.0f")),
        Row("Peak Reset", kParamTypeContinuous, "Hz", 0.0f, 1.0f, 0.0f, Number("%.2f")),
        Row("Abs Threshold", kParamTypeContinuous, kEmpty, 0.0f, 1.0f, 0.0f, Number("%.2f")),
        Row("Rel Threshold", kParamTypeContinuous, "%", 0.0f, 100.0f, 0.0f, Number("%.0f")),
        Row("Gain", kParamTypeContinuous, "dB", -12.0f, 12.0f, 0.0f, Number("%+.1f")),
        Row("Reset Peak", kParamTypeTrigger, kEmpty, 0.0f, 1.0f, 0.0f, nullptr),
        Row("Reset Average", kParamTypeTrigger, kEmpty, 0.0f, 1.0f, 0.0f, nullptr),
        // The three transforms share their names; only the row tells them apart. The amount's name
        // ends with a space, as hosts, presets and skins know it.
        Row("Position Reverse", kParamTypeBoolean, kEmpty, 0.0f, 1.0f, 0.0f, nullptr),
        Row("Position Amount ", kParamTypeContinuous, "%", 0.0f, 400.0f, 100.0f, nullptr),
        Row("Position Offset", kParamTypeContinuous, "%", -200.0f, 200.0f, 0.0f, nullptr),
        Row("Position Reverse", kParamTypeBoolean, kEmpty, 0.0f, 1.0f, 0.0f, nullptr),
        Row("Position Amount ", kParamTypeContinuous, "%", 0.0f, 400.0f, 100.0f, nullptr),
        Row("Position Offset", kParamTypeContinuous, "%", -200.0f, 200.0f, 0.0f, nullptr),
        Row("Position Reverse", kParamTypeBoolean, kEmpty, 0.0f, 1.0f, 0.0f, nullptr),
        Row("Position Amount ", kParamTypeContinuous, "%", 0.0f, 400.0f, 100.0f, nullptr),
        Row("Position Offset", kParamTypeContinuous, "%", -200.0f, 200.0f, 0.0f, nullptr),
        Row("Pan Law", kParamTypeInteger, kEmpty, 0.0f, static_cast<float>(PanLaws::kCount - 1),
            static_cast<float>(PanLaws::kPCosine), new CEnumToText(PanLaws::kNames, 0)),
    };
    return CParamInfos(kLumetraProInputCount, rows);
}

CParamInfos BuildOutputs()
{
    const CParamInfo rows[kLumetraProOutputCount] = {
        PositionRow("Position"),
        PositionRow("Min Position"),
        PositionRow("Max Position"),
        PositionRow("Trans. Pos"),
        PositionRow("Trans. Min Pos"),
        PositionRow("Trans. Max Pos"),
        Row("Correlation", kParamTypeContinuous, kEmpty, -1.0f, 1.0f, 0.0f, nullptr),
    };
    return CParamInfos(kLumetraProOutputCount, rows);
}

CCurveInfos BuildCurves()
{
    const CParamInfo xAxis = PositionRow("Position");
    // Curve values may exceed the axis's 1.
    const CParamInfo yAxis = Row("Value", kParamTypeContinuous, kEmpty, 0.0f, 1.0f, 0.0f, nullptr);
    // No default functions: each curve's default is the constant of its y default.
    const CCurveRow curves[kLumetraProCurveCount] = {
        CCurveRow("Instant", xAxis, yAxis),
        CCurveRow("Max", xAxis, yAxis),
        CCurveRow("Average", xAxis, yAxis),
        CCurveRow("Zones", xAxis, yAxis),
    };
    return CCurveInfos(kLumetraProCurveCount, curves);
}

struct SDescriptionTables
{
    const CParamInfos inputs = BuildInputs();
    const CParamInfos outputs = BuildOutputs();
    const CCurveInfos curves = BuildCurves();
};

// The tables of the product description's load-time row: built by its start routine, destroyed by its
// stop routine, null outside. Readers on any thread take them while the module runs.
std::atomic<const SDescriptionTables*> g_loadedTables{nullptr};

const SDescriptionTables& Tables()
{
    if (const SDescriptionTables* loaded = g_loadedTables.load(std::memory_order_acquire))
        return *loaded;
    // Code that runs without the module's start-up (tools, the analyser's own tests) gets tables of
    // its own, built on first use and kept until exit; the row never destroys them, so a reference
    // taken from them stays valid whatever the module does.
    static const SDescriptionTables onFirstUse;
    return onFirstUse;
}
} // namespace

bool BuildLumetraProDescriptions()
{
    if (g_loadedTables.load(std::memory_order_acquire) == nullptr)
        g_loadedTables.store(new SDescriptionTables(), std::memory_order_release);
    return true;
}

void DestroyLumetraProDescriptions()
{
    delete g_loadedTables.exchange(nullptr, std::memory_order_acq_rel);
}

const Orvak::Containers::IConstVector<IConstParamInfo>& GetLumetraProInputParamsInfo()
{
    return Tables().inputs;
}

const Orvak::Containers::IConstVector<IConstParamInfo>& GetLumetraProOutputParamsInfo()
{
    return Tables().outputs;
}

const Orvak::Containers::IConstVector<IConstCurveInfo>& GetLumetraProCurvesInfo()
{
    return Tables().curves;
}

const Orvak::Audio::DSP::IProcessInfo& GetLumetraProProcessInfo()
{
    using Orvak::Audio::DSP::CInputInfo;
    static const CInputInfo channels[2] = {CInputInfo("Left", kEmpty), CInputInfo("Right", kEmpty)};
    static const Orvak::Audio::DSP::CProcessInfo info(2, 0, channels, nullptr);
    return info;
}

const Orvak::DataModel::Objects::IConstProductInfo& GetLumetraProProductInfo()
{
    static const Orvak::DataModel::Objects::CProductInfo product("Lumetra Pro", "1.0", kMakerNotice,
                                                                  "Stereo Signal Analyzer");
    return product;
}

const Orvak::DataModel::Objects::IConstProductInfo& GetProductInfo()
{
    static const Orvak::DataModel::Objects::CProductInfo product("Velmora's Lumetra Pro", "1.91", kMakerNotice,
                                                                  kMakerWebAddress);
    return product;
}
} // namespace PluginsFilters

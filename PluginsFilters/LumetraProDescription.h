#pragma once

#include "Orvak/Containers/IVector.h"

namespace Orvak::DataModel::Objects
{
class IConstParamInfo;
class IConstCurveInfo;
class IConstProductInfo;
}
namespace Orvak::Audio::DSP
{
class IProcessInfo;
}

// The analyser's fixed descriptions. Rows are addressed by position everywhere (host controls after
// the master bypass, automation, presets, saved state, skins), so their order is part of the
// plug-in's external interface.
//
// The parameter and curve tables belong to the product description's row of the module's load-time
// table (GetPluginsFiltersLoadTimeRows): built as the module starts, destroyed as it is torn
// down, after every analyser is gone. Code that asks for them while the module is not started gets a
// copy built on first use that lives until exit. The process and product descriptions are built on
// first use and live until exit.
namespace PluginsFilters
{
enum ELumetraProInput : int
{
    kInputPrecision = 0,
    kInputAttack = 1,
    kInputRelease = 2,
    kInputPeakReset = 3,
    kInputAbsThreshold = 4,
    kInputRelThreshold = 5,
    kInputGain = 6,
    kInputResetPeak = 7,
    kInputResetAverage = 8,
    // Reverse, amount and offset of the position transform; the min and max position transforms
    // follow with the same three rows each.
    kInputPositionTransform = 9,
    kInputMinPositionTransform = 12,
    kInputMaxPositionTransform = 15,
    kInputPanLaw = 18,
    kLumetraProInputCount = 19
};

enum ELumetraProOutput : int
{
    kOutputPosition = 0,
    kOutputMinPosition = 1,
    kOutputMaxPosition = 2,
    kOutputTransPosition = 3,
    kOutputTransMinPosition = 4,
    kOutputTransMaxPosition = 5,
    kOutputCorrelation = 6,
    kLumetraProOutputCount = 7
};

enum ELumetraProCurve : int
{
    kCurveInstant = 0,
    kCurveMax = 1,
    kCurveAverage = 2,
    kCurveZones = 3,
    kLumetraProCurveCount = 4
};

// The start and stop routines of the product description's load-time row.
bool BuildLumetraProDescriptions();
void DestroyLumetraProDescriptions();

// The 19 input parameters.
const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstParamInfo>& GetLumetraProInputParamsInfo();
// The 7 output values.
const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstParamInfo>& GetLumetraProOutputParamsInfo();
// The 4 output curves: "Instant", "Max", "Average", "Zones".
const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstCurveInfo>& GetLumetraProCurvesInfo();
// Two inputs, "Left" and "Right", and no outputs.
const Orvak::Audio::DSP::IProcessInfo& GetLumetraProProcessInfo();
// The analyser's own description, used where the plug-in was given no product description.
const Orvak::DataModel::Objects::IConstProductInfo& GetLumetraProProductInfo();
// The product-wide description that the process factory hands to the plug-in internals.
const Orvak::DataModel::Objects::IConstProductInfo& GetProductInfo();
} // namespace PluginsFilters

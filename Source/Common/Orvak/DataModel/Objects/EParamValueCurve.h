#pragma once

namespace Orvak::DataModel::Objects
{
// The response curves through which a MIDI controller value moves a parameter, from the steepest
// logarithmic curve through linear to the steepest exponential one. Codes c and 12 - c are inverse
// shapes; the transfer function of each code is CEnvelopeTransformFunction::GetTransferFunctions's.
// A setting keeps any code it is given: a code outside 0..12 names no curve.
enum EParamValueCurve : int
{
    kParamValueCurveLog3 = 0,
    kParamValueCurveLog2 = 1,
    kParamValueCurveLog1 = 2,
    kParamValueCurveLog0 = 3,
    kParamValueCurveSquareRoot = 4,
    kParamValueCurveLog = 5,
    kParamValueCurveLinear = 6,
    kParamValueCurveExp = 7,
    kParamValueCurveSquare = 8,
    kParamValueCurveExp0 = 9,
    kParamValueCurveExp1 = 10,
    kParamValueCurveExp2 = 11,
    kParamValueCurveExp3 = 12,
};

constexpr int kParamValueCurveCount = 13;
} // namespace Orvak::DataModel::Objects

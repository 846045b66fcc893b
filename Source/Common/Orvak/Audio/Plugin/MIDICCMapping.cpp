/*
 * Converts between 7-bit controller data and parameter values through a setting's channel, number,
 * range and curve. A received message is first matched against the setting, then its data becomes
 * a value; the other direction builds a complete control change. No state is kept between calls.
 */
#include "Orvak/Audio/Plugin/MIDICCMapping.h"

#include "Orvak/Audio/DSP/Algorithm/CEnvelopeTransformFunction.h"
#include "Orvak/Audio/Plugin/IMIDICCSetting.h"

#include <algorithm>

namespace Orvak::Audio::Plugin
{
namespace
{
// 1/127 as the float the controller values have always been scaled with.
constexpr float kControllerScale = 0.007874016f;
constexpr int kMaxDataByte = 127;
constexpr int kControlChange = 0xB0;

float Shape(const IMIDICCSetting& setting, float x)
{
    const Math::IFunction* shaping = nullptr;
    const Math::IFunction* inverse = nullptr;
    // The call fills both pointers, but input and output alike evaluate the forward curve.
    DSP::Algorithm::CEnvelopeTransformFunction::GetTransferFunctions(setting.GetCurve(), shaping, inverse);
    return shaping->Evaluate(x);
}

// NaN counts as the low end.
float ClampUnit(float x)
{
    return x > 0.0f ? std::min(x, 1.0f) : 0.0f;
}

uint8_t ClampByte(int value, int low, int high)
{
    return static_cast<uint8_t>(std::clamp(value, low, high));
}
} // namespace

bool MIDICCSettingMatches(const IMIDICCSetting& setting, int channel, int controller)
{
    if (!setting.IsEnabled() || setting.GetNumber() != controller)
        return false;
    const int listening = setting.GetChannel();
    return listening == 0 || listening == channel;
}

float MIDICCInputValue(const IMIDICCSetting& setting, int value)
{
    const float min = setting.GetMin();
    const float max = setting.GetMax();
    const int data = std::clamp(value, 0, kMaxDataByte);
    // With min -12, max 12 and a curve that returns its input, 0 gives -12 and 64 gives about
    // 0.09.
    return min + (max - min) * Shape(setting, static_cast<float>(data) * kControllerScale);
}

SMIDICCOutput MIDICCOutputMessage(const IMIDICCSetting& setting, float value)
{
    const float min = setting.GetMin();
    const float max = setting.GetMax();
    // Equal ends would divide by zero. A reversed range works: min 10, max 0 and value 7 give 0.3.
    const float x = min == max ? value - min : (value - min) / (max - min);
    // A curve that leaves [0, 1], or gives NaN, still yields a data byte.
    const float y = ClampUnit(Shape(setting, ClampUnit(x)));
    // The cast truncates, so adding 0.5 rounds: y = 0.5 gives 64, and 127.5 is held at 127.
    const int data = static_cast<int>(std::min(y * 127.0f + 0.5f, 127.0f));
    SMIDICCOutput message{};
    message.status = static_cast<uint8_t>(kControlChange + ClampByte(setting.GetChannel(), 1, 16) - 1);
    message.controller = ClampByte(setting.GetNumber(), 0, kMaxDataByte);
    message.data = ClampByte(data, 0, kMaxDataByte);
    return message;
}
} // namespace Orvak::Audio::Plugin

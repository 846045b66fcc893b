/*
 * Checks how a controller's settings tie MIDI control changes to plugin parameters, in both
 * directions. For input, a message is matched against the settings by channel, number and enabled
 * flag, and its 7-bit value is shaped by the curve and spread over the range; Apply plays this
 * path for a whole controller. For output, a parameter value is turned into its place in the
 * range, shaped, and packed into a status byte, a controller byte and a data byte. Configure fills
 * a setting for both directions, and Curve supplies expected shaping from the DSP function itself.
 */
#include "Orvak/Audio/DSP/Algorithm/CEnvelopeTransformFunction.h"
#include "Orvak/Audio/Plugin/CMIDIController.h"
#include "Orvak/Audio/Plugin/MIDICCMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Orvak::Audio::Plugin;

namespace
{
float Curve(int code, float x)
{
    // The lookup fills both pointers, but the mapping tests need the shaping direction alone.
    const Orvak::Math::IFunction* shaping = nullptr;
    const Orvak::Math::IFunction* inverse = nullptr;
    Orvak::Audio::DSP::Algorithm::CEnvelopeTransformFunction::GetTransferFunctions(code, shaping, inverse);
    return shaping->Evaluate(x);
}

// The curve defaults to 6, the linear one, so that tests of matching and ranges need not mention
// it.
void Configure(IMIDICCSetting& setting, int channel, int number, float min, float max, int curve = 6)
{
    setting.SetChannel(channel);
    setting.SetNumber(number);
    setting.SetMin(min);
    setting.SetMax(max);
    setting.SetCurve(curve);
    // A disabled setting matches no message, so without this the configured one would stay silent.
    setting.SetEnabled(true);
}

// What the host adapter does with one incoming control change: every matching setting drives its
// parameter.
std::vector<float> Apply(const IMIDIController& controller, int channel, int number, int value, float untouched)
{
    const auto& settings = controller.GetMIDIInputSettings();
    // The index of a setting is the index of its parameter. Entries that no setting matched keep
    // the untouched value, which tests choose outside the mapped range to tell them apart.
    std::vector<float> parameters(settings.GetCount(), untouched);
    for (int i = 0; i < settings.GetCount(); ++i)
        if (MIDICCSettingMatches(settings.GetItem(i), channel, number))
            parameters[i] = MIDICCInputValue(settings.GetItem(i), value);
    return parameters;
}

TEST(MIDIController, HoldsOneInputSettingPerParameterWithTheBypassFirst)
{
    // The bypass takes slot 0, which is why the controller is made with one setting more than the
    // filter has inputs.
    const int filterInputs = 4;
    CMIDIController controller(filterInputs + 1, 3);
    const CMIDIController& constController = controller;
    EXPECT_EQ(controller.GetMIDIInputSettings().GetCount(), filterInputs + 1);
    EXPECT_EQ(controller.GetMIDIOutputSettings().GetCount(), 3);
    EXPECT_EQ(controller.GetAutomationOutputSettings().GetCount(), 3);
    // Addresses are compared, so the const and non-const accessors must lead to the same objects
    // and not to equal copies.
    EXPECT_EQ(&constController.GetMIDIInputSettings().GetItem(0), &controller.GetMIDIInputSettings().GetItem(0));
    EXPECT_EQ(&constController.GetAutomationOutputSettings().GetItem(2),
              &controller.GetAutomationOutputSettings().GetItem(2));
    const IMIDICCMessage& last = controller.GetLastMIDICCMessage();
    EXPECT_EQ(last.GetChannel() + last.GetController() + last.GetValue(), 0);

    // Channel 0 in a setting listens to every channel, so the message on channel 1 below reaches
    // it, and 127 maps to the top of the range.
    Configure(controller.GetMIDIInputSettings().GetItem(0), 0, 64, 0.0f, 1.0f);
    EXPECT_EQ(Apply(controller, 1, 64, 127, -1.0f)[0], 1.0f) << "setting 0 drives the bypass";
}

TEST(MIDIController, MatchesTheChannelTheControllerAndTheEnabledFlag)
{
    CMIDIController controller(1, 0);
    IMIDICCSetting& setting = controller.GetMIDIInputSettings().GetItem(0);
    Configure(setting, 0, 7, 0.0f, 1.0f);
    for (int channel = 1; channel <= 16; ++channel)
        EXPECT_TRUE(MIDICCSettingMatches(setting, channel, 7)) << "channel 0 hears channel " << channel;
    EXPECT_FALSE(MIDICCSettingMatches(setting, 1, 8));

    // With a channel of its own the setting stops hearing the others.
    setting.SetChannel(5);
    EXPECT_TRUE(MIDICCSettingMatches(setting, 5, 7));
    EXPECT_FALSE(MIDICCSettingMatches(setting, 4, 7));
    setting.SetEnabled(false);
    EXPECT_FALSE(MIDICCSettingMatches(setting, 5, 7));
}

TEST(MIDIController, EveryEnabledSettingOnTheControllerFollows)
{
    CMIDIController controller(4, 0);
    auto& settings = controller.GetMIDIInputSettings();
    // Settings 1 and 2 share channel 3 and controller 20, so one message moves both, each within
    // its own range. Setting 3 differs in the number alone, and setting 0 is never configured;
    // both must stay at -5.
    Configure(settings.GetItem(1), 3, 20, 0.0f, 10.0f);
    Configure(settings.GetItem(2), 3, 20, -1.0f, 1.0f);
    Configure(settings.GetItem(3), 3, 21, 0.0f, 1.0f);
    const std::vector<float> values = Apply(controller, 3, 20, 127, -5.0f);
    EXPECT_EQ(values[0], -5.0f);
    EXPECT_NEAR(values[1], 10.0f, 1e-5f);
    EXPECT_NEAR(values[2], 1.0f, 1e-6f);
    EXPECT_EQ(values[3], -5.0f);
}

TEST(MIDICCMapping, InputValuesFollowTheRangeAndCurve)
{
    CMIDIController controller(1, 0);
    IMIDICCSetting& setting = controller.GetMIDIInputSettings().GetItem(0);
    struct SCase
    {
        int curve;
        float min, max;
        int value;
    } cases[] = {
        {6, 10.0f, 20.0f, 0}, {6, 10.0f, 20.0f, 64}, {6, 10.0f, 20.0f, 127}, {6, 20.0f, 10.0f, 32},
        {0, 0.0f, 1.0f, 64},  {8, -2.0f, 2.0f, 100}, {12, 0.0f, 5.0f, 1},
    };
    for (const SCase& c : cases)
    {
        Configure(setting, 0, 0, c.min, c.max, c.curve);
        // The factor is about 1/127, so 0..127 becomes 0..1 before shaping. With curve 6 and the
        // range 10 to 20, value 64 gives about 0.504 and so about 15.04; in the reversed range 20
        // to 10, value 32 gives about 17.48. The comparison is exact, so this must keep the same
        // float operations in the same order as the mapping.
        const float expected = c.min + (c.max - c.min) * Curve(c.curve, float(c.value) * 0.007874016f);
        EXPECT_EQ(MIDICCInputValue(setting, c.value), expected) << "curve " << c.curve << " value " << c.value;
    }
    Configure(setting, 0, 0, 0.0f, 1.0f);
    // Large values are held at 127. Keeping just the low seven bits would turn 300 into 44
    // instead.
    EXPECT_EQ(MIDICCInputValue(setting, 300), MIDICCInputValue(setting, 127)) << "beyond 7 bits";
}

TEST(MIDICCMapping, OutputsSendTheShapedPlaceInTheRange)
{
    CMIDIController controller(0, 1);
    IMIDICCSetting& setting = controller.GetMIDIOutputSettings().GetItem(0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The data byte is the shaped place times 127, plus 0.5, cut to an integer. A linear 0.5 in
    // [0, 1] gives 63.5 + 0.5 = 64, and 1.0 gives 127.5, cut to 127. Curve 8 squares the place
    // first: 0.25 * 127 + 0.5 = 32.25, so 32. Values outside the range are clamped, and NaN sends
    // 0.
    struct SCase
    {
        int curve;
        float min, max, value;
        int data;
    } cases[] = {
        {6, 0.0f, 1.0f, 0.5f, 64},  {6, 0.0f, 1.0f, 1.0f, 127}, {6, 0.0f, 1.0f, 2.0f, 127},
        {6, 0.0f, 1.0f, -1.0f, 0},  {6, 0.0f, 1.0f, nan, 0},    {6, -1.0f, 1.0f, 0.0f, 64},
        {8, 0.0f, 1.0f, 0.5f, int(0.25f * 127.0f + 0.5f)},
        // Equal ends: the distance from min, clamped.
        {6, 3.0f, 3.0f, 3.25f, 32}, {6, 3.0f, 3.0f, 5.0f, 127}, {6, 3.0f, 3.0f, 2.0f, 0},
        {8, 3.0f, 3.0f, 3.5f, int(Curve(8, 0.5f) * 127.0f + 0.5f)},
    };
    for (const SCase& c : cases)
    {
        Configure(setting, 2, 11, c.min, c.max, c.curve);
        const SMIDICCOutput message = MIDICCOutputMessage(setting, c.value);
        EXPECT_EQ(message.data, c.data) << "value " << c.value << " in [" << c.min << ", " << c.max << "]";
        // The low four bits count channels from zero, so channel 2 is sent as 0xB0 + 1.
        EXPECT_EQ(message.status, 0xB1);
        EXPECT_EQ(message.controller, 11);
    }
}

// The status byte only ever names a control change on channels 1..16, and the controller stays a data byte.
TEST(MIDICCMapping, OutputChannelsAndControllersStayInTheirBytes)
{
    CMIDIController controller(0, 1);
    IMIDICCSetting& setting = controller.GetMIDIOutputSettings().GetItem(0);
    // Out-of-range input is clamped and not wrapped: channels 17 and 255 go out as 16 (0xBF), -4
    // as 1 (0xB0), number 200 as 127 and -1 as 0. Channel 0, which hears every channel on input,
    // sends on channel 1.
    struct SCase
    {
        int channel, number;
        int status, controllerByte;
    } cases[] = {
        {1, 0, 0xB0, 0}, {16, 127, 0xBF, 127}, {0, 5, 0xB0, 5}, {17, 5, 0xBF, 5}, {-4, 5, 0xB0, 5},
        {255, 200, 0xBF, 127}, {3, -1, 0xB2, 0},
    };
    for (const SCase& c : cases)
    {
        Configure(setting, c.channel, c.number, 0.0f, 1.0f);
        const SMIDICCOutput message = MIDICCOutputMessage(setting, 1.0f);
        EXPECT_EQ(message.status, c.status) << "channel " << c.channel;
        EXPECT_EQ(message.controller, c.controllerByte) << "controller " << c.number;
    }
}
} // namespace

#pragma once

#include <cstdint>

namespace Orvak::Audio::Plugin
{
class IMIDICCSetting;

// How a MIDI CC setting turns control changes into parameter values and values into control changes.
// The host adapter applies them on the audio thread: nothing here locks or allocates.

// Whether an incoming control change (channel 1..16, controller 0..127) drives the setting: it is
// enabled, listens on that channel or on any (0), and on that controller.
[[nodiscard]] bool MIDICCSettingMatches(const IMIDICCSetting& setting, int channel, int controller);

// The parameter value of a 7-bit controller value: min + (max - min) * curve(value / 127).
[[nodiscard]] float MIDICCInputValue(const IMIDICCSetting& setting, int value);

struct SMIDICCOutput
{
    uint8_t status;
    uint8_t controller;
    uint8_t data;
};

// The control change that publishes a parameter value: its place in [min, max] (the distance from min
// when they are equal), clamped to [0, 1] and shaped by the curve, becomes the rounded data byte. The
// status names channels 1..16 only: channel 0 sends on 1, a higher one on 16.
[[nodiscard]] SMIDICCOutput MIDICCOutputMessage(const IMIDICCSetting& setting, float value);
} // namespace Orvak::Audio::Plugin

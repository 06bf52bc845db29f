#pragma once
// The small rules of the lighting page that need no window: what an effect's flags let the
// user adjust, and how the brightness, speed and colour values are written.

#include <string>

namespace pellora {

// What a record's `config_func` lets the user adjust.
enum LightFlag : int {
    kLightBrightness = 0x1,
    kLightSpeed = 0x2,
    kLightSingleColour = 0x10,
    kLightSevenColours = 0x800,
};

// Sliders and channels.
inline constexpr int kLightStepMax = 4;
inline constexpr int kChannelMax = 255;

// The brightness line: the caption followed by ": 0%" ... ": 100%" for the slider's steps.
std::wstring BrightnessLabel(const std::wstring& caption, int brightness);
// The speed line: the caption, a colon and the value.
std::wstring SpeedLabel(const std::wstring& caption, int speed);

// A colour channel field's text as a value 0..255; digits only, longer numbers are capped.
int ChannelValue(const std::wstring& text);
// 0x00BBGGRR from three channels, and back.
int ComposeColour(int red, int green, int blue);
int ColourChannel(int colour, int channel);

}  // namespace pellora

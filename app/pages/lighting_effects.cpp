/*
 * Pure helpers for the lighting page: a slider step becomes label text, a channel field's text
 * becomes a 0..255 value, and three channels pack into or unpack from one integer with red in the
 * low byte.
 */
#include "pages/lighting_effects.h"

namespace pellora {

std::wstring BrightnessLabel(const std::wstring& caption, int brightness) {
    static constexpr const wchar_t* kPercent[] = {L": 0%", L": 25%", L": 50%", L": 75%"};
    const bool step = brightness >= 0 && brightness < static_cast<int>(std::size(kPercent));
    return caption + (step ? kPercent[brightness] : L": 100%");
}

std::wstring SpeedLabel(const std::wstring& caption, int speed) {
    return caption + L": " + std::to_wstring(speed);
}

int ChannelValue(const std::wstring& text) {
    int value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            break;
        }
        value = value * 10 + (c - L'0');
        // Capping inside the loop keeps long digit runs from overflowing: "300" goes 3, 30, 300
        // and returns 255 at once.
        if (value > kChannelMax) {
            return kChannelMax;
        }
    }
    return value;
}

int ComposeColour(int red, int green, int blue) {
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

int ColourChannel(int colour, int channel) {
    return (colour >> (8 * channel)) & 0xFF;
}

}  // namespace pellora

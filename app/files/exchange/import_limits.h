#pragma once
// What an imported profile or macro file may hold: the same ranges the pages and pellora-cli
// accept when the user types the values.
//
// Two kinds of limit. What depends on the connected model (its DPI range, whether it takes the
// fast report rates) is clamped to the model, so that a profile from another model still
// imports. What no model can hold (a level count of 200, a lift-off of -1, a macro step of an
// unknown kind) refuses the whole file, naming the first bad value, and nothing is imported.

#include <cstdint>

namespace pellora::exchange {

struct ImportLimits {
    int dpi_min = 50;
    int dpi_max = 26000;
    bool fast_rates = true;  // 2000, 4000 and 8000 Hz
};

// Files larger than this are refused before they are read: no profile or macro comes near.
inline constexpr std::uintmax_t kMaxImportBytes = 16u * 1024u * 1024u;

struct Range {
    int low;
    int high;
};

inline constexpr int kDpiLevelCount = 6;
inline constexpr Range kDpiCountRange{1, kDpiLevelCount};
inline constexpr Range kDpiIndexRange{0, kDpiLevelCount - 1};  // below the count as well
inline constexpr Range kDpiFlagRange{0, 0xFF};
inline constexpr Range kColourRange{0, 0xFFFFFF};  // 0x00BBGGRR
inline constexpr Range kLiftoffRange{1, 2};
inline constexpr Range kSensorFlagRange{0, 0xFF};
inline constexpr Range kSwitchRange{0, 1};  // wake-up, light-off, scroll, e-sports
inline constexpr Range kResponseTimeRange{0, 20};
inline constexpr int kSleepMinutes[] = {1, 2, 3, 5, 6, 10, 20, 30};

// Report-rate codes: 125, 250, 500, 1000 Hz, then the fast ones.
inline constexpr int kRateCodes[] = {8, 4, 2, 1};
inline constexpr int kFastRateCodes[] = {0x10, 0x20, 0x40};
inline constexpr int kFastestCommonRateCode = 1;  // 1000 Hz

inline constexpr Range kLightModeRange{0, 5};
inline constexpr Range kLightLevelRange{0, 15};   // brightness, speed
inline constexpr Range kLightByteRange{0, 0xFF};  // direction, colourful flag, colour index

inline constexpr Range kKeyCodeRange{0, 20};  // the mouse's button slots
inline constexpr Range kKeyFunctionRange{0, 9};
inline constexpr Range kKeyValueRange{0, 0xFFFF};

inline constexpr Range kMacroStepKindRange{1, 5};  // delay, key down/up, button down/up
inline constexpr Range kMacroKeyRange{1, 0x2FF};   // virtual-key codes
inline constexpr Range kMacroButtonRange{1, 0xFF};
inline constexpr Range kMacroDelayRange{0, 65535};  // milliseconds
inline constexpr Range kMacroPositionRange{0, 65535};
inline constexpr Range kMacroPlayTypeRange{0, 3};
inline constexpr Range kMacroPlayTimesRange{0, 255};
inline constexpr Range kMacroDelayTypeRange{0, 2};

}  // namespace pellora::exchange

#pragma once
// What a sensor allows: the DPI range the pages and the writes clamp to, and how many positions
// the DPI slider has. The model's description may name its sensor; a model that names none
// carries the one this protocol's mice ship with.

#include <optional>

#include "device/commands/encodings.h"

namespace pellora {

struct SensorLimits {
    int code = 0;
    int dpi_min = 0;
    int dpi_max = 0;
    int slider_positions = 0;
};

inline constexpr int kDefaultSensorCode = kSensorCode37;

// Limits of a sensor code; a code this program does not know gets the widest range the
// protocol can carry (50 to 26000 in steps of 50).
SensorLimits LimitsForSensor(int sensor_code);

// The sensor of a model: the code its description names, or the default.
inline int ModelSensorCode(std::optional<int> described) {
    return described.value_or(kDefaultSensorCode);
}

}  // namespace pellora

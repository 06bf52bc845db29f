#include "device/commands/sensor_limits.h"

namespace pellora {

namespace {

// 100 to 5000 in steps of 100 (50 positions), then 5500 to 10000 in steps of 500 (10 more).
constexpr SensorLimits kSensor37{
    .code = kSensorCode37, .dpi_min = 100, .dpi_max = 10000, .slider_positions = 60};

// Any other code: the linear encoding of 50 DPI per step.
constexpr int kLinearStep = 50;
constexpr int kLinearMax = 26000;

}  // namespace

SensorLimits LimitsForSensor(int sensor_code) {
    if (sensor_code == kSensorCode37) {
        return kSensor37;
    }
    return {.code = sensor_code,
            .dpi_min = kLinearStep,
            .dpi_max = kLinearMax,
            .slider_positions = kLinearMax / kLinearStep};
}

}  // namespace pellora

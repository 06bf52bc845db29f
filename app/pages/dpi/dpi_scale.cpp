/*
 * Converts DPI to a whole slider position and back: sensor 37 steps by 100 up to 5000, then by
 * 500, and other sensors step by 50. Only the DPI direction is clamped to the sensor's dpi_max.
 */
#include "pages/dpi/dpi_scale.h"

#include <algorithm>

#include "device/commands/encodings.h"
#include "device/commands/sensor_limits.h"

namespace pellora {

namespace {

constexpr int kFineStep = 100;
constexpr int kCoarseStep = 500;
constexpr int kFineLimit = 5000;
constexpr int kFinePositions = kFineLimit / kFineStep;
// Position p above the fine range is (p - kCoarseOrigin) * 500.
constexpr int kCoarseOrigin = 40;
constexpr int kOtherStep = 50;

}  // namespace

int SliderPositionForDpi(int sensor_code, int dpi) {
    if (sensor_code != kSensorCode37) {
        return dpi / kOtherStep;
    }
    if (dpi <= kFineLimit) {
        return dpi / kFineStep;
    }
    // Example: 6500 DPI gives 1500 / 500 + 50 = 53, and position 53 gives (53 - 40) * 500 = 6500.
    return (dpi - kFineLimit) / kCoarseStep + kFinePositions;
}

int DpiForSliderPosition(int sensor_code, int position) {
    if (sensor_code != kSensorCode37) {
        return std::min(position * kOtherStep, LimitsForSensor(sensor_code).dpi_max);
    }
    int dpi = position * kFineStep;
    if (dpi > kFineLimit) {
        dpi = (position - kCoarseOrigin) * kCoarseStep;
    }
    return std::min(dpi, LimitsForSensor(sensor_code).dpi_max);
}

}  // namespace pellora

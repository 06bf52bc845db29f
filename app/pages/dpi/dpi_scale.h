#pragma once
// Where a DPI value sits on the DPI slider, which works in whole positions: steps of 100 up to
// 5000 and of 500 above for the sensor with code 37, steps of 50 for the others.

namespace pellora {

int SliderPositionForDpi(int sensor_code, int dpi);
int DpiForSliderPosition(int sensor_code, int position);

}  // namespace pellora

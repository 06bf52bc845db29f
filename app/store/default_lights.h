#pragma once
// A profile's lighting effects as they start out: one record per effect the model switches on,
// in the effect table's order, with mode 4 the selected one. Created when a profile first shows
// its lighting, before the mouse's current effect is read into the store, and again after a
// factory restore.

#include <array>

#include "store/device_database.h"

namespace pellora {

// The model description's switches light_1 … light_6, in that order.
inline constexpr int kLightEffectSwitches = 6;
using LightEffectSwitches = std::array<bool, kLightEffectSwitches>;

// The mode a profile's lighting starts on, also when that effect is switched off.
inline constexpr int kDefaultLightMode = 4;

// Creates the records in one transaction and selects kDefaultLightMode. False (with nothing
// written) when one of them cannot be stored.
bool CreateDefaultLights(DeviceDatabase& db, int profile, const LightEffectSwitches& enabled);

}  // namespace pellora

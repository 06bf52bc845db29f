#pragma once
// The device side as the window program starts it: the HID layer (hidapi, or the simulated
// mouse with --simulate), the configuration, the interface language and the device catalogue,
// and the hot-plug source that goes with the HID layer. One function, so that the program has
// one place that knows how the device side comes up.

#include <filesystem>
#include <memory>
#include <string>

#include "device/hotplug.h"
#include "files/device_catalog.h"
#include "platform/command_line.h"

namespace pellora {

namespace sim {
class SimulatedBus;
}

struct DeviceStartup {
    DeviceCatalog catalog;
    // The simulated bus when --simulate asked for it (owned by the device manager).
    sim::SimulatedBus* simulated_bus = nullptr;
    // Where the simulated mouse keeps its memory (empty for a real mouse).
    std::filesystem::path sim_state;
    // Arrival and removal of devices: the simulated bus, or a udev monitor.
    HotPlugSource* hotplug = nullptr;
    std::unique_ptr<HotPlugSource> owned_hotplug;
};

// The simulated mouse's memory when --sim-state names no file: kept in the user's state folder
// ($XDG_STATE_HOME/<name>/), so a trial without a mouse survives a restart.
std::filesystem::path DefaultSimStateFile();

// After ReadAppConfig (the application name it sets names the folders used here). False with
// `error` set when --simulate names no usable model.
bool StartDeviceSide(const GlobalOptions& options, DeviceStartup& out, std::string& error);

}  // namespace pellora

#include "shell/device_startup.h"

#include <cstdlib>

#include "device/device_manager.h"
#include "device/hidapi_backend.h"
#include "device/udev_monitor.h"
#include "files/language.h"
#include "platform/folders.h"
#include "sim_setup.h"
#include "tessel/platform/app_name.h"
#include "tessel/platform/clock.h"

namespace pellora {

namespace {

constexpr const char* kSimStateFileName = "simulated-mouse.state";

std::filesystem::path StateHome() {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): read once at start-up
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') {
        return state;
    }
    // NOLINTNEXTLINE(concurrency-mt-unsafe): read once at start-up
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr && *home != '\0' ? home : "/tmp") / ".local" /
           "state";
}

}  // namespace

std::filesystem::path DefaultSimStateFile() {
    return StateHome() / DUI::ApplicationNameForPath() / kSimStateFileName;
}

bool StartDeviceSide(const GlobalOptions& options, DeviceStartup& out, std::string& error) {
    ChooseLanguage();
    if (options.simulate) {
        sim::SimSetup setup;
        if (!sim::ParseSimulateValue(*options.simulate, setup, error)) {
            error = "--simulate: " + error;
            return false;
        }
        out.sim_state = options.sim_state.value_or(DefaultSimStateFile());
        EnsureDirectory(out.sim_state.parent_path());
        setup.state_file = out.sim_state;
        auto bus = sim::CreateSimulatedBus(setup, DUI::Clock::Real());
        out.simulated_bus = bus.get();
        out.hotplug = bus.get();
        DeviceManager::InstallProcessBackend(std::move(bus));
    } else {
        DeviceManager::InstallProcessBackend(MakeHidapiBackend());
        out.owned_hotplug = std::make_unique<UdevHotPlugMonitor>();
        out.hotplug = out.owned_hotplug.get();
    }
    out.catalog = ReadDeviceCatalog();
    return true;
}

}  // namespace pellora

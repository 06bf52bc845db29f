/*
 * Prepares the window program's start-up: the core options from the command line and the source of
 * hot-plug events. When the core simulates a mouse and no state file was named, the file goes
 * under the user's state folder, whose parent folder is ensured first. Hot-plug events then come
 * from the core's simulated bus when it has one, and otherwise from a udev monitor the caller
 * keeps.
 */
#include "shell/device_startup.h"

#include <cstdlib>

#include "base/app_name.h"
#include "device/udev_monitor.h"
#include "platform/folders.h"
#include "sim_bus.h"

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

AppCoreOptions WindowCoreOptions(const GlobalOptions& options) {
    AppCoreOptions core = CoreOptionsFrom(options);
    // An explicit --sim-state file is kept as given. The folder is prepared only for the default
    // file.
    if (core.simulate && !core.sim_state) {
        core.sim_state = DefaultSimStateFile();
        EnsureDirectory(core.sim_state->parent_path());
    }
    return core;
}

HotPlugSource* ChooseHotPlugSource(AppCore& core, std::unique_ptr<HotPlugSource>& owned) {
    // With a simulated bus, `owned` is left as it was. The returned pointer stays valid only while
    // the core, or `owned`, keeps its object.
    if (sim::SimulatedBus* bus = core.simulated_bus()) {
        return bus;
    }
    owned = std::make_unique<UdevHotPlugMonitor>();
    return owned.get();
}

}  // namespace pellora

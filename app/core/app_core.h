#pragma once
// What a front end stands on: the HID layer (hidapi, the simulated mouse, either one traced),
// the device manager on it, the configuration, language and device catalogue, the settings
// store, the device worker, and the current model and profile. The window and pellora-cli both
// build one AppCore and talk to the mouse and the store only through it.
//
// Assemble() does the start-up in one call; the worker starts with StartWorker() (task 1), so a
// window can show itself first. Everything here is owned by the core, so tests can build as
// many as they like, each with its own clock, view and folders.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/clock.h"
#include "device/commands/device_params.h"
#include "device/device_manager.h"
#include "device/hid_backend.h"
#include "device/worker/device_worker.h"
#include "device/worker/headless_view.h"
#include "files/device_catalog.h"
#include "platform/command_line.h"
#include "store/device_database.h"

namespace pellora {

namespace sim {
class SimulatedBus;
}

struct AppCoreOptions {
    // The simulated mouse instead of hidapi: the --simulate value ("" for the default model).
    std::optional<std::string> simulate;
    std::optional<std::filesystem::path> sim_state;
    // With the simulation and no clock given: a manual clock, so the protocol's pauses cost
    // nothing (start-up benchmarks).
    bool sim_no_pauses = false;
    // Every HID report written and read goes to the diagnostic trace.
    bool trace = false;
    // A HID layer of the caller's own (tests); takes the place of hidapi and the simulation.
    std::unique_ptr<HidBackend> backend;
    // The clock of every pause; the real clock when null. Must outlive the core.
    DUI::Clock* clock = nullptr;
    // What the worker shows things on; the core's own headless view when null. Must outlive the
    // core.
    DeviceWorkerView* view = nullptr;
};

// The HID choices of the command line (--simulate, --sim-state, --trace).
AppCoreOptions CoreOptionsFrom(const GlobalOptions& options);

// Why OpenStore gave no store.
enum class StoreOutcome {
    kOpen,         // the model's store is open with a current profile
    kNoModel,      // no device and no remembered model
    kCannotOpen,   // the database could not be opened (db().State() and LastError() say why)
    kNoProfile,    // the store holds no profile (damaged)
    kStoreFailed,  // its profiles could not be read or created (db().LastError() says why)
};

// How long a store operation waits for another program's write: PELLORA_BUSY_TIMEOUT_MS in
// milliseconds when set (tests that hold a lock on purpose), else kDefaultBusyTimeoutMs.
inline constexpr const char* kBusyTimeoutEnv = "PELLORA_BUSY_TIMEOUT_MS";

class AppCore {
  public:
    explicit AppCore(AppCoreOptions options);
    // Stops the worker before anything it uses goes away.
    ~AppCore();
    AppCore(const AppCore&) = delete;
    AppCore& operator=(const AppCore&) = delete;

    // Chooses the HID layer, creates the device manager, reads config.xml, the language and the
    // device catalogue, and creates the worker (not yet started). False with `error` set for a
    // bad --simulate value or a --sim-state that cannot be a file; nothing else stops the
    // start-up (missing files give empty lists).
    bool Assemble(std::string& error);

    // Queues task 1 and starts the worker thread.
    void StartWorker();
    // Waits until the worker has nothing queued and is between tasks.
    bool WaitUntilIdle(std::chrono::milliseconds timeout) const;
    // A device is attached and its mouse answers (cable, or a receiver whose mouse is on).
    bool HasDevice() const;

    // Makes the store ready to edit: the connected model's store, else the remembered model's,
    // with its first-run profiles and the current profile (PrepareProfiles). Call with the
    // worker idle.
    StoreOutcome OpenStore();
    // False when the profiles could not be read or created (the store's LastError says why).
    bool PrepareProfiles();

    // The connected model's limits: sensor code, DPI range and report-rate ceiling as the model
    // description and the device's information block gave them.
    DeviceParams limits() const { return worker_->commands().params(); }

    const AppCoreOptions& options() const { return options_; }
    DUI::Clock& clock() const { return *clock_; }
    DeviceManager& manager() { return *manager_; }
    DeviceDatabase& db() { return db_; }
    DeviceWorker& worker() { return *worker_; }
    DeviceCommands& commands() { return worker_->commands(); }
    const DeviceCatalog& catalog() const { return catalog_; }
    // The core's own view (when the options gave none); a front end without windows reads
    // what the worker showed from it.
    const HeadlessView& headless_view() const { return headless_view_; }
    // The simulated bus when the run simulates, else nullptr.
    sim::SimulatedBus* simulated_bus() const { return bus_; }

    const LoadedModel& model() const { return model_; }
    int profile() const { return profile_; }

  private:
    bool ChooseHidLayer(std::string& error);

    AppCoreOptions options_;
    DUI::ManualClock manual_clock_;
    DUI::Clock* clock_;
    std::unique_ptr<HidBackend> backend_;
    sim::SimulatedBus* bus_ = nullptr;
    std::unique_ptr<DeviceManager> manager_;
    DeviceDatabase db_;
    DeviceCatalog catalog_;
    HeadlessView headless_view_;
    std::unique_ptr<DeviceWorker> worker_;
    LoadedModel model_;
    int profile_ = 0;
};

}  // namespace pellora

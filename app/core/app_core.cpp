/*
 * Builds and owns the stack a front end uses: clock, HID backend, device manager, database,
 * catalogue and worker. Assemble must succeed before StartWorker, HasDevice or OpenStore, since
 * they use the manager and worker it creates. OpenStore reads the worker's snapshot to pick a
 * model, then prepares that model's profiles and records the current one.
 */
#include "core/app_core.h"

#include <cstdlib>

#include "core/frame_trace.h"
#include "device/commands/prepare_profiles.h"
#include "device/hidapi_backend.h"
#include "files/app_config.h"
#include "files/language.h"
#include "platform/settings_file.h"
#include "sim_setup.h"

namespace pellora {

namespace {

constexpr const wchar_t* kDeviceTypeValue = L"DeviceType";

}  // namespace

AppCoreOptions CoreOptionsFrom(const GlobalOptions& options) {
    AppCoreOptions core;
    core.simulate = options.simulate;
    core.sim_state = options.sim_state;
    core.sim_no_pauses = options.sim_no_pauses;
    core.trace = options.trace;
    return core;
}

namespace {

// Priority: a clock from the options, else the manual clock when simulating without pauses, else
// the real clock.
DUI::Clock* ChooseClock(const AppCoreOptions& options, DUI::ManualClock& manual) {
    if (options.clock != nullptr) {
        return options.clock;
    }
    if (options.simulate && options.sim_no_pauses) {
        return &manual;
    }
    return &DUI::Clock::Real();
}

}  // namespace

// options_ and manual_clock_ are declared before clock_, so both are initialised when ChooseClock
// reads them.
AppCore::AppCore(AppCoreOptions options)
    : options_(std::move(options)), clock_(ChooseClock(options_, manual_clock_)) {}

// The worker is stopped and destroyed before the manager it was built on.
AppCore::~AppCore() {
    if (worker_) {
        worker_->Stop();
        worker_.reset();
    }
    manager_.reset();
}

// Priority: a caller's backend, then the simulated bus, then hidapi; the tracing wrapper goes
// around whichever was chosen. bus_ keeps the raw pointer taken before ownership moves, and the
// manager is created last because it needs the final backend.
bool AppCore::ChooseHidLayer(std::string& error) {
    std::unique_ptr<HidBackend> backend = std::move(options_.backend);
    if (!backend && options_.simulate) {
        sim::SimSetup setup;
        if (!sim::ParseSimulateValue(*options_.simulate, setup, error)) {
            error = "--simulate: " + error;
            return false;
        }
        if (options_.sim_state && !sim::CheckStateFile(*options_.sim_state, error)) {
            error = "--sim-state: " + error;
            return false;
        }
        setup.state_file = options_.sim_state;
        auto bus = sim::CreateSimulatedBus(setup, *clock_);
        bus_ = bus.get();
        backend = std::move(bus);
    }
    if (!backend) {
        backend = MakeHidapiBackend();
    }
    if (options_.trace) {
        backend = MakeTracingBackend(std::move(backend));
    }
    backend_ = std::move(backend);
    manager_ = std::make_unique<DeviceManager>(*backend_, *clock_);
    return true;
}

bool AppCore::Assemble(std::string& error) {
    if (!ChooseHidLayer(error)) {
        return false;
    }
    // std::atoi gives 0 for text that is not a number.
    if (const char* timeout = std::getenv(kBusyTimeoutEnv)) {  // NOLINT(concurrency-mt-unsafe)
        db_.SetBusyTimeout(std::atoi(timeout));
    }
    ReadAppConfig();
    ChooseLanguage();
    catalog_ = ReadDeviceCatalog();
    DeviceWorkerView& view = options_.view != nullptr ? *options_.view : headless_view_;
    worker_ = std::make_unique<DeviceWorker>(*manager_, db_, *clock_, view, catalog_);
    return true;
}

void AppCore::StartWorker() {
    worker_->Start();
}

bool AppCore::WaitUntilIdle(std::chrono::milliseconds timeout) const {
    return worker_->WaitUntilIdle(timeout);
}

// Checking worker_ first makes a call before Assemble return false; it then needs a link kind
// other than -1 and a non-zero link_flag in the worker's snapshot.
bool AppCore::HasDevice() const {
    return worker_ && manager_->GetLinkKind() != -1 && worker_->Snapshot().link_flag != 0;
}

StoreOutcome AppCore::OpenStore() {
    const WorkerSnapshot snapshot = worker_->Snapshot();
    // A model the worker loaded from the attached device wins; otherwise the model remembered
    // under DeviceType is loaded.
    if (snapshot.model_loads > 0) {
        model_ = snapshot.model;
    } else {
        // No device: work on the remembered model's settings.
        model_ = DeviceWorker::LoadModel(catalog_, db_, ReadAppRegInt(kDeviceTypeValue));
    }
    if (model_.device_key.empty()) {
        return StoreOutcome::kNoModel;
    }
    if (!db_.IsOpened()) {
        return StoreOutcome::kCannotOpen;
    }
    if (!PrepareProfiles()) {
        return StoreOutcome::kStoreFailed;
    }
    // Preparation can succeed and still leave no profile, which is reported as kNoProfile.
    return profile_ >= 1 ? StoreOutcome::kOpen : StoreOutcome::kNoProfile;
}

bool AppCore::PrepareProfiles() {
    const InitProfilesResult result =
        pellora::PrepareProfiles(db_, worker_->commands(), model_.device_key);
    profile_ = result.current_profile;
    return !result.failed;
}

}  // namespace pellora

#pragma once
// One run of the tool on the application core (HID layer, configuration, worker, store), and the
// exit code it ends with. Commands store their
// change first and then ask for it to be sent (Send), as the window does; Finish waits until the
// worker has sent everything and turns what went wrong into the one-line reason.

#include <vector>

#include "core/app_core.h"
#include "platform/command_line.h"
#include "sim_bus.h"

namespace pellora::cli {

enum ExitCode : int { kExitOk = 0, kExitFailed = 1, kExitBadArgument = 2, kExitNoModel = 3 };

class Context {
  public:
    explicit Context(GlobalOptions options);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    const GlobalOptions& options() const { return options_; }
    bool json() const { return options_.json; }

    // Chooses the HID layer and reads the configuration, language and catalogue, as the program
    // starts. False with a message printed for a bad --simulate value.
    bool Assemble();
    const DeviceCatalog& catalog() const { return core_.catalog(); }
    sim::SimulatedBus* simulated_bus() const { return core_.simulated_bus(); }
    DeviceManager& manager() { return core_.manager(); }

    // Starts the worker (task 1) and waits until it has found the devices and read the mouse.
    bool StartDevice();
    bool HasDevice() const { return core_.HasDevice(); }
    DeviceWorker& worker() { return core_.worker(); }
    const HeadlessView& view() const { return core_.headless_view(); }

    // Opens the store of the connected model, else of the remembered one, with its profiles.
    // Returns kExitOk or the exit code after printing why not; `quiet` leaves an unknown model
    // unreported (for `show`, which reports the missing device instead).
    int OpenStore(bool quiet = false);
    DeviceDatabase& db() { return core_.db(); }
    int profile() const { return core_.profile(); }
    const LoadedModel& model() const { return core_.model(); }

    // Queues a task for a change that is already stored.
    void Send(int task_code);
    // Waits for the queued tasks and gives the run's exit code.
    int Finish();

    // Prints "pellora-cli: <reason>" on standard error and returns `code`.
    int Fail(int code, const char* format, ...) __attribute__((format(printf, 3, 4)));

  private:
    GlobalOptions options_;
    AppCore core_;
    std::vector<int> sent_;
    int failures_before_ = 0;
};

}  // namespace pellora::cli

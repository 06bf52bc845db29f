#pragma once
// One run of the tool on the application core (HID layer, configuration, worker, store), and the
// exit code it ends with. Commands store their change first and then ask for it to be sent
// (Send), as the window does; Finish waits until the worker has sent everything, confirms what
// the mouse never answers, and turns what went wrong into the one-line reason.

#include <string>
#include <utility>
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
    // starts. False with a message printed for a bad --simulate, --sim-state or --sim-fault.
    bool Assemble();
    // The folders a command that works on the mouse or the store relies on: the settings folder
    // must be a folder, the app folder must hold config.xml. kExitOk or the code after printing
    // which folder and what is wrong.
    int CheckFolders();
    const DeviceCatalog& catalog() const { return core_.catalog(); }
    sim::SimulatedBus* simulated_bus() const { return core_.simulated_bus(); }
    DeviceManager& manager() { return core_.manager(); }

    // Starts the worker (task 1), waits until it has found the devices and read the mouse, then
    // arms the --sim-fault.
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

    // Stores integer configuration values of the current profile, all or none. kExitOk, or
    // kExitFailed after saying that `what` could not be stored, where, and why.
    int StoreValues(const std::vector<std::pair<std::wstring, int>>& values, const char* what);
    // Prints that `what` could not be stored, with the database's path and the store's reason
    // (read-only, locked, disk full), and returns kExitFailed.
    int StoreFailed(const char* what);

    // Queues a task for a change that is already stored.
    void Send(int task_code);
    // Waits for the queued tasks and gives the run's exit code.
    int Finish();

    // Prints "pellora-cli: <reason>" on standard error and returns `code`.
    int Fail(int code, const char* format, ...) __attribute__((format(printf, 3, 4)));

  private:
    // Reports a stored change that did not reach the mouse (`what` says why) and marks the
    // model's store to be sent when the mouse next connects.
    int NotSent(const char* what);
    // Reads back what went out without an answer (report rate, DPI levels and colours).
    bool ConfirmUnansweredWrites();

    GlobalOptions options_;
    AppCore core_;
    sim::Fault fault_;
    std::vector<int> sent_;
    bool device_at_send_ = false;
    int failures_before_ = 0;
};

}  // namespace pellora::cli

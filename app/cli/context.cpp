/*
 * Implements one run's context. Assemble checks the simulation options and assembles the core,
 * CheckFolders checks the settings and app folders, StartDevice runs the worker's first task and
 * arms any simulated fault, and OpenStore turns the store's outcome into an exit code with its
 * message. Commands store their change, through StoreValues or their own transaction, then call
 * Send. Finish waits for the worker, checks the send-failure counter and the link, and reads back
 * writes the mouse never answers. Any failure marks a pending download through NotSent. Every
 * message goes through Fail to standard error.
 */
#include "cli/context.h"

#include <cstdarg>
#include <cstdio>
#include <system_error>

#include "base/text.h"
#include "device/worker/pending_download.h"
#include "platform/folders.h"
#include "sim_setup.h"
#include "store/profile_settings.h"

namespace pellora::cli {

namespace {

// Task 1 reads the catalogue, enumerates twice and reads the mouse: a few seconds at most, even
// with a receiver that waits out its retries.
constexpr std::chrono::seconds kStartTimeout{60};
// Finish waits this long for all queued tasks before reporting that the mouse did not finish.
constexpr std::chrono::seconds kTaskTimeout{120};

}  // namespace

// options_ is declared before core_, so it is initialised first, and CoreOptionsFrom reads the
// member rather than the moved-from parameter.
Context::Context(GlobalOptions options)
    : options_(std::move(options)), core_(CoreOptionsFrom(options_)) {}

// Writes the prefix, the formatted reason and a newline, then returns `code`, so callers can write
// `return Fail(...)`.
int Context::Fail(int code, const char* format, ...) {
    std::fputs("pellora-cli: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    return code;
}

bool Context::Assemble() {
    std::string error;
    // --sim-fault is checked before the core is assembled. The parsed fault is kept in fault_
    // until StartDevice arms it.
    if (options_.sim_fault) {
        if (!options_.simulate) {
            Fail(kExitBadArgument, "--sim-fault needs --simulate");
            return false;
        }
        if (!sim::ParseFaultName(*options_.sim_fault, fault_, error)) {
            Fail(kExitBadArgument, "--sim-fault: %s", error.c_str());
            return false;
        }
    }
    if (!core_.Assemble(error)) {
        Fail(kExitBadArgument, "%s", error.c_str());
        return false;
    }
    return true;
}

int Context::CheckFolders() {
    // The error_code overloads keep filesystem errors from throwing, and an error reads as false.
    // A settings folder that does not exist yet passes, because only an existing path that is not
    // a directory fails.
    std::error_code ec;
    const std::filesystem::path config = ConfigDir();
    if (std::filesystem::exists(config, ec) && !std::filesystem::is_directory(config, ec)) {
        return Fail(kExitFailed, "the settings folder %s is a file, not a folder", config.c_str());
    }
    if (std::filesystem::is_directory(SettingsFilePath(), ec)) {
        return Fail(kExitFailed, "the settings file %s is a folder", SettingsFilePath().c_str());
    }
    const std::filesystem::path app = AppDir();
    if (!std::filesystem::is_directory(app, ec)) {
        return Fail(kExitFailed,
                    "the app folder %s does not exist (give it with --app-dir or "
                    "PELLORA_APP_DIR)",
                    app.c_str());
    }
    // config.xml must be a regular file, not just some path with that name.
    if (!std::filesystem::is_regular_file(app / "config.xml", ec)) {
        return Fail(kExitFailed,
                    "the app folder %s has no config.xml, the list of supported mice (give "
                    "the right folder with --app-dir or PELLORA_APP_DIR)",
                    app.c_str());
    }
    return kExitOk;
}

bool Context::StartDevice() {
    core_.StartWorker();
    if (!core_.WaitUntilIdle(kStartTimeout)) {
        Fail(kExitFailed, "the device did not answer in time");
        return false;
    }
    // Armed only now, so the start-up reads the mouse as usual and the fault meets the
    // command the user asked for.
    if (options_.sim_fault && simulated_bus() != nullptr) {
        // The fault is set for the device type the worker's snapshot reports as current.
        simulated_bus()->SetFault(worker().Snapshot().current_type, fault_);
    }
    return true;
}

int Context::OpenStore(bool quiet) {
    const StoreOutcome outcome = core_.OpenStore();
    // The name and path are read before the switch, whatever the outcome.
    const std::string name = DUI::WideToUtf8(model().name);
    const std::string path = db().Path();
    switch (outcome) {
        case StoreOutcome::kOpen:
            return kExitOk;
        case StoreOutcome::kNoModel:
            if (quiet)
                return kExitNoModel;
            return Fail(kExitNoModel, "unknown model: no device and no remembered model");
        case StoreOutcome::kCannotOpen:
            // A damaged database gets its own message and no store error text.
            if (db().State() == StoreState::kDamaged) {
                return Fail(kExitFailed,
                            "cannot open the settings of %s: %s is not a readable settings "
                            "database (left as it is)",
                            name.c_str(), path.c_str());
            }
            return Fail(kExitFailed, "cannot open the settings of %s: %s: %s", name.c_str(),
                        path.empty() ? "(no file name)" : path.c_str(),
                        db().LastError().Describe().c_str());
        case StoreOutcome::kStoreFailed:
            return Fail(kExitFailed, "cannot read the profiles of %s in %s: %s", name.c_str(),
                        path.c_str(), db().LastError().Describe().c_str());
        case StoreOutcome::kNoProfile:
            // kNoProfile falls through to the message after the switch.
            break;
    }
    return Fail(kExitFailed, "the settings of %s (%s) hold no profile", name.c_str(), path.c_str());
}

int Context::StoreFailed(const char* what) {
    return Fail(kExitFailed, "could not store %s in %s: %s", what, db().Path().c_str(),
                db().LastError().Describe().c_str());
}

int Context::StoreValues(const std::vector<std::pair<std::wstring, int>>& values,
                         const char* what) {
    // The lock is held for the whole transaction. `ok && ...` skips every SetInt after the first
    // failure, and End commits only when all of them succeeded.
    auto hold = db().Lock();
    SQLiteAutoTransaction transaction(&db());
    const bool begun = transaction.Begin();
    bool ok = begun;
    ProfileSettings settings(db(), profile());
    for (const auto& [key, value] : values) {
        ok = ok && settings.SetInt(key, value);
    }
    if (!ok || !transaction.End()) {
        const int code = StoreFailed(what);  // before the rollback replaces the reason
        if (begun) {
            transaction.Rollback();
        }
        return code;
    }
    return kExitOk;
}

void Context::Send(int task_code) {
    // Only the first Send records the worker's failed-send count and whether a device is attached.
    // Finish compares against that count, so only failures after this run's first send count.
    // Without a device the tasks are recorded but never queued.
    if (sent_.empty()) {
        failures_before_ = worker().commands().failed_sends();
        device_at_send_ = HasDevice();
    }
    sent_.push_back(task_code);
    if (device_at_send_) {
        worker().QueueTask(task_code);
    }
}

bool Context::ConfirmUnansweredWrites() {
    bool rate = false;
    bool levels = false;
    bool colours = false;
    // Maps each sent task to the read-backs it needs. A full download, the DPI defaults and a
    // factory restore need all three.
    for (const int code : sent_) {
        switch (code) {
            case task::kReportRate:
                rate = true;
                break;
            case task::kDpiLevels:
                levels = true;
                break;
            case task::kDpiColours:
                colours = true;
                break;
            case task::kDownloadAll:
            case task::kDpiDefaults:
            case task::kFactoryRestore:
                rate = levels = colours = true;
                break;
            default:
                break;
        }
    }
    // No task that needs a read-back was sent, so there is nothing to confirm.
    if (!rate && !levels && !colours) {
        return true;
    }
    // Only the worker talks to the mouse while it runs. It is idle and has nothing more to do
    // in this run, so it ends here and the read-back cannot cross one of its exchanges.
    worker().Stop();
    DeviceCommands& commands = worker().commands();
    // The checks short-circuit in this order: levels, then colours, then rate. The first failed
    // read-back skips the rest.
    return (!levels || commands.ConfirmDpiLevels()) && (!colours || commands.ConfirmDpiColours()) &&
           (!rate || commands.ConfirmReportRate());
}

int Context::NotSent(const char* what) {
    // Without the mark the next connection would read the mouse's older values over the change.
    if (!MarkPendingDownload(model().device_key)) {
        // The mark is keyed by the model's device_key.
        return Fail(kExitFailed,
                    "%s (it is stored, but %s could not note that it is still to be sent)", what,
                    SettingsFilePath().c_str());
    }
    return Fail(kExitFailed, "%s (it is stored and goes to the mouse when it next connects)", what);
}

int Context::Finish() {
    // A run that sent nothing succeeds without waiting for the worker.
    if (sent_.empty()) {
        return kExitOk;
    }
    if (!device_at_send_) {
        return NotSent("no device");
    }
    if (!worker().WaitUntilIdle(kTaskTimeout)) {
        return NotSent("the mouse did not finish in time");
    }
    // Any new send failure, a lost link (kind -1) or a failed read-back counts as the change not
    // being taken.
    if (worker().commands().failed_sends() > failures_before_ || manager().GetLinkKind() == -1 ||
        !ConfirmUnansweredWrites()) {
        return NotSent("the mouse did not take the change");
    }
    return kExitOk;
}

}  // namespace pellora::cli

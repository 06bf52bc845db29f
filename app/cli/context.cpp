#include "cli/context.h"

#include <cstdarg>
#include <cstdio>

#include "base/text.h"

namespace pellora::cli {

namespace {

// Task 1 reads the catalogue, enumerates twice and reads the mouse: a few seconds at most, even
// with a receiver that waits out its retries.
constexpr std::chrono::seconds kStartTimeout{60};
constexpr std::chrono::seconds kTaskTimeout{120};

}  // namespace

Context::Context(GlobalOptions options)
    : options_(std::move(options)), core_(CoreOptionsFrom(options_)) {}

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
    if (!core_.Assemble(error)) {
        Fail(kExitBadArgument, "--simulate: %s", error.c_str());
        return false;
    }
    return true;
}

bool Context::StartDevice() {
    core_.StartWorker();
    if (!core_.WaitUntilIdle(kStartTimeout)) {
        Fail(kExitFailed, "the device did not answer in time");
        return false;
    }
    return true;
}

int Context::OpenStore(bool quiet) {
    switch (core_.OpenStore()) {
        case StoreOutcome::kOpen:
            return kExitOk;
        case StoreOutcome::kNoModel:
            if (quiet)
                return kExitNoModel;
            return Fail(kExitNoModel, "unknown model: no device and no remembered model");
        case StoreOutcome::kCannotOpen:
            return Fail(kExitFailed, "cannot open the settings of %s",
                        DUI::WideToUtf8(model().name).c_str());
        case StoreOutcome::kNoProfile:
            break;
    }
    return Fail(kExitFailed, "the settings of %s hold no profile",
                DUI::WideToUtf8(model().name).c_str());
}

void Context::Send(int task_code) {
    if (sent_.empty()) {
        failures_before_ = worker().commands().failed_sends();
    }
    sent_.push_back(task_code);
    if (HasDevice()) {
        worker().QueueTask(task_code);
    }
}

int Context::Finish() {
    if (sent_.empty()) {
        return kExitOk;
    }
    if (!HasDevice()) {
        return Fail(kExitFailed,
                    "no device: the change is stored and goes out with the next "
                    "download");
    }
    if (!worker().WaitUntilIdle(kTaskTimeout)) {
        return Fail(kExitFailed, "the mouse did not finish in time");
    }
    if (worker().commands().failed_sends() > failures_before_ || manager().GetLinkKind() == -1) {
        return Fail(kExitFailed,
                    "the mouse did not take the change (it is stored and goes out "
                    "with the next download)");
    }
    return kExitOk;
}

}  // namespace pellora::cli

#include "store/crash_point.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace pellora {

namespace {
constexpr const char* kCrashAtVariable = "PELLORA_CRASH_AT";
}

void CrashPoint(const char* name) {
    const char* wanted = std::getenv(kCrashAtVariable);
    if (wanted != nullptr && std::strcmp(wanted, name) == 0) {
        // SIGKILL, not abort: no handler, no flush, nothing of the store's own cleanup runs.
        std::raise(SIGKILL);
    }
}

}  // namespace pellora

#pragma once
// Named points in the store's multi-step writes where a test can have the process killed, to
// prove that a crash there leaves either everything or nothing: PELLORA_CRASH_AT=<name> makes
// the process die by SIGKILL when it reaches that point. Unset, it costs one getenv.

namespace pellora {

void CrashPoint(const char* name);

}  // namespace pellora

// `pellora-cli --simulate show` from process start to exit, with its folders in a temporary
// place: the time and the peak resident memory of a headless start (libraries loaded, the
// configuration, catalogue and language read, task 1 run against the simulated mouse, the store
// opened and printed).
//
// Argument 0 runs with the real clock (the protocol's pauses are waited out, as a user sees it);
// argument 1 sets PELLORA_SIM_NO_PAUSES=1, so only the program's own work is timed.
// PELLORA_BENCH_CLI=/path/to/pellora-cli measures another build (for before/after figures; an
// older build ignores PELLORA_SIM_NO_PAUSES).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string CliPath() {
    const char* other = std::getenv("PELLORA_BENCH_CLI");
    return other != nullptr && *other != '\0' ? other : PELLORA_CLI_PATH;
}

// One run; false when the program could not be started or did not exit 0.
bool RunOnce(const std::vector<std::string>& args, bool no_pauses, long& max_rss_kb) {
    const pid_t pid = fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (no_pauses) {
            setenv("PELLORA_SIM_NO_PAUSES", "1", 1);
        }
        std::vector<char*> argv;
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        return false;
    }
    max_rss_kb = std::max(max_rss_kb, usage.ru_maxrss);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_CliShowStartup(benchmark::State& state) {
    char pattern[] = "/tmp/pellora-bench-cli-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path dir(made);
    fs::create_directories(dir / "config");
    const std::vector<std::string> args = {CliPath(),
                                           "--app-dir",
                                           PELLORA_BENCH_APP_DIR,
                                           "--data-dir",
                                           (dir / "data").string(),
                                           "--config-dir",
                                           (dir / "config").string(),
                                           "--simulate",
                                           "show"};
    const bool no_pauses = state.range(0) != 0;
    long max_rss_kb = 0;
    // The first run creates the store; the measured runs open it, as every later start does.
    if (!RunOnce(args, no_pauses, max_rss_kb)) {
        state.SkipWithError("pellora-cli show failed");
    }
    for (auto _ : state) {
        if (!RunOnce(args, no_pauses, max_rss_kb)) {
            state.SkipWithError("pellora-cli show failed");
            break;
        }
    }
    state.counters["max_rss_kB"] = static_cast<double>(max_rss_kb);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

BENCHMARK(BM_CliShowStartup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

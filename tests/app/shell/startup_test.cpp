// The program's start-up pieces: where a trial's simulated mouse keeps its memory, and the
// signals that end the program.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "files/app_config.h"
#include "platform/folders.h"
#include "shell/device_startup.h"
#include "shell/signal_watcher.h"
#include "sim_bus.h"
#include "support/wait.h"

namespace pellora::testing {
namespace {

TEST(DeviceStartup, TrialMouseMemoryLivesInTheUsersStateFolder) {
    // The test main points XDG_STATE_HOME at a temporary folder.
    const std::filesystem::path state = std::getenv("XDG_STATE_HOME");
    ConfigureFolders({.app_dir = std::filesystem::path(PELLORA_TEST_APP_DIR)});
    ReadAppConfig();
    EXPECT_EQ(DefaultSimStateFile(), state / "Pellora" / "simulated-mouse.state");

    GlobalOptions options;
    options.simulate = "";
    AppCoreOptions simulated = WindowCoreOptions(options);
    ASSERT_TRUE(simulated.sim_state.has_value());
    EXPECT_EQ(*simulated.sim_state, DefaultSimStateFile());
    EXPECT_TRUE(std::filesystem::is_directory(simulated.sim_state->parent_path()));

    // A file of the user's own choice stays; a real mouse needs none.
    options.sim_state = state / "mine.state";
    EXPECT_EQ(WindowCoreOptions(options).sim_state, state / "mine.state");
    EXPECT_FALSE(WindowCoreOptions(GlobalOptions{}).sim_state.has_value());

    // The simulated bus doubles as the hot-plug source.
    AppCore core(std::move(simulated));
    std::string error;
    ASSERT_TRUE(core.Assemble(error)) << error;
    std::unique_ptr<HotPlugSource> owned;
    EXPECT_EQ(ChooseHotPlugSource(core, owned), static_cast<HotPlugSource*>(core.simulated_bus()));
    EXPECT_EQ(owned, nullptr);
    ConfigureFolders({});
}

// In a child process: the signals must be blocked before any thread exists, and a test program
// has threads of earlier tests (and the sanitizers' own) that would take the signal instead.
TEST(SignalWatcher, TerminationAndInterruptReachTheHandlerNotTheDefaultAction) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SignalWatcher::Block();
        std::atomic<int> seen{0};
        std::atomic<int> last{0};
        SignalWatcher watcher;
        watcher.Start([&](int signal) {
            last = signal;
            ++seen;
        });
        kill(getpid(), SIGTERM);
        const bool term = WaitFor([&] { return seen == 1; }) && last == SIGTERM;
        kill(getpid(), SIGINT);
        const bool interrupt = WaitFor([&] { return seen == 2; }) && last == SIGINT;
        watcher.Stop();
        _exit(term && interrupt && seen == 2 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace pellora::testing

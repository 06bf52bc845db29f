// The program's start-up pieces: where a trial's simulated mouse keeps its memory, and the
// signals that end the program.

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>

#include "device/device_manager.h"
#include "files/app_config.h"
#include "platform/folders.h"
#include "shell/device_startup.h"
#include "shell/signal_watcher.h"
#include "sim_bus.h"
#include "support/wait.h"
#include "tessel/platform/app_name.h"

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
    DeviceStartup started;
    std::string error;
    ASSERT_TRUE(StartDeviceSide(options, started, error)) << error;
    EXPECT_EQ(started.sim_state, DefaultSimStateFile());
    EXPECT_TRUE(std::filesystem::is_directory(started.sim_state.parent_path()));
    EXPECT_NE(started.simulated_bus, nullptr);
    EXPECT_EQ(started.hotplug, static_cast<HotPlugSource*>(started.simulated_bus));
    EXPECT_FALSE(started.catalog.mice.empty());

    options.simulate = "99";
    DeviceStartup refused;
    EXPECT_FALSE(StartDeviceSide(options, refused, error));
    EXPECT_NE(error.find("--simulate"), std::string::npos);
    ConfigureFolders({});
}

TEST(SignalWatcher, TerminationAndInterruptReachTheHandlerNotTheDefaultAction) {
    SignalWatcher::Block();
    std::atomic<int> seen{0};
    std::atomic<int> last{0};
    SignalWatcher watcher;
    watcher.Start([&](int signal) {
        last = signal;
        ++seen;
    });
    kill(getpid(), SIGTERM);
    ASSERT_TRUE(WaitFor([&] { return seen == 1; }));
    EXPECT_EQ(last, SIGTERM);
    kill(getpid(), SIGINT);
    ASSERT_TRUE(WaitFor([&] { return seen == 2; }));
    EXPECT_EQ(last, SIGINT);
    watcher.Stop();
    EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace pellora::testing

// The program as processes: a second start hands over and exits 0, `pellora --quit` ends the
// running one with 0. Headless backend, simulated mouse, the test's private runtime folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/app_config.h"
#include "platform/folders.h"
#include "platform/single_instance.h"
#include "support/temp_dir.h"
#include "support/wait.h"

extern char** environ;

namespace pellora::testing {
namespace {

class ProgramProcess : public ::testing::Test {
  protected:
    ProgramProcess() {
        setenv("TESSEL_BACKEND", "headless", 1);
        // The program names its instance folder after the configured name; so does the test.
        ConfigureFolders({.app_dir = std::filesystem::path(PELLORA_TEST_APP_DIR)});
        ReadAppConfig();
    }
    ~ProgramProcess() override {
        for (pid_t pid : running_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        ConfigureFolders({});
    }

    pid_t Spawn(std::vector<std::string> args, const std::filesystem::path& err = {}) {
        args.insert(args.begin(),
                    {std::string(PELLORA_TEST_APP_DIR) + "/pellora", "--simulate", "--sim-state",
                     (dir / "mouse.state").string(), "--data-dir", (dir / "data").string(),
                     "--config-dir", (dir / "config").string()});
        std::filesystem::create_directories(dir / "config");
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!err.empty()) {
            posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0600);
        }
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        running_.push_back(pid);
        return pid;
    }

    // The exit code, or -1 when the process did not end in time.
    int WaitExit(pid_t pid) {
        int status = 0;
        const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; });
        if (!ended) {
            return -1;
        }
        std::erase(running_, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TempDir dir{"pellora-process"};
    std::vector<pid_t> running_;
};

TEST_F(ProgramProcess, SecondStartBringsTheFirstForwardAndQuitEndsIt) {
    const auto log = dir / "first.log";
    const pid_t first = Spawn({"--trace"}, log);
    // The first answers once its window has initialised.
    ASSERT_TRUE(WaitFor([&] {
        return SendInstanceCommand(DefaultInstanceFolder(), InstanceCommand::kReloadTexts) ==
               SendResult::kDone;
    }));

    EXPECT_EQ(WaitExit(Spawn({})), 0);
    EXPECT_TRUE(WaitFor(
        [&] { return Read(log).find("main window brought forward") != std::string::npos; }));

    EXPECT_EQ(WaitExit(Spawn({"--quit"})), 0);
    EXPECT_EQ(WaitExit(first), 0);
    // Nothing runs now: --quit finds nobody and still succeeds.
    EXPECT_EQ(WaitExit(Spawn({"--quit"})), 0);
}

TEST_F(ProgramProcess, TerminationEndsCleanlyWithZero) {
    const pid_t first = Spawn({});
    ASSERT_TRUE(WaitFor([&] {
        return SendInstanceCommand(DefaultInstanceFolder(), InstanceCommand::kReloadTexts) ==
               SendResult::kDone;
    }));
    kill(first, SIGTERM);
    EXPECT_EQ(WaitExit(first), 0);
}

}  // namespace
}  // namespace pellora::testing

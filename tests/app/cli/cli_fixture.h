#pragma once
// The built pellora-cli run as a user would, with the test's own app, data and settings folders
// and the simulated mouse (its memory in a file of the test).

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace pellora::testing {

struct RunResult {
    int exit_code = -1;  // -1 when the program did not exit by itself (a signal)
    std::string out;
    std::string err;
};

struct RunOptions {
    std::string data = "data";  // the data folder's name (a fresh name: an empty store)
    bool simulate = true;       // the simulated mouse, its memory in `state`
    std::string state = "mouse.state";
    std::string env;          // "NAME=value ..." put before the program
    std::string tag = "run";  // names the output files, for runs side by side
};

class CliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::filesystem::path built(PELLORA_TEST_APP_DIR);
        std::filesystem::create_directories(app_dir());
        std::filesystem::copy_file(built / "config.xml", app_dir() / "config.xml");
        std::filesystem::copy(built / "device", app_dir() / "device",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(built / "language", app_dir() / "language",
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(dir / "config");
    }

    std::filesystem::path app_dir() const { return dir / "app"; }
    std::filesystem::path state() const { return dir / "mouse.state"; }
    std::filesystem::path DbFile(const std::string& data = "data") const {
        return dir / data / "db" / "vx7_data.db";
    }

    // Runs the tool with the test's folders; `data` names the data folder (a fresh name gives
    // the run an empty store).
    RunResult Run(const std::string& args, const std::string& data = "data", bool simulate = true) {
        RunOptions options;
        options.data = data;
        options.simulate = simulate;
        return Run(args, options);
    }

    RunResult Run(const std::string& args, const RunOptions& o) {
        const std::filesystem::path out = dir / (o.tag + ".out");
        const std::filesystem::path err = dir / (o.tag + ".err");
        std::string command = o.env + " '" + std::string(PELLORA_CLI_PATH) + "' --app-dir '" +
                              app_dir().string() + "' --data-dir '" + (dir / o.data).string() +
                              "' --config-dir '" + (dir / "config").string() + "'";
        if (o.simulate) {
            command += " --simulate --sim-state '" + (dir / o.state).string() + "'";
        }
        command += " " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
        RunResult r;
        const int status = std::system(command.c_str());
        // The shell reports a program killed by a signal as 128 + the signal.
        r.exit_code = WIFEXITED(status) && WEXITSTATUS(status) < 128 ? WEXITSTATUS(status) : -1;
        r.out = ReadFile(out);
        r.err = ReadFile(err);
        return r;
    }

    TempDir dir{"pellora-cli"};
};

}  // namespace pellora::testing

#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "support/temp_dir.h"
#include "support/wait.h"
#include "base/app_name.h"

namespace fs = std::filesystem;
using pellora::InstanceCommand;
using pellora::SendInstanceCommand;
using pellora::SendResult;
using pellora::SingleInstance;
using pellora::testing::TempDir;
using pellora::testing::WaitFor;

namespace {

// Exit codes of the first instance's process in the two-process test.
constexpr int kChildOk = 0;
constexpr int kChildNotFirst = 10;
constexpr int kChildNoQuit = 11;
constexpr int kChildWrongCommands = 12;

// The first instance, run in a forked child: claims, tells the parent, waits for the parent's
// go before it listens (its "window" initialising), then records commands until quit.
[[noreturn]] void RunFirstInstance(const fs::path& folder, int claimed_fd, int go_fd) {
    SingleInstance instance(folder);
    if (instance.TryClaim() != SingleInstance::Claim::kFirst) {
        _exit(kChildNotFirst);
    }
    char byte = 'c';
    if (write(claimed_fd, &byte, 1) != 1 || read(go_fd, &byte, 1) != 1) {
        _exit(kChildNotFirst);
    }
    std::mutex mutex;
    std::condition_variable quit;
    std::vector<InstanceCommand> got;
    instance.Listen([&](InstanceCommand command) {
        std::lock_guard lock(mutex);
        got.push_back(command);
        quit.notify_all();
    });
    std::unique_lock lock(mutex);
    if (!quit.wait_for(lock, std::chrono::seconds(30),
                       [&] { return !got.empty() && got.back() == InstanceCommand::kQuit; })) {
        _exit(kChildNoQuit);
    }
    const std::vector<InstanceCommand> expected = {
        InstanceCommand::kShow, InstanceCommand::kReloadTexts, InstanceCommand::kQuit};
    // Ends without Release(): the socket file stays behind as after a crash.
    _exit(got == expected ? kChildOk : kChildWrongCommands);
}

int RawConnect(const fs::path& folder) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (folder / "instance.sock").string();
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

TEST(SingleInstanceTest, SecondStartIsQuietDuringStartUpThenHandsOverItsCommands) {
    TempDir tmp;
    const fs::path folder = tmp / "run";
    int claimed[2];
    int go[2];
    ASSERT_EQ(pipe(claimed), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RunFirstInstance(folder, claimed[1], go[0]);
    }
    char byte = 0;
    ASSERT_EQ(read(claimed[0], &byte, 1), 1);

    SingleInstance second(folder);
    EXPECT_EQ(second.TryClaim(), SingleInstance::Claim::kAnother);
    // The first one's window is still initialising: nothing is handed over, nothing shown.
    EXPECT_EQ(SendInstanceCommand(folder, InstanceCommand::kShow), SendResult::kNotReady);

    ASSERT_EQ(write(go[1], "g", 1), 1);
    // kNotReady until the child reaches Listen(); each refused attempt delivers nothing.
    EXPECT_TRUE(WaitFor(
        [&] { return SendInstanceCommand(folder, InstanceCommand::kShow) == SendResult::kDone; }));
    EXPECT_EQ(SendInstanceCommand(folder, InstanceCommand::kReloadTexts), SendResult::kDone);
    EXPECT_EQ(SendInstanceCommand(folder, InstanceCommand::kQuit), SendResult::kDone);

    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kChildOk);
    for (int fd : {claimed[0], claimed[1], go[0], go[1]}) {
        close(fd);
    }

    // The first one is gone and left its socket file behind: the next start takes over.
    EXPECT_EQ(SendInstanceCommand(folder, InstanceCommand::kShow), SendResult::kNoInstance);
    ASSERT_EQ(second.TryClaim(), SingleInstance::Claim::kFirst);
    std::atomic<int> shows{0};
    ASSERT_TRUE(second.Listen([&](InstanceCommand c) { shows += c == InstanceCommand::kShow; }));
    EXPECT_EQ(SendInstanceCommand(folder, InstanceCommand::kShow), SendResult::kDone);
    // The asker hears "taken" before the handler runs.
    EXPECT_TRUE(WaitFor([&] { return shows == 1; }));
    second.Release();
    EXPECT_FALSE(fs::exists(folder / "instance.sock"));
    EXPECT_EQ(SendInstanceCommand(folder, InstanceCommand::kShow), SendResult::kNoInstance);
}

TEST(SingleInstanceTest, GarbageAndSilentPeersNeitherReachTheHandlerNorBlockOthers) {
    TempDir tmp;
    SingleInstance instance(tmp / "run");
    ASSERT_EQ(instance.TryClaim(), SingleInstance::Claim::kFirst);
    std::atomic<int> calls{0};
    ASSERT_TRUE(instance.Listen([&](InstanceCommand) { ++calls; }));

    const int garbage = RawConnect(tmp / "run");
    ASSERT_GE(garbage, 0);
    const std::string junk = "format-disk\n";
    ASSERT_EQ(send(garbage, junk.data(), junk.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(junk.size()));
    char reply[16] = {};
    EXPECT_GT(recv(garbage, reply, sizeof(reply) - 1, 0), 0);
    EXPECT_STREQ(reply, "unknown\n");
    close(garbage);

    // Connects and says nothing, holding its connection open.
    const int silent = RawConnect(tmp / "run");
    ASSERT_GE(silent, 0);
    EXPECT_EQ(SendInstanceCommand(tmp / "run", InstanceCommand::kShow), SendResult::kDone);
    close(silent);
    EXPECT_TRUE(WaitFor([&] { return calls == 1; }));
    instance.Release();
    EXPECT_EQ(calls, 1);
}

TEST(SingleInstanceTest, OnlyAPrivateFolderOfThisUserIsUsed) {
    TempDir tmp;
    // A folder of ours that is open to others is closed before use.
    fs::create_directories(tmp / "open");
    chmod((tmp / "open").c_str(), 0755);
    {
        SingleInstance instance(tmp / "open");
        EXPECT_EQ(instance.TryClaim(), SingleInstance::Claim::kFirst);
        struct stat st {};
        ASSERT_EQ(stat((tmp / "open").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    // A link planted where the folder should be is not followed.
    fs::create_directories(tmp / "elsewhere");
    fs::create_directory_symlink(tmp / "elsewhere", tmp / "planted");
    SingleInstance planted(tmp / "planted");
    EXPECT_EQ(planted.TryClaim(), SingleInstance::Claim::kUnavailable);
    EXPECT_FALSE(fs::exists(tmp / "elsewhere" / "instance.lock"));
    // Nor is a plain file in its place.
    ASSERT_TRUE(pellora::testing::WriteFile(tmp / "file", "x"));
    SingleInstance file(tmp / "file");
    EXPECT_EQ(file.TryClaim(), SingleInstance::Claim::kUnavailable);
}

TEST(SingleInstanceTest, DefaultFolderIsPerUserUnderTheRuntimeFolder) {
    const char* saved = getenv("XDG_RUNTIME_DIR");
    const std::string restore = saved != nullptr ? saved : "";
    DUI::SetApplicationName(L"Pellora");
    setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
    EXPECT_EQ(pellora::DefaultInstanceFolder(), fs::path("/run/user/4242/Pellora"));
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(pellora::DefaultInstanceFolder(),
              fs::temp_directory_path() / ("Pellora-" + std::to_string(geteuid())));
    DUI::SetApplicationName(DUI::kDefaultApplicationName);
    if (saved != nullptr) {
        setenv("XDG_RUNTIME_DIR", restore.c_str(), 1);
    }
}

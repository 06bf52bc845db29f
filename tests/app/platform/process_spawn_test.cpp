/*
 * Checks how programs are started: RunAndCapture gathers output and exit code, SpawnDetached
 * starts a program without waiting, and FindProgram searches a colon-separated path.
 */
#include "platform/process_spawn.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.h"

using pellora::testing::TempDir;

TEST(ProcessSpawnTest, RunAndCaptureTakesOutputAndExitCodeWithoutAShell) {
    const pellora::CapturedRun run = pellora::RunAndCapture(
        {"sh", "-c", "printf '%s|' \"$0\" \"$1\"; exit 3", "a b", "$HOME;x"});
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, 3);
    // Each argument arrives as it was given: no splitting, no expansion.
    EXPECT_EQ(run.output, "a b|$HOME;x|");

    const pellora::CapturedRun missing = pellora::RunAndCapture({"pellora-no-such-program"});
    EXPECT_FALSE(missing.started);
    // An empty command starts nothing.
    EXPECT_FALSE(pellora::RunAndCapture({}).started);
    EXPECT_FALSE(pellora::SpawnDetached({"pellora-no-such-program"}));
}

TEST(ProcessSpawnTest, FindProgramTakesTheFirstExecutableFile) {
    TempDir a;
    TempDir b;
    ASSERT_TRUE(pellora::testing::WriteFile(a / "tool", "not executable"));
    chmod((a / "tool").c_str(), 0644);
    ASSERT_TRUE(pellora::testing::WriteFile(b / "tool", "#!/bin/sh\n"));
    chmod((b / "tool").c_str(), 0755);
    std::filesystem::create_directory(a / "dir-tool");
    const std::string path = a.path().string() + ":" + b.path().string();
    EXPECT_EQ(pellora::FindProgram("tool", path), b / "tool");
    EXPECT_EQ(pellora::FindProgram("dir-tool", path), std::nullopt);
    // A name with a slash is refused, and the directory and the non-executable file above are
    // skipped.
    EXPECT_EQ(pellora::FindProgram("../tool", path), std::nullopt);
    // An empty search path finds nothing.
    EXPECT_EQ(pellora::FindProgram("tool", ""), std::nullopt);
}

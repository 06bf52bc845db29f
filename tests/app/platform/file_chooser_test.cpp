/*
 * Checks the file choosers that run an external dialog tool. ChooserToolArguments and
 * ChooserToolResult are checked with tables. The chain test puts fake zenity and kdialog scripts
 * in a temporary folder and passes that folder as the search path. It then uses ChooserAnswer to
 * wait for the single answer each chain gives on another thread.
 */
#include "platform/file_chooser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/platform/chooser_answer.h"
#include "platform/command_file_chooser.h"
#include "support/temp_dir.h"
#include "support/wait.h"

using pellora::ChooserTool;
using pellora::FileChooserMode;
using pellora::FileChooserRequest;
using pellora::FileChooserResult;
using pellora::FileChooserStatus;
using pellora::testing::ChooserAnswer;
using pellora::testing::TempDir;
using pellora::testing::WaitFor;

namespace {

FileChooserRequest Request(FileChooserMode mode) {
    FileChooserRequest request;
    request.mode = mode;
    request.title = "Export profile";
    request.filter_name = "Profile files";
    // Only a save dialog suggests a file name; an open request leaves it empty.
    request.suggested_name = mode == FileChooserMode::kSave ? "Profile 1.xml" : "";
    return request;
}

// Installs a fake tool that records its arguments, one a line, and answers as told.
void InstallTool(const TempDir& bin, const std::string& name, const std::string& answer,
                 int exit_code) {
    // The script writes each argument on its own line into <name>.args, prints the answer and
    // exits with the given code. The answer sits inside single quotes, so it must not contain one.
    const std::string script = "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" +
                               (bin / (name + ".args")).string() + "\"\nprintf '%s' '" + answer +
                               "'\nexit " + std::to_string(exit_code) + "\n";
    ASSERT_TRUE(pellora::testing::WriteFile(bin / name, script));
    // Mode 0755 makes the script executable, as the tool lookup needs.
    chmod((bin / name).c_str(), 0755);
}

}  // namespace

TEST(FileChooserTest, ToolArguments) {
    using Args = std::vector<std::string>;
    EXPECT_EQ(pellora::ChooserToolArguments(ChooserTool::kZenity, Request(FileChooserMode::kOpen)),
              (Args{"--file-selection", "--title=Export profile",
                    "--file-filter=Profile files | *.xml"}));
    EXPECT_EQ(
        pellora::ChooserToolArguments(ChooserTool::kZenity, Request(FileChooserMode::kSave)),
        (Args{"--file-selection", "--title=Export profile", "--file-filter=Profile files | *.xml",
              "--save", "--confirm-overwrite", "--filename=Profile 1.xml"}));
    FileChooserRequest save = Request(FileChooserMode::kSave);
    save.parent_x11_id = 0x3a00007;
    // kdialog takes the parent window id in decimal: 0x3a00007 is 60817415.
    EXPECT_EQ(pellora::ChooserToolArguments(ChooserTool::kKdialog, save),
              (Args{"--attach", "60817415", "--title", "Export profile", "--getsavefilename",
                    "Profile 1.xml", "Profile files (*.xml)"}));
    EXPECT_EQ(
        pellora::ChooserToolArguments(ChooserTool::kKdialog, Request(FileChooserMode::kOpen)),
        (Args{"--title", "Export profile", "--getopenfilename", "", "Profile files (*.xml)"}));
    // The portal form is x11: followed by the id in lowercase hexadecimal; no parent gives empty
    // text.
    EXPECT_EQ(pellora::PortalParentWindow(0x3a00007), "x11:3a00007");
    EXPECT_EQ(pellora::PortalParentWindow(0), "");
}

TEST(FileChooserTest, ToolResults) {
    struct Case {
        int exit_code;
        std::string output;
        FileChooserStatus status;
        std::string path;
    };
    const Case cases[] = {
        {0, "/home/u/My profile.xml\n", FileChooserStatus::kChosen, "/home/u/My profile.xml"},
        {0, "", FileChooserStatus::kCancelled, ""},
        {1, "", FileChooserStatus::kCancelled, ""},
        {5, "", FileChooserStatus::kUnavailable, ""},    // zenity's time-out
        {255, "", FileChooserStatus::kUnavailable, ""},  // could not show its dialog
        {-1, "", FileChooserStatus::kUnavailable, ""},   // killed
    };
    for (const Case& c : cases) {
        const FileChooserResult r = pellora::ChooserToolResult(c.exit_code, c.output);
        EXPECT_EQ(r.status, c.status) << c.exit_code << " " << c.output;
        EXPECT_EQ(r.path, c.path) << c.exit_code;
    }
}

TEST(FileChooserTest, ChainFallsFromZenityToKdialogToNone) {
    TempDir bin;
    InstallTool(bin, "zenity", "/tmp/chosen by zenity.xml\n", 0);
    InstallTool(bin, "kdialog", "/tmp/chosen by kdialog.xml\n", 0);
    const std::string path = bin.path().string();

    // Each call builds a fresh chain, zenity first and then kdialog, both searching only the given
    // path.
    const auto chain = [&](std::string search_path) {
        std::vector<std::unique_ptr<pellora::FileChooser>> choosers;
        choosers.push_back(
            std::make_unique<pellora::CommandFileChooser>(ChooserTool::kZenity, search_path));
        choosers.push_back(
            std::make_unique<pellora::CommandFileChooser>(ChooserTool::kKdialog, search_path));
        return pellora::ChainedFileChooser(std::move(choosers));
    };

    ChooserAnswer zenity;
    chain(path).Choose(Request(FileChooserMode::kSave), zenity.Callback());
    auto result = zenity.Wait();
    EXPECT_EQ(result.status, FileChooserStatus::kChosen);
    EXPECT_EQ(result.path, "/tmp/chosen by zenity.xml");
    EXPECT_EQ(pellora::testing::ReadFile(bin / "zenity.args"),
              "--file-selection\n--title=Export profile\n--file-filter=Profile files | *.xml\n"
              "--save\n--confirm-overwrite\n--filename=Profile 1.xml\n");
    // kdialog never ran, so the first chooser's answer ends the chain.
    EXPECT_FALSE(std::filesystem::exists(bin / "kdialog.args"));

    // zenity gone: kdialog answers; the user cancels there and that is the answer.
    std::filesystem::remove(bin / "zenity");
    // The reinstalled kdialog exits 1 with no output, which reads as a cancel.
    InstallTool(bin, "kdialog", "", 1);
    ChooserAnswer kdialog;
    chain(path).Choose(Request(FileChooserMode::kOpen), kdialog.Callback());
    result = kdialog.Wait();
    EXPECT_EQ(result.status, FileChooserStatus::kCancelled);
    // The args file shows that kdialog was reached once zenity could not be found.
    EXPECT_TRUE(std::filesystem::exists(bin / "kdialog.args"));

    // Neither: the window is told so and shows its own dialog.
    TempDir empty;
    ChooserAnswer none;
    chain(empty.path().string()).Choose(Request(FileChooserMode::kOpen), none.Callback());
    result = none.Wait();
    // The empty folder holds neither tool, so each chooser is unavailable and the chain reports
    // that.
    EXPECT_EQ(result.status, FileChooserStatus::kUnavailable);
}

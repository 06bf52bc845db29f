/*
 * Checks which mouse settings command is chosen for a desktop name and a search path, with fake
 * tools installed as trivial scripts in a temporary folder.
 */
#include "platform/mouse_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.h"

using pellora::testing::TempDir;
using pellora::testing::WriteFile;
using Command = std::vector<std::string>;

namespace {

void Install(const TempDir& bin, const std::string& name, bool executable = true) {
    ASSERT_TRUE(WriteFile(bin / name, "#!/bin/sh\nexit 0\n"));
    chmod((bin / name).c_str(), executable ? 0755 : 0644);
}

}  // namespace

TEST(MouseSettingsTest, TheCurrentDesktopsToolWhenInstalled) {
    TempDir bin;
    Install(bin, "gnome-control-center");
    Install(bin, "kcmshell5");
    Install(bin, "xfce4-mouse-settings");
    Install(bin, "cinnamon-settings");
    Install(bin, "mate-mouse-properties", /*executable=*/false);
    TempDir empty;
    // The empty folder first and the empty entry between the colons check that the search skips
    // both before it reaches the tools.
    const std::string path = empty.path().string() + "::" + bin.path().string();

    struct Case {
        std::string desktop;
        std::optional<Command> expected;
    };
    // The desktop text is split on ':' and the first known name picks its tool. An unknown or
    // empty name falls back to the first installed tool of any desktop. A known desktop whose tool
    // is not executable gives nothing rather than another desktop's tool.
    const Case cases[] = {
        {"GNOME", Command{"gnome-control-center", "mouse"}},
        {"ubuntu:GNOME", Command{"gnome-control-center", "mouse"}},
        {"KDE", Command{"kcmshell5", "mouse"}},  // the first KDE tool that is installed
        {"XFCE", Command{"xfce4-mouse-settings"}},
        {"X-Cinnamon", Command{"cinnamon-settings", "mouse"}},
        {"MATE", std::nullopt},  // its tool is there but not executable: nothing
        {"Budgie:GNOME", Command{"gnome-control-center", "mouse"}},
        {"", Command{"gnome-control-center", "mouse"}},  // unknown: first of any desktop
        {"sway", Command{"gnome-control-center", "mouse"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pellora::MouseSettingsCommand(c.desktop, path), c.expected) << c.desktop;
    }
}

TEST(MouseSettingsTest, NothingInstalledMeansNothingStarted) {
    TempDir bin;
    EXPECT_EQ(pellora::MouseSettingsCommand("GNOME", bin.path().string()), std::nullopt);
    EXPECT_EQ(pellora::MouseSettingsCommand("", ""), std::nullopt);
}

/*
 * Checks how the autostart desktop entry is built, read and written. QuoteExecArgument and
 * AutostartEntryText turn the program path into entry text, and IsAutostartEntryEnabled reads an
 * entry back. SetAutorun writes or removes the file under the configured folders and resets the
 * autorun_minimize setting when switching off. The last test changes the application name and the
 * folders, and restores both at its end.
 */
#include "platform/autorun.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "base/app_name.h"
#include "platform/folders.h"
#include "platform/settings_file.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using pellora::testing::ReadFile;
using pellora::testing::TempDir;
using pellora::testing::WriteFile;

TEST(AutorunTest, ExecArgumentQuotingAndEscaping) {
    struct Case {
        std::string path;
        std::string written;  // as it stands in the file after "Exec="
    };
    const Case cases[] = {
        {"/usr/bin/pellora", R"("/usr/bin/pellora")"},
        {"/opt/My Apps/pellora", R"("/opt/My Apps/pellora")"},
        {"/opt/100%/pellora", R"("/opt/100%%/pellora")"},
        // '$', '"' and '`' get one backslash inside the quotes, which the string escape doubles.
        {"/opt/$HOME/pellora", R"("/opt/\\$HOME/pellora")"},
        {"/opt/say \"hi\"/pellora", R"("/opt/say \\"hi\\"/pellora")"},
        {"/opt/`x`/pellora", R"("/opt/\\`x\\`/pellora")"},
        // A backslash: quoting makes two, the string escape four.
        {"/opt/back\\slash/pellora", R"("/opt/back\\\\slash/pellora")"},
        {"/opt/it's/pellora", R"("/opt/it's/pellora")"},
    };
    for (const Case& c : cases) {
        const pellora::ExecArgument quoted = pellora::QuoteExecArgument(c.path);
        EXPECT_TRUE(quoted.ok) << c.path;
        EXPECT_EQ(quoted.text, c.written) << c.path;
    }
    // A newline or another control character cannot be written into the entry, so quoting reports
    // failure rather than giving text.
    EXPECT_FALSE(pellora::QuoteExecArgument("/opt/line\nbreak/pellora").ok);
    EXPECT_FALSE(pellora::QuoteExecArgument(std::string("/opt/\x01/pellora")).ok);
}

TEST(AutorunTest, EntryTextCarriesTheQuotedPathAndTheAutorunSwitch) {
    // The name has its backslash doubled, and the path is quoted as in the test above and followed
    // by -autorun. A path that cannot be quoted, or an empty one, gives no text at all.
    EXPECT_EQ(
        pellora::AutostartEntryText(L"Pellora\\Pro", "/opt/My Apps/50%/pellora", "/opt/icon.ico"),
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Pellora\\\\Pro\n"
        "Exec=\"/opt/My Apps/50%%/pellora\" -autorun\n"
        "Icon=/opt/icon.ico\n"
        "Terminal=false\n");
    EXPECT_EQ(pellora::AutostartEntryText(L"Pellora", "/opt/bad\npath", "i"), "");
    EXPECT_EQ(pellora::AutostartEntryText(L"Pellora", "", "i"), "");
}

TEST(AutorunTest, EnabledMeansPresentAndNeitherHiddenNorSwitchedOff) {
    TempDir tmp;
    struct Case {
        const char* body;
        bool enabled;
    };
    // Only keys in the [Desktop Entry] group count. Hidden=true, with or without spaces round '=',
    // and X-GNOME-Autostart-enabled=false switch the entry off. The same key in another group, or
    // in a comment, is ignored.
    const Case cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=x\n", true},
        {"[Desktop Entry]\nHidden=true\n", false},
        {"[Desktop Entry]\nHidden = true\n", false},
        {"[Desktop Entry]\nHidden=false\n", true},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=true\n", true},
        {"[Desktop Entry]\nExec=x\n[Desktop Action Quit]\nHidden=true\n", true},  // other group
        {"# Hidden=true\n[Desktop Entry]\n", true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFile(tmp / "entry.desktop", c.body));
        EXPECT_EQ(pellora::IsAutostartEntryEnabled(tmp / "entry.desktop"), c.enabled) << c.body;
    }
    // A missing file counts as off.
    EXPECT_FALSE(pellora::IsAutostartEntryEnabled(tmp / "missing.desktop"));
}

TEST(AutorunTest, SetAutorunWritesAndRemovesTheEntryAndResetsStartMinimised) {
    TempDir tmp;
    DUI::SetApplicationName(L"Pellora Test");
    pellora::ConfigureFolders({.app_dir = tmp / "app", .config_dir = tmp / "cfg"});
    const fs::path entry = pellora::AutostartFilePath();
    // The entry's place comes from XDG_CONFIG_HOME and the application name set just above.
    ASSERT_EQ(entry, fs::path(getenv("XDG_CONFIG_HOME")) / "autostart" / "Pellora Test.desktop");
    // The settings file exists, as after any start.
    ASSERT_EQ(pellora::ReadAppRegInt(L"autorun_minimize"), 0);
    pellora::WriteAppRegString(L"autorun_minimize", L"1");

    EXPECT_FALSE(pellora::IsAutorunEnabled());
    ASSERT_TRUE(pellora::SetAutorun(true));
    EXPECT_TRUE(pellora::IsAutorunEnabled());
    const std::string text = ReadFile(entry);
    // Exec names the running test program, read from /proc/self/exe, so the entry starts whichever
    // binary enabled it.
    EXPECT_NE(text.find("Exec=\"" + fs::read_symlink("/proc/self/exe").string() + "\" -autorun\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Name=Pellora Test\n"), std::string::npos) << text;
    // The icon path is built under the configured app folder.
    EXPECT_NE(text.find("Icon=" + (tmp / "app" / "skins" / "theme1" / "Ostrevan.ico").string()),
              std::string::npos)
        << text;
    // No temporary file named after the entry and this process id is left behind once the entry is
    // written.
    EXPECT_FALSE(fs::exists(entry.string() + "." + std::to_string(getpid()) + ".tmp"));
    EXPECT_EQ(pellora::ReadAppRegInt(L"autorun_minimize"), 1);  // enabling leaves it alone

    ASSERT_TRUE(pellora::SetAutorun(false));
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_FALSE(pellora::IsAutorunEnabled());
    // Switching off removes the file and resets the start-minimised option to 0.
    EXPECT_EQ(pellora::ReadAppRegInt(L"autorun_minimize"), 0);

    // Disabling with no entry at all still resets the option.
    pellora::WriteAppRegString(L"autorun_minimize", L"1");
    EXPECT_TRUE(pellora::SetAutorun(false));
    EXPECT_EQ(pellora::ReadAppRegInt(L"autorun_minimize"), 0);

    // Puts the folders and the name back so later tests see the defaults.
    pellora::ConfigureFolders({});
    DUI::SetApplicationName(DUI::kDefaultApplicationName);
}

/*
 * Builds, reads and writes the program's autostart desktop entry. SetAutorun(true) finds the
 * running program through /proc/self/exe and turns it into entry text with AutostartEntryText,
 * which quotes the path with QuoteExecArgument and escapes string values with EscapeStringValue.
 * It then replaces the file with WriteFileAtomically. SetAutorun(false) clears the start-minimised
 * setting and deletes the file, and IsAutorunEnabled parses the file back with
 * IsAutostartEntryEnabled.
 */
#include "platform/autorun.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/settings_file.h"
#include "base/app_name.h"
#include "base/text.h"

namespace fs = std::filesystem;

namespace pellora {
namespace {

constexpr const char* kEntryGroup = "[Desktop Entry]";
constexpr const wchar_t* kIconFileName = L"Ostrevan.ico";
// An autostart entry must be readable by the session that starts it, nothing more.
constexpr int kEntryMode = 0644;

// Bytes below space, and DEL. Tab, newline and carriage return count too, so QuoteExecArgument
// refuses a path holding any of them.
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// A desktop entry string value: '\' doubled, control characters written as escapes.
std::string EscapeStringValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// Strips leading spaces and tabs, and trailing spaces, tabs and a '\r' left by CRLF line ends. An
// all-blank line gives empty.
std::string Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) {
        return {};
    }
    const auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

// Example: a"b%c becomes "a\"b%%c" after quoting, then "a\\"b%%c" once EscapeStringValue doubles
// the backslash. Any control byte returns at once, with ok still false.
ExecArgument QuoteExecArgument(const std::string& argument) {
    ExecArgument result;
    std::string quoted = "\"";
    for (char c : argument) {
        if (IsControl(static_cast<unsigned char>(c))) {
            return result;
        }
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted.push_back('\\');
        } else if (c == '%') {
            quoted.push_back('%');
        }
        quoted.push_back(c);
    }
    quoted.push_back('"');
    result.text = EscapeStringValue(quoted);
    result.ok = true;
    return result;
}

std::string AutostartEntryText(const std::wstring& application_name, const fs::path& executable,
                               const std::string& icon) {
    const ExecArgument program = QuoteExecArgument(executable.string());
    // An empty path still quotes to "" with ok set, so it needs its own check. A failed
    // read_symlink yields such an empty path.
    if (!program.ok || executable.empty()) {
        return {};
    }
    std::ostringstream text;
    text << kEntryGroup << '\n'
         << "Type=Application\n"
         << "Name=" << EscapeStringValue(DUI::WideToUtf8(application_name)) << '\n'
         << "Exec=" << program.text << " -autorun\n"
         << "Icon=" << EscapeStringValue(icon) << '\n'
         << "Terminal=false\n";
    return text.str();
}

bool IsAutostartEntryEnabled(const fs::path& file) {
    std::ifstream in(file);
    if (!in) {
        return false;
    }
    bool in_entry = false;
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // A group header switches `in_entry`, so only keys under [Desktop Entry] count. Lines
        // before any header and lines in other groups are skipped.
        if (line[0] == '[') {
            in_entry = line == kEntryGroup;
            continue;
        }
        const auto eq = line.find('=');
        if (!in_entry || eq == std::string::npos) {
            continue;
        }
        const std::string key = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        // The first switch-off found ends the search, so a later Hidden=false does not turn it
        // back on. A readable file with neither key counts as enabled.
        if ((key == "Hidden" && value == "true") ||
            (key == "X-GNOME-Autostart-enabled" && value == "false")) {
            return false;
        }
    }
    return true;
}

fs::path AutostartFilePath() {
    return XdgBase("XDG_CONFIG_HOME", ".config") / "autostart" /
           (DUI::ApplicationNameForPath() + ".desktop");
}

bool SetAutorun(bool enable) {
    const fs::path file = AutostartFilePath();
    std::error_code ec;
    if (!enable) {
        WriteAppRegString(L"autorun_minimize", L"0");
        fs::remove(file, ec);
        // Removing a file that is not there sets no error, so disabling an absent entry succeeds.
        return !ec && !fs::exists(file, ec);
    }
    // The theme's program icon, where the toolkit finds the theme: <app folder>/skins/theme1/.
    const std::string icon =
        (AppDir() / "skins" / "theme1" / DUI::WideToUtf8(kIconFileName)).string();
    const std::string text =
        AutostartEntryText(DUI::GetApplicationName(), fs::read_symlink("/proc/self/exe", ec), icon);
    // The autostart folder may not exist yet in a fresh profile.
    if (text.empty() || !EnsureDirectory(file.parent_path())) {
        return false;
    }
    return WriteFileAtomically(file, text, kEntryMode);
}

bool IsAutorunEnabled() {
    return IsAutostartEntryEnabled(AutostartFilePath());
}

}  // namespace pellora

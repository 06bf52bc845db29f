/*
 * Keeps named string settings in a line-based name=value text file with case-insensitive names.
 * Each read loads the whole file into a map keyed by the lower-cased name, holding the spelling
 * first written and the value; each write or delete loads, changes and writes the whole file back
 * through WriteFileAtomically. A process-wide recursive mutex serialises threads and an flock on a
 * companion file serialises processes, both taken before Load. ReadAppRegInt and WriteAppRegString
 * apply this to the settings file the folders functions locate.
 */
#include "platform/settings_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

#include "base/text.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"

namespace fs = std::filesystem;

namespace pellora {
namespace {

// One lock for every settings file of the process: read-modify-write cycles from the UI and the
// worker must not interleave.
std::recursive_mutex& FileMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::string FoldName(const std::wstring& name) {
    // Only ASCII A to Z is folded, on the UTF-8 text, so "Ä" and "ä" stay different names.
    std::string folded = DUI::WideToUtf8(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

std::string Escape(const std::string& text, bool is_name) {
    std::string out;
    // A name starting like a comment line would be skipped when read back.
    if (is_name && !text.empty() && (text[0] == '#' || text[0] == ';')) {
        // Example: the name "#x" is written "\#x"; ParseLine drops the backslash and keeps the
        // '#'.
        out.push_back('\\');
    }
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '=':
                // Values keep '=' plain because ParseLine splits at the first unescaped one only;
                // names escape it, so "a=b" is written "a\=b".
                out += is_name ? "\\=" : "=";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// Splits one line at its first unescaped '=' and undoes the escapes on both sides.
std::optional<std::pair<std::string, std::string>> ParseLine(const std::string& line) {
    std::string name;
    std::string value;
    std::string* target = &name;
    bool seen_equals = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // A lone backslash at the end is kept as is; an escaped character other than n or r stands
        // for itself, so "\=" reads as '='.
        if (c == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            c = next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else if (c == '=' && !seen_equals) {
            seen_equals = true;
            target = &value;
            continue;
        }
        target->push_back(c);
    }
    // A line without '=' or with an empty name is dropped: "=x" is ignored, while "x=" gives an
    // empty value.
    if (!seen_equals || name.empty()) {
        return std::nullopt;
    }
    return std::make_pair(name, value);
}

// The window and pellora-cli change the file side by side: each change reads, modifies and
// replaces the whole file, so without this lock one program's change could undo the other's.
// An advisory lock on "<file>.lock" beside it; without one (read-only folder) the change goes
// ahead as before.
class ProcessLock {
  public:
    explicit ProcessLock(const fs::path& file) {
        fs::path lock_file = file;
        lock_file += ".lock";
        // Created with mode 0600 and never removed, so every program locks the same file.
        fd_ = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            // Blocks until the other program's change ends; retries only on EINTR, and on any
            // other failure goes ahead without the lock.
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~ProcessLock() {
        if (fd_ >= 0) {
            ::close(fd_);  // releases the lock
        }
    }
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace

SettingsFile::SettingsFile(fs::path path) : path_(std::move(path)) {}

std::optional<SettingsFile::Values> SettingsFile::Load(bool create_if_missing) const {
    std::error_code ec;
    // A missing file yields nullopt even when it is created here, and writes load without
    // creating, so WriteString fails until some read has created the file.
    if (!fs::exists(path_, ec)) {
        if (create_if_missing && EnsureDirectory(path_.parent_path())) {
            std::ofstream created(path_, std::ios::app);
        }
        return std::nullopt;
    }
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    Values values;
    std::string line;
    while (std::getline(in, line)) {
        // Strips a trailing CR so a file saved with CRLF endings reads the same.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#' || line[0] == ';') {
            continue;
        }
        if (auto entry = ParseLine(line)) {
            std::wstring name = DUI::Utf8ToWide(entry->first);
            std::string folded = FoldName(name);
            // A later line with the same folded name replaces an earlier one, spelling included.
            values[std::move(folded)] = {std::move(name), DUI::Utf8ToWide(entry->second)};
        }
    }
    return values;
}

bool SettingsFile::Store(const Values& values) const {
    std::ostringstream text;
    // The header names the folder holding the file, which for the default path is the application
    // name.
    text << "# Per-user settings of " << DUI::WideToUtf8(path_.parent_path().filename().wstring())
         << "; one name=value per line.\n";
    for (const auto& [folded, entry] : values) {
        text << Escape(DUI::WideToUtf8(entry.first), true) << '='
             << Escape(DUI::WideToUtf8(entry.second), false) << '\n';
    }
    // Only the parsed entries are written back: comment lines and lines that failed to parse are
    // lost on every change.
    return WriteFileAtomically(path_, text.str());
}

std::optional<std::wstring> SettingsFile::ReadString(const std::wstring& name) const {
    std::lock_guard lock(FileMutex());
    // Reading may create an empty file and its folder, which later writes need.
    auto values = Load(/*create_if_missing=*/true);
    if (!values) {
        return std::nullopt;
    }
    auto it = values->find(FoldName(name));
    if (it == values->end()) {
        return std::nullopt;
    }
    return it->second.second;
}

int SettingsFile::ReadInt(const std::wstring& name) const {
    auto value = ReadString(name);
    // A missing name reads as 0; text that is not a number is left to WToI.
    return value ? DUI::WToI(*value) : 0;
}

bool SettingsFile::WriteString(const std::wstring& name, const std::wstring& value) const {
    if (name.empty()) {
        return false;
    }
    std::lock_guard lock(FileMutex());
    // The thread mutex is taken before the file lock, the same order as in DeleteValue.
    const ProcessLock across(path_);
    auto values = Load(/*create_if_missing=*/false);
    if (!values) {
        return false;
    }
    auto& entry = (*values)[FoldName(name)];
    // An existing entry keeps its first spelling: writing "Speed" over "speed" changes only the
    // value.
    if (entry.first.empty()) {
        entry.first = name;
    }
    entry.second = value;
    return Store(*values);
}

bool SettingsFile::DeleteValue(const std::wstring& name) const {
    std::lock_guard lock(FileMutex());
    const ProcessLock across(path_);
    auto values = Load(/*create_if_missing=*/false);
    // Deleting an absent name returns false without rewriting the file.
    if (!values || values->erase(FoldName(name)) == 0) {
        return false;
    }
    return Store(*values);
}

int ReadAppRegInt(const std::wstring& name) {
    // A fresh SettingsFile on each call, so the path follows any later ConfigureFolders.
    return SettingsFile(SettingsFilePath()).ReadInt(name);
}

void WriteAppRegString(const std::wstring& name, const std::wstring& value) {
    // The result is dropped: a failed write is not reported to the caller.
    SettingsFile(SettingsFilePath()).WriteString(name, value);
}

}  // namespace pellora

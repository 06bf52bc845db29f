/*
 * Resolves the app, data and config folders, each from a process-wide override when one is set,
 * else from XDG variables or the executable's location. The overrides are read from the
 * environment on first use and can be replaced by ConfigureFolders; every read and write of them
 * goes through one mutex, so a lookup never sees a half-replaced set. DataDir and ConfigDir read
 * the application name at each call, so their results can change after start-up.
 */
#include "platform/folders.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "base/app_name.h"

namespace fs = std::filesystem;

namespace pellora {
namespace {

// A function-local static, so the mutex exists before its first caller whatever the order of
// static initialisation.
std::mutex& OverridesMutex() {
    static std::mutex mutex;
    return mutex;
}

FolderOverrides& Overrides() {
    // Filled from the environment on its first call; callers must hold OverridesMutex, as Override
    // and ConfigureFolders do.
    static FolderOverrides overrides = FolderOverridesFromEnvironment();
    return overrides;
}

// An unset or empty variable counts as absent, so an empty PELLORA_DATA_DIR falls back to the
// default instead of redirecting.
std::optional<fs::path> EnvPath(const char* name) {
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read-only use
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return fs::path(value);
}

// Without HOME the defaults land under the system temporary folder instead.
fs::path HomeDir() {
    if (auto home = EnvPath("HOME")) {
        return *home;
    }
    return fs::temp_directory_path();
}

// `field` is a pointer to a FolderOverrides member; the optional is copied out under the lock, so
// the caller keeps no reference into the shared struct.
template <typename Field>
std::optional<fs::path> Override(Field field) {
    std::lock_guard lock(OverridesMutex());
    return Overrides().*field;
}

}  // namespace

fs::path XdgBase(const char* variable, const char* fallback_below_home) {
    // Example: XDG_CONFIG_HOME=cfg is relative, so it is skipped and $HOME/.config is used.
    if (auto value = EnvPath(variable); value && value->is_absolute()) {
        return *value;
    }
    return HomeDir() / fallback_below_home;
}

FolderOverrides FolderOverridesFromEnvironment() {
    return FolderOverrides{EnvPath(kAppDirEnv), EnvPath(kDataDirEnv), EnvPath(kConfigDirEnv)};
}

void ConfigureFolders(const FolderOverrides& overrides) {
    // Each field given in `overrides` wins, else the variable's value, else nothing: {data_dir=/x}
    // with PELLORA_APP_DIR=/a gives app /a, data /x, config unset.
    const FolderOverrides env = FolderOverridesFromEnvironment();
    std::lock_guard lock(OverridesMutex());
    Overrides() = FolderOverrides{overrides.app_dir ? overrides.app_dir : env.app_dir,
                                  overrides.data_dir ? overrides.data_dir : env.data_dir,
                                  overrides.config_dir ? overrides.config_dir : env.config_dir};
}

fs::path ExecutableDir() {
    std::error_code ec;
    // On failure the empty path makes AppDirForExecutable test "config.xml" and "../share/pellora"
    // relative to the working folder.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    return exe.parent_path();
}

fs::path AppDirForExecutable(const fs::path& exe_dir) {
    std::error_code ec;
    if (fs::is_regular_file(exe_dir / "config.xml", ec)) {
        return exe_dir;
    }
    // Example: /usr/bin without config.xml gives /usr/share/pellora.
    return (exe_dir / ".." / "share" / "pellora").lexically_normal();
}

fs::path AppDir() {
    if (auto dir = Override(&FolderOverrides::app_dir)) {
        return *dir;
    }
    return AppDirForExecutable(ExecutableDir());
}

fs::path DataDir() {
    if (auto dir = Override(&FolderOverrides::data_dir)) {
        return *dir;
    }
    return XdgBase("XDG_DATA_HOME", ".local/share") / (DUI::ApplicationNameForPath() + " Files");
}

fs::path DbDir() {
    return DataDir() / "db";
}

fs::path ConfigDir() {
    if (auto dir = Override(&FolderOverrides::config_dir)) {
        return *dir;
    }
    return XdgBase("XDG_CONFIG_HOME", ".config") / DUI::ApplicationNameForPath();
}

fs::path SettingsFilePath() {
    return ConfigDir() / kSettingsFileName;
}

bool EnsureDirectory(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        return true;
    }
    // Its error is ignored; the second check decides, which also holds when another process
    // created the folder meanwhile.
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

bool EnsureDataFolders() {
    return EnsureDirectory(DbDir());
}

}  // namespace pellora

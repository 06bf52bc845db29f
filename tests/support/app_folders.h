#pragma once
// For tests of the application layers: the built app folder (PELLORA_TEST_APP_DIR: config.xml,
// model descriptions, languages) with the data and settings folders inside a temporary folder,
// for as long as the object lives. Include only from tests that link pellora_platform.

#include <filesystem>

#include "platform/folders.h"

namespace pellora::testing {

class AppFolders {
  public:
    AppFolders(const std::filesystem::path& app_dir, const std::filesystem::path& temp_dir) {
        ConfigureFolders(
            {.app_dir = app_dir, .data_dir = temp_dir / "data", .config_dir = temp_dir / "config"});
        EnsureDirectory(temp_dir / "config");
    }
    ~AppFolders() { ConfigureFolders({}); }
    AppFolders(const AppFolders&) = delete;
    AppFolders& operator=(const AppFolders&) = delete;
};

}  // namespace pellora::testing

/*
 * Makes a model's store ready to edit: InitProfiles gets the profile word from the language text,
 * or the fixed fallback when that text is empty. Each profile it hands to the callback gets the
 * model's defaults, and their report rate becomes the command layer's rate ceiling.
 */
#include "device/commands/prepare_profiles.h"

#include <optional>

#include "device/commands/model_defaults.h"
#include "files/language.h"

namespace pellora {

namespace {

constexpr int kProfileWordText = 61;
constexpr const wchar_t* kFallbackProfileWord = L"Profile";

}  // namespace

InitProfilesResult PrepareProfiles(DeviceDatabase& db, DeviceCommands& commands,
                                   const std::wstring& device_key) {
    std::wstring word = GetText(kProfileWordText);
    if (word.empty()) {
        word = kFallbackProfileWord;
    }
    return InitProfiles(db, word, [&](int profile) {
        // Defaults that name no report rate leave the ceiling as it was.
        if (const std::optional<int> rate = WriteModelDefaults(db, profile, device_key)) {
            commands.SetRateCeiling(*rate);
        }
    });
}

}  // namespace pellora

/*
 * Writes a model's default settings into one profile of the store, holding the database lock for
 * the whole pass, and returns the report rate among them, if any.
 */
#include "device/commands/model_defaults.h"

#include "base/text.h"
#include "files/device_description.h"

namespace pellora {

std::optional<int> WriteModelDefaults(DeviceDatabase& db, int profile,
                                      const std::wstring& device_key) {
    std::optional<int> report_rate;
    auto hold = db.Lock();
    for (const auto& [key, value] : ReadModelDefaults(device_key, true)) {
        db.SetConfigValue(profile, key, value);
        if (key == L"report_rate") {
            // When the defaults list report_rate more than once, the last value wins.
            report_rate = DUI::WToI(value);
        }
    }
    return report_rate;
}

}  // namespace pellora

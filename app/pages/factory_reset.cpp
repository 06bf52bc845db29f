#include "pages/factory_reset.h"

#include "base/text.h"
#include "device/worker/task_codes.h"
#include "pages/page_host.h"
#include "store/default_config.h"
#include "store/device_database.h"

namespace pellora {

namespace {

enum Text : int {
    kTextNoDevice = 57,
    kTextResetQuestion = 571,
};

}  // namespace

bool ResetStoredConfig(DeviceDatabase& db) {
    auto lock = db.Lock();
    ProfileList profiles;
    db.ListProfiles(profiles);
    SQLiteAutoTransaction transaction(&db);
    if (!transaction.Begin()) {
        return false;
    }
    for (const auto& profile : profiles) {
        for (const DefaultConfigEntry& entry : kDefaultConfig) {
            if (!db.SetConfigValue(profile->id, DUI::Utf8ToWide(entry.key),
                                   DUI::Utf8ToWide(entry.value))) {
                transaction.Rollback();
                return false;
            }
        }
    }
    return transaction.End();
}

bool RunFactoryReset(PageHost& host) {
    if (!host.DeviceOnline()) {
        host.ShowMessageBox(host.GetText(kTextNoDevice), host.GetText(kTextMessageTitle),
                            kMessageOneButton);
        return false;
    }
    if (host.ShowMessageBox(host.GetText(kTextResetQuestion), host.GetText(kTextMessageTitle),
                            kMessageTwoButtons) == kMessageCancel) {
        return false;
    }
    // The worker's restore sends what the store holds: it must hold the defaults first, or the
    // next download would put the old values back on the mouse.
    ResetStoredConfig(host.Store());
    host.QueueTask(task::kFactoryRestore);
    host.ShowSaveTip();
    return true;
}

}  // namespace pellora

#include "store/init_profiles.h"

#include <string>

#include "store/crash_point.h"

namespace pellora {

namespace {

constexpr int kFirstRunProfiles = 4;

// The four profiles, their keys, the model's defaults and the active flag, all or nothing.
bool CreateFirstRunProfiles(DeviceDatabase& db, const std::wstring& profile_word,
                            const ApplyModelDefaults& apply_model_defaults) {
    SQLiteAutoTransaction transaction(&db);
    if (!transaction.Begin()) {
        return false;
    }
    const int count = db.CountProfiles();
    if (count != 0) {
        // Another program created them while this one waited for the lock (or the table
        // cannot be read): nothing to do here.
        transaction.End();
        return count > 0;
    }
    db.ClearFailure();
    int first_created = 0;
    for (int i = 1; i <= kFirstRunProfiles; ++i) {
        ProfileInfo info;
        info.name = profile_word + L" " + std::to_wstring(i);
        // The identifiers are 1 to 4 only in a table that never held rows; use what the
        // store assigned so the defaults and the active flag reach the profiles just made.
        const int id = db.AddProfile(info);
        if (id <= 0) {
            transaction.Rollback();
            return false;
        }
        if (first_created == 0) {
            first_created = id;
        }
        if (apply_model_defaults) {
            apply_model_defaults(id);
        }
        CrashPoint(("first-run-profile-" + std::to_string(i)).c_str());
    }
    // Any write of the model's defaults that failed shows here; the set is then not complete.
    if (!db.SetActiveProfile(first_created) || db.LastFailure().code != 0) {
        transaction.Rollback();
        return false;
    }
    CrashPoint("first-run-commit");
    if (!transaction.End()) {
        transaction.Rollback();
        return false;
    }
    return true;
}

}  // namespace

InitProfilesResult InitProfiles(DeviceDatabase& db, const std::wstring& profile_word,
                                const ApplyModelDefaults& apply_model_defaults) {
    InitProfilesResult result;
    // Held throughout: the worker and the window share the connection, and an operation of
    // theirs must not land inside the creation's transaction.
    auto hold = db.Lock();
    const int count = db.CountProfiles();
    if (count < 0 ||
        (count == 0 && !CreateFirstRunProfiles(db, profile_word, apply_model_defaults))) {
        result.failed = true;
        return result;
    }

    result.current_profile = db.GetActiveProfile();
    if (result.current_profile < 1) {
        // No profile is marked active: take the first one there is.
        ProfileList profiles;
        if (db.ListProfiles(profiles) > 0 && db.SetActiveProfile(profiles.front()->id)) {
            result.current_profile = db.GetActiveProfile();
        }
    }
    db.GetProfileName(result.current_profile, result.profile_name);
    return result;
}

std::wstring DisplayProfileName(const std::wstring& stored_name, const std::wstring& profile_word) {
    static const std::wstring kEnglish = L"Profile";
    static const std::wstring kChinese = L"配置";
    for (const std::wstring* prefix : {&kEnglish, &kChinese}) {
        if (stored_name.compare(0, prefix->size(), *prefix) == 0) {
            return profile_word + stored_name.substr(prefix->size());
        }
    }
    return stored_name;
}

}  // namespace pellora

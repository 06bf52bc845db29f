// profile list | switch ID | rename ID NAME | export FILE | import FILE

#include <algorithm>
#include <cstdio>

#include "base/text.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "device/commands/encodings.h"
#include "files/exchange/exchange_format.h"
#include "files/exchange/profile_exchange.h"
#include "files/language.h"
#include "store/init_profiles.h"

namespace pellora::cli {

namespace {

// Lists every profile and looks for the id, skipping null entries.
bool ProfileExists(Context& ctx, int id) {
    ProfileList profiles;
    ctx.db().ListProfiles(profiles);
    return std::any_of(profiles.begin(), profiles.end(),
                       [id](const auto& p) { return p && p->id == id; });
}

// Accepts ids from 1 to 2^30 that name an existing profile. Returns kExitOk (0) or the printed
// failure's code, so callers return early on non-zero.
int ProfileArg(Context& ctx, const std::string& text, int& id) {
    if (!ParseInt(text, 1, 1 << 30, id)) {
        return ctx.Fail(kExitBadArgument, "bad profile '%s'", text.c_str());
    }
    if (!ProfileExists(ctx, id)) {
        return ctx.Fail(kExitBadArgument, "no profile %d (see 'profile list')", id);
    }
    return kExitOk;
}

}  // namespace

// Picks the subcommand by its name together with an exact argument count. Anything unmatched
// prints the usage message.
int CmdProfile(Context& ctx, const Args& args) {
    const std::string sub = args.empty() ? "" : args[0];
    if (sub == "list" && args.size() == 1) {
        ProfileList profiles;
        ctx.db().ListProfiles(profiles);
        Json list = Json::Array();
        for (const auto& p : profiles) {
            // The current profile is marked with '*' in text output and with "current": true in
            // JSON.
            const bool current = p->id == ctx.profile();
            if (ctx.json()) {
                list.Push(Json::Object()
                              .Add("id", Json::Number(p->id))
                              .Add("name", Json::String(DUI::WideToUtf8(p->name)))
                              .Add("current", Json::Bool(current)));
            } else {
                std::printf("%c %d %s\n", current ? '*' : ' ', p->id,
                            TerminalText(DUI::WideToUtf8(p->name)).c_str());
            }
        }
        if (ctx.json())
            std::printf("%s\n", list.Dump().c_str());
        return kExitOk;
    }
    if (sub == "switch" && args.size() == 2) {
        int id = 0;
        if (const int code = ProfileArg(ctx, args[1], id))
            return code;
        // Only after the switch is stored does the worker take the new profile's active light
        // mode, and every setting is then queued for sending.
        if (!ctx.db().SetActiveProfile(id)) {
            return ctx.StoreFailed("the switch of profile");
        }
        ctx.worker().commands().SetLightMode(ctx.db().GetActiveLightMode(id));
        ctx.Send(task::kDownloadAll);
        return kExitOk;
    }
    if (sub == "rename" && args.size() == 3) {
        int id = 0;
        if (const int code = ProfileArg(ctx, args[1], id))
            return code;
        // The new name must be non-empty, valid UTF-8 without control characters, matching what
        // export and import accept.
        if (args[2].empty() || !DUI::IsValidUtf8(args[2])) {
            return ctx.Fail(kExitBadArgument, "bad profile name");
        }
        if (!exchange::IsExchangeableName(DUI::Utf8ToWide(args[2]))) {
            return ctx.Fail(kExitBadArgument, "bad profile name: it holds a control character");
        }
        if (!ctx.db().RenameProfile(id, DUI::Utf8ToWide(args[2]))) {
            return ctx.StoreFailed("the profile's new name");
        }
        return kExitOk;
    }
    if (sub == "export" && args.size() == 2) {
        std::wstring name;
        ctx.db().GetProfileName(ctx.profile(), name);
        // Text 61 of the loaded language is the word for a profile, with "Profile" as the fallback
        // when the language has none. DisplayProfileName combines it with the stored name.
        std::wstring word = GetText(61);
        if (word.empty())
            word = L"Profile";
        // Lighting settings go into the file only for a model that has lighting.
        if (!ExportProfile(ctx.db(), args[1], ctx.profile(), DisplayProfileName(name, word),
                           ctx.model().has_lighting())) {
            return ctx.Fail(kExitFailed, "could not write %s", args[1].c_str());
        }
        return kExitOk;
    }
    if (sub == "import" && args.size() == 2) {
        // The import is limited to the device's DPI range, and to the fast report rates only when
        // 2000 Hz is allowed under the device's rate ceiling.
        const DeviceParams params = ctx.worker().commands().params();
        const exchange::ImportLimits limits{
            .dpi_min = params.dpi_min,
            .dpi_max = params.dpi_max,
            .fast_rates = RateAllowedByCeiling(2000, params.rate_ceiling)};
        const ProfileImportResult result =
            ImportProfile(ctx.db(), args[1], ctx.profile(), ctx.model().has_lighting(), limits);
        // When `imported` is false the store is unchanged, and the importer's reason is printed.
        if (!result.imported) {
            return ctx.Fail(kExitFailed, "cannot import %s: %s (nothing was changed)",
                            args[1].c_str(), result.error.c_str());
        }
        // The imported profile may carry a different active light mode, so the worker reads it
        // back from the store.
        ctx.worker().commands().SetLightMode(ctx.db().GetActiveLightMode(ctx.profile()));
        // An importer's task code of 0 falls back to sending every setting.
        ctx.Send(result.task_to_queue != 0 ? result.task_to_queue : task::kDownloadAll);
        return kExitOk;
    }
    return ctx.Fail(kExitBadArgument,
                    "usage: profile list | switch ID | rename ID NAME | export FILE | import FILE");
}

}  // namespace pellora::cli

// `firmware [--check]`: the mouse's firmware version and, when asked, what the update service
// offers.

#include <cstdio>

#include "base/text.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "device/device_manager.h"
#include "update/firmware_version.h"
#include "update/http_fetch.h"
#include "update/version_checker.h"

namespace pellora::cli {

namespace {

// An empty local value means no version was read. The remote and newer fields only have meaning
// once checked is set.
struct Report {
    std::wstring local;
    std::wstring remote;
    bool checked = false;
    bool newer = false;
};

// The JSON form gives both the raw version and its display form. It includes the available version
// and whether it is newer only after a check.
void Print(Context& ctx, const Report& r) {
    const std::string local = DUI::WideToUtf8(r.local);
    const std::string remote = DUI::WideToUtf8(r.remote);
    if (ctx.json()) {
        Json out = Json::Object();
        out.Add("firmware", Json::String(local));
        out.Add("shown", Json::String(DUI::WideToUtf8(DisplayVersion(r.local))));
        if (r.checked) {
            out.Add("available", Json::String(remote));
            out.Add("newer", Json::Bool(r.newer));
        }
        std::printf("%s\n", out.Dump().c_str());
        return;
    }
    if (local.empty()) {
        std::printf("firmware   unknown (no mouse connected)\n");
    } else {
        std::printf("firmware   %s (%s)\n", DUI::WideToUtf8(DisplayVersion(r.local)).c_str(),
                    local.c_str());
    }
    if (r.checked) {
        std::printf("available  %s (%s)\n", DUI::WideToUtf8(DisplayVersion(r.remote)).c_str(),
                    remote.c_str());
        std::printf("newer      %s\n", r.newer ? "yes" : "no");
    }
}

}  // namespace

int CmdFirmware(Context& ctx, const Args& args) {
    bool check = false;
    // Any argument other than --check is refused. Repeating --check is accepted.
    for (const std::string& arg : args) {
        if (arg != "--check") {
            return ctx.Fail(kExitBadArgument, "firmware takes only --check");
        }
        check = true;
    }
    Report report;
    int release = 0;
    const int kind = ctx.manager().GetLinkKind();
    // The local version is read only with a connected device and a link kind of zero or more.
    // Otherwise it stays empty and prints as unknown.
    if (ctx.HasDevice() && kind >= 0 && ctx.manager().GetReleaseNumber(kind, release)) {
        report.local = LocalVersionText(release);
    }
    // Without --check the command succeeds even when no mouse is connected.
    if (!check) {
        Print(ctx, report);
        return kExitOk;
    }
    // A check needs a local version to compare with, so it fails before any network request is
    // made.
    if (report.local.empty()) {
        return ctx.Fail(kExitFailed, "no mouse is connected: there is no version to check");
    }
    const std::string address = VersionAddress(ctx.catalog().software.update_base);
    if (address.empty()) {
        return ctx.Fail(kExitFailed, "no update service is configured (update_base in config.xml)");
    }
    const FetchResult answer = FetchText(address, VersionRequestOptions());
    if (!answer.ok()) {
        return ctx.Fail(kExitFailed, "the update service did not answer (%s, status %ld)",
                        answer.error.c_str(), answer.status);
    }
    const std::optional<std::wstring> remote = ParseVersionAnswer(answer.body);
    if (!remote) {
        return ctx.Fail(kExitFailed, "the update service's answer is not a version");
    }
    report.remote = *remote;
    report.checked = true;
    // A comparison result of 1 or 2 counts as the service offering a newer version. Any other
    // result counts as not newer.
    const int order = CompareVersions(report.local, *remote);
    report.newer = order == 1 || order == 2;
    Print(ctx, report);
    return kExitOk;
}

}  // namespace pellora::cli

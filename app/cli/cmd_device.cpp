// Device commands: paths, attached, sim dump, devices, show, download, factory-reset.

#include <cstdio>

#include "base/app_name.h"
#include "base/text.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "device/commands/encodings.h"
#include "platform/folders.h"
#include "store/profile_settings.h"

namespace pellora::cli {

namespace {

std::string Utf8(const std::wstring& text) {
    return DUI::WideToUtf8(text);
}

// Takes only the low 16 bits of the release and prints the high byte, a dot and the low byte, each
// in hex. For example, 0x0105 gives "1.05" and 0x01A3 gives "1.A3". The longest result, "FF.FF",
// fits the 16-byte buffer.
std::string ReleaseText(int release) {
    char text[16];
    std::snprintf(text, sizeof text, "%X.%02X", (release >> 8) & 0xFF, release & 0xFF);
    return text;
}

// Gives an empty string when the catalogue has no entry for the type, so callers print a blank
// model rather than failing.
std::string ModelName(const Context& ctx, int type) {
    const DeviceEntry* entry = FindModel(ctx.catalog(), type);
    return entry != nullptr ? Utf8(entry->name) : std::string();
}

// Sets the manager's current device type to 0 for the listing, then puts the previous value back.
// The listing is taken with no current type, and the caller's selection is the same afterwards as
// before.
std::vector<DeviceRecord> AllRecords(Context& ctx) {
    DeviceManager& manager = ctx.manager();
    const int current = manager.GetCurrentDeviceType();
    manager.SetCurrentDeviceType(0);
    std::vector<DeviceRecord> records;
    manager.ListDevices(records);
    manager.SetCurrentDeviceType(current);
    return records;
}

// Converts the stored colour with ColourToWire and prints its first three bytes as six hex digits.
// The 8-byte buffer holds those six digits and the terminator.
std::string RgbText(int bgr) {
    const auto wire = ColourToWire(bgr);
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", wire[0], wire[1], wire[2]);
    return text;
}

}  // namespace

int CmdPaths(Context& ctx, const Args& args) {
    if (!args.empty()) {
        return ctx.Fail(kExitBadArgument, "paths takes no arguments");
    }
    // The JSON form and the plain form give the same three paths in the same order: the plain form
    // prints one path per line.
    if (ctx.json()) {
        std::printf("%s\n", Json::Object()
                                .Add("app_folder", Json::String(AppDir().string()))
                                .Add("data_folder", Json::String(DataDir().string()))
                                .Add("settings_file", Json::String(SettingsFilePath().string()))
                                .Dump()
                                .c_str());
        return kExitOk;
    }
    std::printf("%s\n%s\n%s\n", AppDir().c_str(), DataDir().c_str(), SettingsFilePath().c_str());
    return kExitOk;
}

// Rebuilds the manager's catalogue from the registrations in ctx.catalog(), then closes every open
// device before enumerating so the scan starts from nothing. After that it marks the manager ready
// and lists what was found. CmdAttached and CmdDoctor both rely on this fresh scan. CmdDevices
// does not: it only lists what the manager already holds.
std::vector<DeviceRecord> EnumerateCatalogued(Context& ctx) {
    DeviceManager& manager = ctx.manager();
    manager.ClearCatalog();
    for (const DeviceRegistration& r : ctx.catalog().registrations) {
        manager.AddCatalogEntry(r.vendor_id, r.product_id, r.path, r.device_type, r.mode,
                                r.device_id);
    }
    manager.CloseAllDevices();
    manager.EnumerateDevice();
    manager.SetReady();
    return AllRecords(ctx);
}

int CmdAttached(Context& ctx, const Args&) {
    // Prints nothing. The exit status alone says whether at least one catalogued device was found.
    return EnumerateCatalogued(ctx).empty() ? kExitFailed : kExitOk;
}

int CmdSim(Context& ctx, const Args& args) {
    // Needs "dump" first and allows at most one more argument, the device type.
    if (args.empty() || args[0] != "dump" || args.size() > 2) {
        return ctx.Fail(kExitBadArgument, "usage: sim dump [TYPE]");
    }
    if (ctx.simulated_bus() == nullptr) {
        return ctx.Fail(kExitBadArgument, "sim dump needs --simulate");
    }
    // With no type given, the dump is for type 1. A given type must lie between 1 and 1000.
    int type = 1;
    if (args.size() == 2 && !ParseInt(args[1], 1, 1000, type)) {
        return ctx.Fail(kExitBadArgument, "bad device type '%s'", args[1].c_str());
    }
    const std::string json = ctx.simulated_bus()->DumpJson(type);
    // An empty dump is how the simulated bus reports that it has no mouse of that type.
    if (json.empty()) {
        return ctx.Fail(kExitFailed, "no simulated mouse of type %d", type);
    }
    std::fputs(json.c_str(), stdout);
    // Adds a line break only when the dump lacks one, so the output always ends with exactly one.
    if (json.back() != '\n')
        std::fputc('\n', stdout);
    return kExitOk;
}

int CmdDevices(Context& ctx, const Args& args) {
    if (!args.empty()) {
        return ctx.Fail(kExitBadArgument, "devices takes no arguments");
    }
    // Lists what the manager already knows without enumerating again, so it reflects the last
    // scan.
    const std::vector<DeviceRecord> records = AllRecords(ctx);
    const int current = ctx.manager().GetCurrentDeviceType();
    Json list = Json::Array();
    for (const DeviceRecord& r : records) {
        // Any mode other than kModeReceiver is reported as "cable".
        const std::string link = r.mode == kModeReceiver ? "receiver" : "cable";
        if (ctx.json()) {
            list.Push(Json::Object()
                          .Add("type", Json::Number(r.device_type))
                          .Add("model", Json::String(ModelName(ctx, r.device_type)))
                          .Add("link", Json::String(link))
                          .Add("vendor_id", Json::Number(r.vendor_id))
                          .Add("product_id", Json::Number(r.product_id))
                          .Add("online", Json::Bool(r.online == kOnline))
                          .Add("release", Json::String(ReleaseText(r.release_number)))
                          .Add("current", Json::Bool(r.device_type == current && current != 0)));
        } else {
            // A '*' marks the current device only when the current type is nonzero, so no record
            // is marked while no device is selected. In this text form a type of 0 or below shows
            // as "(unknown)". The JSON form always asks the catalogue for the model name.
            std::printf("%c type %-3d %-16s %-8s %04X:%04X %s release %s\n",
                        r.device_type == current && current != 0 ? '*' : ' ', r.device_type,
                        r.device_type > 0 ? ModelName(ctx, r.device_type).c_str() : "(unknown)",
                        link.c_str(), r.vendor_id, r.product_id,
                        r.online == kOnline ? "online" : "offline",
                        ReleaseText(r.release_number).c_str());
        }
    }
    // The JSON array is printed even when it is empty, and before the failure below is reported,
    // so scripts always get valid JSON.
    if (ctx.json())
        std::printf("%s\n", list.Dump().c_str());
    if (records.empty()) {
        return ctx.Fail(kExitFailed, "no device");
    }
    return kExitOk;
}

int CmdShow(Context& ctx, const Args& args) {
    if (!args.empty()) {
        return ctx.Fail(kExitBadArgument, "show takes no arguments");
    }
    // Whether a device is connected is read before the store is opened. This value decides both
    // the battery lines and the final exit status.
    const bool device = ctx.HasDevice();
    const int store = ctx.OpenStore(/*quiet=*/true);
    // kExitNoModel is tolerated: the device section is still shown, and only the settings section,
    // which needs the open store, is left out.
    if (store != kExitOk && store != kExitNoModel) {
        return store;
    }
    DeviceManager& manager = ctx.manager();
    // The worker state is read once, so the battery level, charge state and light mode all come
    // from the same snapshot.
    const WorkerSnapshot snapshot = ctx.worker().Snapshot();
    const int kind = manager.GetLinkKind();
    int release = 0;
    // Release 0 is no version.
    const bool has_release = kind >= 0 && manager.GetReleaseNumber(kind, release) && release != 0;

    Json out = Json::Object();
    out.Add("application", Json::String(Utf8(DUI::GetApplicationName())));
    out.Add("app_folder", Json::String(AppDir().string()));
    out.Add("data_folder", Json::String(DataDir().string()));
    out.Add("settings_file", Json::String(SettingsFilePath().string()));
    Json dev = Json::Object();
    dev.Add("model", Json::String(Utf8(ctx.model().name)));
    dev.Add("type", Json::Number(ctx.model().device_type));
    // Link kind 0 is reported as cable and 1 as receiver. Any other value, including a negative
    // one, is reported as "none".
    dev.Add("link", Json::String(kind == 0 ? "cable" : kind == 1 ? "receiver" : "none"));
    dev.Add("connected", Json::Bool(device));
    // The battery and charge state are added only for a connected device. Otherwise the snapshot
    // values would not describe a mouse.
    if (device) {
        dev.Add("battery", Json::Number(snapshot.battery_level));
        dev.Add("charge_state", Json::Number(snapshot.charge_state));
    }
    if (has_release)
        dev.Add("firmware", Json::String(ReleaseText(release)));
    if (ctx.simulated_bus() != nullptr)
        dev.Add("simulated", Json::Bool(true));
    out.Add("device", std::move(dev));

    // The settings are present only when the store opened fully, that is, not in the kExitNoModel
    // case.
    if (store == kExitOk) {
        std::wstring name;
        ctx.db().GetProfileName(ctx.profile(), name);
        Json settings = Json::Object();
        settings.Add("profile", Json::Number(ctx.profile()));
        settings.Add("profile_name", Json::String(Utf8(name)));
        Json levels = Json::Array();
        Json colours = Json::Array();
        // All six DPI slots are listed whatever the active count is. dpi_count says how many of
        // them are in use.
        for (int n = 0; n < 6; ++n) {
            levels.Push(Json::Number(ConfigInt(ctx, DpiValueKey(n))));
            colours.Push(Json::String(RgbText(ConfigInt(ctx, DpiColourKey(n)))));
        }
        settings.Add("dpi_levels", std::move(levels));
        settings.Add("dpi_colors", std::move(colours));
        settings.Add("dpi_count", Json::Number(ConfigInt(ctx, config_key::kDpiCount)));
        // The index is stored zero-based and shown one-based: a stored 0 is reported as level 1.
        settings.Add("dpi_level", Json::Number(ConfigInt(ctx, config_key::kDpiIndex) + 1));
        settings.Add("report_rate_hz",
                     Json::Number(ReportRateHz(ConfigInt(ctx, config_key::kReportRate))));
        settings.Add("lod", Json::Number(ConfigInt(ctx, config_key::kLiftoffHeight)));
        settings.Add("sensor", Json::Number(ConfigInt(ctx, config_key::kSensorFlag)));
        settings.Add("sleep", Json::Number(ConfigInt(ctx, config_key::kSleepLight)));
        settings.Add("wakeup", Json::Number(ConfigInt(ctx, config_key::kMoveWakeup)));
        settings.Add("lightoff", Json::Number(ConfigInt(ctx, config_key::kMoveCloselight)));
        settings.Add("response", Json::Number(ConfigInt(ctx, config_key::kButtonRespondtime)));
        // The light mode is reported only for models with lighting.
        if (ctx.model().has_lighting()) {
            settings.Add("light_mode", Json::Number(snapshot.params.light_mode));
        }
        out.Add("settings", std::move(settings));
    }

    if (ctx.json()) {
        std::printf("%s\n", out.Dump().c_str());
    } else {
        std::printf("application  %s\n", Utf8(DUI::GetApplicationName()).c_str());
        std::printf("app folder   %s\n", AppDir().c_str());
        std::printf("data folder  %s\n", DataDir().c_str());
        std::printf("settings     %s\n", SettingsFilePath().c_str());
        std::printf("model        %s (type %d)%s\n",
                    ctx.model().name.empty() ? "none" : Utf8(ctx.model().name).c_str(),
                    ctx.model().device_type, ctx.simulated_bus() ? " (simulated)" : "");
        // Unlike the JSON "link" field, the text form reports "none" whenever no device is
        // connected, even if the manager still reports a link kind.
        std::printf("link         %s\n", !device ? "none" : kind == 0 ? "cable" : "receiver");
        if (device) {
            std::printf("battery      %d%% (charge state %d)\n", snapshot.battery_level,
                        snapshot.charge_state);
        }
        if (has_release)
            std::printf("firmware     %s\n", ReleaseText(release).c_str());
        if (store == kExitOk) {
            std::wstring name;
            // The profile name is read again here because the copy read for the JSON object is
            // local to that block.
            ctx.db().GetProfileName(ctx.profile(), name);
            std::printf("profile      %d %s\n", ctx.profile(), TerminalText(Utf8(name)).c_str());
            std::printf("dpi levels  ");
            for (int n = 0; n < 6; ++n) {
                // The first value is preceded by a space and the others by a comma, giving "
                // 800,1600,..." after the label.
                std::printf("%s%d", n ? "," : " ", ConfigInt(ctx, DpiValueKey(n)));
            }
            std::printf("  (count %d, level %d)\n", ConfigInt(ctx, config_key::kDpiCount),
                        ConfigInt(ctx, config_key::kDpiIndex) + 1);
            std::printf("dpi colors  ");
            for (int n = 0; n < 6; ++n) {
                std::printf("%s%s", n ? "," : " ",
                            RgbText(ConfigInt(ctx, DpiColourKey(n))).c_str());
            }
            std::printf("\nreport rate  %d Hz\n",
                        ReportRateHz(ConfigInt(ctx, config_key::kReportRate)));
            std::printf("lod          %d\n", ConfigInt(ctx, config_key::kLiftoffHeight));
            std::printf("sensor       %d\n", ConfigInt(ctx, config_key::kSensorFlag));
            std::printf("power        sleep=%d wakeup=%d lightoff=%d response=%d\n",
                        ConfigInt(ctx, config_key::kSleepLight),
                        ConfigInt(ctx, config_key::kMoveWakeup),
                        ConfigInt(ctx, config_key::kMoveCloselight),
                        ConfigInt(ctx, config_key::kButtonRespondtime));
            if (ctx.model().has_lighting()) {
                std::printf("light mode   %d\n", snapshot.params.light_mode);
            }
        }
    }
    // Everything is printed first. A missing device only turns the exit status into a failure
    // afterwards.
    return device ? kExitOk : ctx.Fail(kExitFailed, "no device");
}

int CmdDownload(Context& ctx, const Args& args) {
    if (!args.empty())
        return ctx.Fail(kExitBadArgument, "download takes no arguments");
    // The active profile's light mode is put into the worker's command set before the download-all
    // task is sent.
    ctx.worker().commands().SetLightMode(ctx.db().GetActiveLightMode(ctx.profile()));
    ctx.Send(task::kDownloadAll);
    return kExitOk;
}

int CmdFactoryReset(Context& ctx, const Args& args) {
    if (!args.empty())
        return ctx.Fail(kExitBadArgument, "factory-reset takes no arguments");
    ctx.Send(task::kFactoryRestore);
    return kExitOk;
}

}  // namespace pellora::cli

// The DPI page's settings: dpi, rate, lod, sensor, power.

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>

#include "cli/args.h"
#include "cli/commands.h"
#include "device/commands/encodings.h"
#include "files/exchange/import_limits.h"
#include "store/profile_settings.h"

namespace pellora::cli {

namespace {

// The number of DPI slots the device holds, which is also the highest level number the commands
// accept.
constexpr int kLevels = kDeviceDpiLevels;

// Parses a one-based level from 1 to kLevels. It returns either Fail's code or kExitOk, and
// callers return any nonzero result as the exit code.
int LevelArg(Context& ctx, const std::string& text, int& level) {
    if (!ParseInt(text, 1, kLevels, level)) {
        return ctx.Fail(kExitBadArgument, "bad level '%s': levels are 1 to %d", text.c_str(),
                        kLevels);
    }
    return kExitOk;
}

}  // namespace

int CmdDpi(Context& ctx, const Args& args) {
    const std::string sub = args.empty() ? "" : args[0];
    // A copy of the worker's device parameters, which supplies the accepted DPI range and the
    // report-rate ceiling.
    const DeviceParams params = ctx.worker().commands().params();
    if (sub == "levels" && args.size() == 2) {
        // Fewer values than kLevels overwrite only the first slots, and the remaining slots keep
        // their stored values. For example, "800,1600" stores slots 0 and 1 only. Every value is
        // checked before anything is stored, so one bad value stores nothing.
        const std::vector<std::string> parts = SplitList(args[1]);
        if (parts.size() > static_cast<std::size_t>(kLevels)) {
            return ctx.Fail(kExitBadArgument, "at most %d levels", kLevels);
        }
        std::vector<int> values;
        for (const std::string& part : parts) {
            int dpi = 0;
            if (!ParseInt(part, params.dpi_min, params.dpi_max, dpi)) {
                return ctx.Fail(kExitBadArgument, "bad DPI '%s': %d to %d", part.c_str(),
                                params.dpi_min, params.dpi_max);
            }
            values.push_back(dpi);
        }
        std::vector<std::pair<std::wstring, int>> stored;
        for (std::size_t n = 0; n < values.size(); ++n) {
            // Each value is keyed by its position in the list, so the first value goes to slot 0.
            stored.emplace_back(DpiValueKey(static_cast<int>(n)), values[n]);
        }
        if (const int code = ctx.StoreValues(stored, "the DPI levels"))
            return code;
        ctx.Send(task::kDpiLevels);
        return kExitOk;
    }
    if (sub == "count" && args.size() == 2) {
        int count = 0;
        if (!ParseInt(args[1], 1, kLevels, count)) {
            return ctx.Fail(kExitBadArgument, "bad count '%s': 1 to %d", args[1].c_str(), kLevels);
        }
        // The store stays locked from the read of the current index until both values are stored,
        // so the count and the index change together. The lock is held until the function returns.
        auto hold = ctx.db().Lock();
        std::vector<std::pair<std::wstring, int>> stored = {{config_key::kDpiCount, count}};
        // The index is zero-based, so it is out of range once it reaches the count. For example,
        // with the index at 3 (level 4), a count of 2 resets the index to 0, which is level 1.
        if (ConfigInt(ctx, config_key::kDpiIndex) >= count) {
            stored.emplace_back(config_key::kDpiIndex, 0);
        }
        if (const int code = ctx.StoreValues(stored, "the DPI level count"))
            return code;
        ctx.Send(task::kDpiLevels);
        return kExitOk;
    }
    if (sub == "index" && args.size() == 2) {
        int level = 0;
        if (const int code = LevelArg(ctx, args[1], level))
            return code;
        // Only active levels can be selected: with a count of 3, levels 1 to 3 are accepted.
        if (level > ConfigInt(ctx, config_key::kDpiCount)) {
            return ctx.Fail(kExitBadArgument, "level %d is not active (count %d)", level,
                            ConfigInt(ctx, config_key::kDpiCount));
        }
        if (const int code =
                ctx.StoreValues({{config_key::kDpiIndex, level - 1}}, "the current DPI level"))
            return code;
        ctx.Send(task::kDpiLevels);
        return kExitOk;
    }
    if (sub == "color" && args.size() == 3) {
        int level = 0;
        if (const int code = LevelArg(ctx, args[1], level))
            return code;
        // ParseRgbText gives a negative value for text it cannot read. Any other result is stored
        // exactly as returned.
        const int bgr = ParseRgbText(args[2].c_str());
        if (bgr < 0) {
            return ctx.Fail(kExitBadArgument, "bad colour '%s': RRGGBB", args[2].c_str());
        }
        if (const int code = ctx.StoreValues({{DpiColourKey(level - 1), bgr}}, "the DPI colour"))
            return code;
        ctx.Send(task::kDpiColours);
        return kExitOk;
    }
    if (sub == "defaults" && args.size() == 1) {
        // No values are stored here. The worker task alone handles the defaults.
        ctx.Send(task::kDpiDefaults);
        return kExitOk;
    }
    return ctx.Fail(kExitBadArgument,
                    "usage: dpi levels V1,V2,... | count N | index LEVEL | "
                    "color LEVEL RRGGBB | defaults");
}

int CmdRate(Context& ctx, const Args& args) {
    int hz = 0;
    // The rate must lie between 1 and 100000 and must also map to a nonzero code. A code of 0
    // rejects rates the encoding does not know, such as 300.
    if (args.size() != 1 || !ParseInt(args[0], 1, 100000, hz) || ReportRateCode(hz) == 0) {
        return ctx.Fail(kExitBadArgument, "usage: rate HZ (125, 250, 500, 1000, 2000, 4000, 8000)");
    }
    const int ceiling = ctx.worker().commands().params().rate_ceiling;
    if (!RateAllowedByCeiling(hz, ceiling)) {
        return ctx.Fail(kExitBadArgument, "this mouse supports at most 1000 Hz");
    }
    // The same code is stored under both report-rate keys, so the cable and wireless settings stay
    // equal.
    if (const int code = ctx.StoreValues({{config_key::kReportRate, ReportRateCode(hz)},
                                          {config_key::kReportRateWireless, ReportRateCode(hz)}},
                                         "the report rate"))
        return code;
    ctx.Send(task::kReportRate);
    return kExitOk;
}

int CmdLod(Context& ctx, const Args& args) {
    int lod = 0;
    // The limits are the same ones an imported profile file is checked against.
    if (args.size() != 1 ||
        !ParseInt(args[0], exchange::kLiftoffRange.low, exchange::kLiftoffRange.high, lod)) {
        return ctx.Fail(kExitBadArgument, "usage: lod 1|2");
    }
    if (const int code =
            ctx.StoreValues({{config_key::kLiftoffHeight, lod}}, "the lift-off distance"))
        return code;
    // The lift-off distance is sent to the mouse by the sensor task.
    ctx.Send(task::kSensor);
    return kExitOk;
}

int CmdSensor(Context& ctx, const Args& args) {
    // The stored value is a byte of option bits; the window shows three of them, the mouse
    // takes 4 and 8, and the rest (the default has 1 and 32 set) is kept as it is.
    constexpr int kLargestFlags = exchange::kSensorFlagRange.high;
    struct Named {
        const char* name;
        int bit;
    };
    static constexpr Named kOptions[] = {{"ripple", 4}, {"angle-snap", 8}, {"motion-sync", 16}};
    const char* usage =
        "usage: sensor FLAGS (0 to 255) | sensor [ripple=on|off] [angle-snap=on|off] "
        "[motion-sync=on|off]";
    int flags = 0;
    // A single argument without '=' is taken as the whole flag byte. Any other form is read as
    // name=on|off options.
    if (args.size() == 1 && args[0].find('=') == std::string::npos) {
        if (!ParseInt(args[0], 0, kLargestFlags, flags)) {
            return ctx.Fail(kExitBadArgument, "%s", usage);
        }
    } else {
        std::map<std::string, std::string> options;
        std::string bad;
        if (args.empty() || !ParseOptions(args, options, bad)) {
            return ctx.Fail(kExitBadArgument, "%s", usage);
        }
        // Named options start from the stored flags, so bits that are not named keep their values.
        // For example, a stored 33 with ripple=on becomes 37, and a stored 49 with motion-sync=off
        // becomes 33.
        flags = ConfigInt(ctx, config_key::kSensorFlag);
        for (const auto& [name, text] : options) {
            const Named* option = nullptr;
            for (const Named& o : kOptions) {
                if (name == o.name)
                    option = &o;
            }
            // An unknown name or a value other than on/off rejects the whole command before
            // anything is stored.
            if (option == nullptr || (text != "on" && text != "off")) {
                return ctx.Fail(kExitBadArgument, "bad sensor option '%s=%s': %s", name.c_str(),
                                text.c_str(), usage);
            }
            flags = text == "on" ? (flags | option->bit) : (flags & ~option->bit);
        }
    }
    if (const int code = ctx.StoreValues({{config_key::kSensorFlag, flags}}, "the sensor options"))
        return code;
    ctx.Send(task::kSensor);
    return kExitOk;
}

int CmdPower(Context& ctx, const Args& args) {
    std::map<std::string, std::string> options;
    std::string bad;
    if (args.empty() || !ParseOptions(args, options, bad)) {
        return ctx.Fail(kExitBadArgument,
                        "usage: power [sleep=MIN] [wakeup=0|1] [lightoff=0|1] "
                        "[response=0..20]%s%s",
                        bad.empty() ? "" : ": bad ", bad.c_str());
    }
    struct Field {
        const char* name;
        const wchar_t* key;
        int low;
        int high;
    };
    // The limits an imported profile file is held to as well.
    using exchange::kResponseTimeRange;
    using exchange::kSwitchRange;
    // The sleep value is first range-checked from 1 to 30 and then must also be one of
    // kSleepMinutes. Only the options that are given are stored, and the other power settings stay
    // as they are.
    static constexpr Field kFields[] = {
        {"sleep", config_key::kSleepLight, 1, 30},
        {"wakeup", config_key::kMoveWakeup, kSwitchRange.low, kSwitchRange.high},
        {"lightoff", config_key::kMoveCloselight, kSwitchRange.low, kSwitchRange.high},
        {"response", config_key::kButtonRespondtime, kResponseTimeRange.low,
         kResponseTimeRange.high}};
    // All options are checked before any is stored, so one bad option leaves the store unchanged.
    std::vector<std::pair<const wchar_t*, int>> values;
    for (const auto& [name, text] : options) {
        const Field* field = nullptr;
        for (const Field& f : kFields) {
            if (name == f.name)
                field = &f;
        }
        int value = 0;
        if (field == nullptr) {
            return ctx.Fail(kExitBadArgument, "unknown power option '%s'", name.c_str());
        }
        if (!ParseInt(text, field->low, field->high, value)) {
            return ctx.Fail(kExitBadArgument, "bad %s '%s': %d to %d", name.c_str(), text.c_str(),
                            field->low, field->high);
        }
        if (name == "sleep" &&
            std::find(std::begin(exchange::kSleepMinutes), std::end(exchange::kSleepMinutes),
                      value) == std::end(exchange::kSleepMinutes)) {
            return ctx.Fail(kExitBadArgument, "bad sleep '%s': 1, 2, 3, 5, 6, 10, 20 or 30",
                            text.c_str());
        }
        values.emplace_back(field->key, value);
    }
    // Converts the wide-string key pointers into the owned strings that StoreValues takes.
    std::vector<std::pair<std::wstring, int>> stored(values.begin(), values.end());
    if (const int code = ctx.StoreValues(stored, "the power options"))
        return code;
    ctx.Send(task::kPower);
    return kExitOk;
}

}  // namespace pellora::cli

// light MODE [brightness=B] [speed=S] [color=RRGGBB] [colors=RRGGBB,...]

#include <map>

#include "cli/args.h"
#include "cli/commands.h"
#include "device/commands/encodings.h"
#include "files/exchange/import_limits.h"

namespace pellora::cli {

namespace {
// The highest MODE accepted. The usage message prints it too, so `light 6` fails with "MODE(0-5)".
constexpr int kLastMode = 5;
}

// Loads the stored record for this profile and mode, or starts a blank one, and applies every
// option to it. It then stores the record and the active mode together and queues the lighting
// task. A bad option returns before anything is stored.
int CmdLight(Context& ctx, const Args& args) {
    int mode = 0;
    std::map<std::string, std::string> options;
    // ParseOptions leaves the offending text here. The usage message adds ": bad <text>" only when
    // it is non-empty.
    std::string bad;
    if (args.empty() || !ParseInt(args[0], 0, kLastMode, mode) ||
        !ParseOptions(Args(args.begin() + 1, args.end()), options, bad)) {
        return ctx.Fail(kExitBadArgument,
                        "usage: light MODE(0-%d) [brightness=0-15] [speed=0-15] [color=RRGGBB] "
                        "[colors=RRGGBB,...]%s%s",
                        kLastMode, bad.empty() ? "" : ": bad ", bad.c_str());
    }
    if (!ctx.model().has_lighting()) {
        return ctx.Fail(kExitBadArgument, "this model has no lighting");
    }
    LightRecord light;
    const bool exists = ctx.db().GetLight(ctx.profile(), mode, light);
    // A mode with no stored record starts from LightRecord's defaults, keyed by the current
    // profile and mode. `exists` later picks AddLight over UpdateLight.
    if (!exists) {
        light = LightRecord{};
        light.profile = ctx.profile();
        light.mode = mode;
    }
    // `options` is a std::map, so options apply in key order and "color" comes before "colors".
    // When both are given, the first entry of `colors` overwrites slot 0.
    for (const auto& [name, text] : options) {
        int value = 0;
        if (name == "brightness" || name == "speed") {
            if (!ParseInt(text, exchange::kLightLevelRange.low, exchange::kLightLevelRange.high,
                          value)) {
                return ctx.Fail(kExitBadArgument, "bad %s '%s': 0 to 15", name.c_str(),
                                text.c_str());
            }
            (name == "brightness" ? light.brightness : light.speed) = value;
        } else if (name == "color") {
            // A negative result from ParseRgbText marks a bad colour. Otherwise the parsed value
            // is what gets stored.
            if ((value = ParseRgbText(text.c_str())) < 0) {
                return ctx.Fail(kExitBadArgument, "bad colour '%s': RRGGBB", text.c_str());
            }
            light.color_values[0] = value;
        } else if (name == "colors") {
            // `colors=FF0000,00FF00` fills slots 0 and 1. Slots past the list keep their stored or
            // default values.
            const std::vector<std::string> parts = SplitList(text);
            // The count is checked before any slot is written, so a list that is too long changes
            // nothing.
            if (parts.size() > static_cast<std::size_t>(kLightColourCount)) {
                return ctx.Fail(kExitBadArgument, "at most %d colours", kLightColourCount);
            }
            for (std::size_t k = 0; k < parts.size(); ++k) {
                if ((value = ParseRgbText(parts[k].c_str())) < 0) {
                    return ctx.Fail(kExitBadArgument, "bad colour '%s': RRGGBB", parts[k].c_str());
                }
                light.color_values[k] = value;
            }
        } else {
            return ctx.Fail(kExitBadArgument, "unknown light option '%s'", name.c_str());
        }
    }
    {
        auto hold = ctx.db().Lock();
        SQLiteAutoTransaction transaction(&ctx.db());
        const bool begun = transaction.Begin();
        // The steps short-circuit: each runs only if the one before succeeded, and AddLight
        // succeeds when it returns an id above 0. The database lock is held for the whole
        // transaction.
        const bool stored =
            begun && (exists ? ctx.db().UpdateLight(mode, light) : ctx.db().AddLight(light) > 0) &&
            ctx.db().SetActiveLightMode(ctx.profile(), mode) && transaction.End();
        if (!stored) {
            const int code = ctx.StoreFailed("the lighting");  // before the rollback's own
            // Rollback only runs when Begin succeeded.
            if (begun) {
                transaction.Rollback();
            }
            return code;
        }
    }
    // The worker's light mode is set and the lighting task queued only after the store succeeded.
    // Finish later waits for that task.
    ctx.worker().commands().SetLightMode(mode);
    ctx.Send(task::kLighting);
    return kExitOk;
}

}  // namespace pellora::cli

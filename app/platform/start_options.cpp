/*
 * Turns the program's own leftover arguments into a StartArguments, and from plain numbers decides
 * how the window first appears, which scale value a monitor's DPI maps to and whether the process
 * handles its own scaling. ParseStartArguments feeds DecideWindowStart; the DPI helpers stand
 * alone and take no window or screen objects.
 */
#include "platform/start_options.h"

namespace pellora {
namespace {

constexpr int kDefaultScale = 100;
constexpr int kBaseDpi = 96;
constexpr int kDpi125 = 120;
constexpr int kScale125 = 125;
// Above 125 the scale value is the DPI itself.
constexpr int kDpiKeptAsScale[] = {144, 168, 192};

constexpr int kSmallScreenWidth = 1400;
constexpr int kSmallScreenHeight = 800;
constexpr int kFullHdWidth = 1920;
constexpr int kFullHdHeight = 1080;
constexpr int kAutorunMinimizeOn = 1;

bool IsOptionWithValue(const std::string& name) {
    return name == "--screenshot" || name == "--page";
}

}  // namespace

StartArguments ParseStartArguments(const std::vector<std::string>& rest) {
    StartArguments result;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        // Only "--quit" with no "=" is a flag. "--quit=1" keeps the name "--quit" but is not a
        // value option, so it stops with "unknown option --quit". Anything already parsed stays
        // set in the result.
        if (arg.rfind("--", 0) == 0) {
            const auto eq = arg.find('=');
            const std::string name = arg.substr(0, eq);
            if (name == "--quit" && eq == std::string::npos) {
                result.quit = true;
                continue;
            }
            if (!IsOptionWithValue(name)) {
                result.error = "unknown option " + name;
                return result;
            }
            // The value is a path or a page name, never a switch, whatever it contains.
            std::string value;
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
            } else if (i + 1 < rest.size()) {
                // The next argument is taken even if it starts with "--": {"--page", "--quit"}
                // sets page to "--quit" and leaves quit false.
                value = rest[++i];
            }
            // Both "--screenshot=" and a trailing "--page" end here with "needs a value".
            if (value.empty()) {
                result.error = name + " needs a value";
                return result;
            }
            if (name == "--screenshot") {
                result.screenshot = value;
            } else {
                result.page = value;
            }
            continue;
        }
        // This is a substring test, so "x-hidey" also sets hide. Single-dash arguments that match
        // neither switch are ignored without an error.
        if (arg.find(kHideSwitch) != std::string::npos) {
            result.hide = true;
        }
        if (arg == kAutorunSwitch) {
            result.autorun = true;
        }
    }
    return result;
}

WindowStart DecideWindowStart(const StartArguments& arguments, int autorun_minimize,
                              bool tray_has_host) {
    // autorun with autorun_minimize 1 counts as hidden; any other number, say 2, leaves the window
    // shown unless hide is set.
    const bool wants_hidden =
        arguments.hide || (arguments.autorun && autorun_minimize == kAutorunMinimizeOn);
    if (!wants_hidden) {
        return WindowStart::kShown;
    }
    return tray_has_host ? WindowStart::kHidden : WindowStart::kMinimised;
}

int MonitorScaleFromDpi(int dpi) {
    // Zero and negative DPI also land here. Unlisted values such as 110 or 200 fall through to
    // 100.
    if (dpi <= kBaseDpi) {
        return kDefaultScale;
    }
    if (dpi == kDpi125) {
        return kScale125;
    }
    for (int kept : kDpiKeptAsScale) {
        if (dpi == kept) {
            return kept;
        }
    }
    return kDefaultScale;
}

bool ShouldDeclareDpiAware(int screen_width, int screen_height, int monitor_scale) {
    // 1366 × 768 is narrower than 1400 and returns true. 1920 × 1080 returns true at scale 144 and
    // false at 125. 2560 × 1440 always returns false.
    if (screen_width < kSmallScreenWidth || screen_height < kSmallScreenHeight) {
        return true;
    }
    return screen_width == kFullHdWidth && screen_height == kFullHdHeight &&
           monitor_scale > kScale125;
}

}  // namespace pellora

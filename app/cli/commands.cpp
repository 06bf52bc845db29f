/*
 * Holds the table of commands: each name with what must be ready before it runs, its handler and
 * its help text. FindCommand looks a name up in this table, and PrintUsage prints the help lines
 * in table order followed by the global options. ConfigInt reads one integer setting of the
 * current profile through ProfileSettings.
 */
#include "cli/commands.h"

#include "store/profile_settings.h"

#include <cstdio>

#include "base/text.h"

namespace pellora::cli {

const std::vector<CommandEntry>& AllCommands() {
    // A function-local static built on the first call. Its order is both the help order and the
    // search order. A usage string continues on a new line indented to the description column,
    // which starts 24 characters in.
    static const std::vector<CommandEntry> kCommands = {
        {"devices", Needs::kDevices, CmdDevices,
         "devices                 the attached mice and receivers"},
        {"show", Needs::kDevices, CmdShow,
         "show                    the current profile's settings and the device's state"},
        {"profile", Needs::kStore, CmdProfile,
         "profile list | switch ID | rename ID NAME | export FILE | import FILE"},
        {"dpi", Needs::kStore, CmdDpi,
         "dpi levels V1,V2,... | count N | index LEVEL | color LEVEL RRGGBB | defaults\n"
         "                        (LEVEL counts from 1)"},
        {"rate", Needs::kStore, CmdRate,
         "rate HZ                 125, 250, 500, 1000 (2000, 4000, 8000 where supported)"},
        {"lod", Needs::kStore, CmdLod, "lod 1|2                 lift-off distance in mm"},
        {"sensor", Needs::kStore, CmdSensor,
         "sensor FLAGS | [ripple=on|off] [angle-snap=on|off] [motion-sync=on|off]\n"
         "                        option bits (0-255; ripple 4, angle-snap 8, motion-sync 16)"},
        {"power", Needs::kStore, CmdPower,
         "power [sleep=MIN] [wakeup=0|1] [lightoff=0|1] [response=0..20]"},
        {"light", Needs::kStore, CmdLight,
         "light MODE [brightness=B] [speed=S] [color=RRGGBB] [colors=RRGGBB,...]"},
        {"key", Needs::kStore, CmdKey,
         "key BUTTON TYPE VALUE [VALUE2] [DESCRIPTION] | key reset BUTTON | key reset-all"},
        {"macro", Needs::kStore, CmdMacro,
         "macro list | new NAME | delete ID | show ID | record-steps ID STEP... |\n"
         "                        export ID FILE | import FILE | bind BUTTON ID\n"
         "                        (STEP: down:KEY up:KEY press:KEY delay:MS mdown:N mup:N)"},
        {"download", Needs::kStore, CmdDownload,
         "download                send every setting of the current profile"},
        {"factory-reset", Needs::kStore, CmdFactoryReset,
         "factory-reset           restore the mouse's factory settings"},
        {"firmware", Needs::kDevices, CmdFirmware,
         "firmware [--check]      the mouse's firmware version; --check asks the update\n"
         "                        service (update_base in config.xml) for a newer one"},
        {"sim", Needs::kNothing, CmdSim,
         "sim dump [TYPE]         the simulated mouse's onboard memory as JSON"},
        {"attached", Needs::kNothing, CmdAttached,
         "attached                exit 0 when a supported device is attached"},
        {"paths", Needs::kNothing, CmdPaths,
         "paths                   the app, data and settings folders"},
        {"autostart", Needs::kNothing, CmdAutostart,
         "autostart [on|off]      whether the window starts when you log on"},
        {"doctor", Needs::kNothing, CmdDoctor,
         "doctor [--root DIR]     why a mouse is not seen, with the command that fixes it\n"
         "                        (DIR: a copy of the machine's /sys, /dev and udev rules)"},
    };
    return kCommands;
}

// A linear search that only matches exact, case-sensitive names, returning nullptr for an unknown
// name. The pointer refers to the static table, so it stays valid for the rest of the program.
const CommandEntry* FindCommand(const std::string& name) {
    for (const CommandEntry& entry : AllCommands()) {
        if (name == entry.name)
            return &entry;
    }
    return nullptr;
}

void PrintUsage() {
    std::printf(
        "Usage: pellora-cli [OPTIONS] COMMAND [ARGS]\n"
        "Configure the mouse without the window.\n\nCommands:\n");
    for (const CommandEntry& entry : AllCommands()) {
        // Each usage is indented by two spaces. Continuation lines already carry their own
        // indentation.
        std::printf("  %s\n", entry.usage);
    }
    std::printf("\n%s", GlobalOptionsUsage());
}

// Builds a ProfileSettings over the open store for each call, so it only works once a store with a
// current profile is open.
int ConfigInt(Context& ctx, const std::wstring& key) {
    return ProfileSettings(ctx.db(), ctx.profile()).GetInt(key);
}

}  // namespace pellora::cli

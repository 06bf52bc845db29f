// autostart [on|off]: whether the window program starts when the user logs on.

#include <cstdio>

#include "cli/commands.h"
#include "cli/output.h"
#include "platform/autorun.h"
#include "platform/folders.h"

namespace pellora::cli {

namespace {

constexpr const char* kWindowProgram = "pellora";

void PrintState(const Context& ctx) {
    const bool enabled = IsAutorunEnabled();
    if (ctx.json()) {
        std::printf("%s\n", Json::Object()
                                .Add("autostart", Json::Bool(enabled))
                                .Add("file", Json::String(AutostartFilePath().string()))
                                .Dump()
                                .c_str());
    } else {
        std::printf("autostart  %s\n", enabled ? "on" : "off");
    }
}

}  // namespace

int CmdAutostart(Context& ctx, const Args& args) {
    if (args.size() > 1 || (args.size() == 1 && args[0] != "on" && args[0] != "off")) {
        return ctx.Fail(kExitBadArgument, "usage: autostart [on|off]");
    }
    if (args.size() == 1) {
        // The entry starts the window program that is installed beside this tool.
        const bool enable = args[0] == "on";
        if (!SetAutorun(enable, ExecutableDir() / kWindowProgram)) {
            return ctx.Fail(kExitFailed, "cannot %s %s", enable ? "write" : "remove",
                            AutostartFilePath().c_str());
        }
    }
    PrintState(ctx);
    return kExitOk;
}

}  // namespace pellora::cli

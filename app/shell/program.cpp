#include "shell/program.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/folders.h"

namespace pellora {

int RunProgram(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = ParseGlobalOptions(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "pellora: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("Usage: pellora [OPTIONS] [-hide]\n\n%s", GlobalOptionsUsage());
        return 0;
    }
    ApplyGlobalOptions(parsed.options);
    EnsureDataFolders();
    std::fprintf(stderr,
                 "pellora: the main window is not part of this build yet; "
                 "use pellora-cli in the meantime\n");
    return 1;
}

}  // namespace pellora

/*
 * Separates the shared global options from an argument list and fills what they leave unset from
 * environment variables. A single pass sets GlobalOptions fields and keeps every other argument,
 * in order, in `rest`. Only after that pass are PELLORA_SIMULATE, PELLORA_SIM_NO_PAUSES,
 * PELLORA_SIM_STATE and PELLORA_TRACE read. ApplyGlobalOptions then hands the folders to
 * ConfigureFolders and may switch the trace on.
 */
#include "platform/command_line.h"

#include <cstdlib>

#include "platform/trace.h"

namespace pellora {
namespace {

// An empty variable counts as unset, exactly like a missing one.
const char* Env(const char* name) {
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): start-up only
    return (value != nullptr && *value != '\0') ? value : nullptr;
}

}  // namespace

ParseResult ParseGlobalOptions(const std::vector<std::string>& args) {
    ParseResult result;
    GlobalOptions& o = result.options;
    bool options_ended = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and plain words are positional and go to `rest` untouched.
        if (options_ended || arg.size() < 2 || arg[0] != '-') {
            o.rest.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        // Only the part before '=' names the option, so "--app-dir=/opt/p" gives name "--app-dir"
        // and inline value "/opt/p".
        const auto eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const bool has_inline = eq != std::string::npos;
        const std::string inline_value = has_inline ? arg.substr(eq + 1) : std::string();

        // Takes the option's value from "=VALUE" or from the next argument.
        auto value = [&](std::string& out) {
            if (has_inline) {
                out = inline_value;
            } else if (i + 1 < args.size()) {
                // Consumes the next argument: "--data-dir /tmp/d" takes both, and the loop resumes
                // after "/tmp/d".
                out = args[++i];
            } else {
                result.error = name + " needs a value";
                return false;
            }
            // An empty value, from "--app-dir=" or from an empty next argument, is rejected the
            // same way.
            if (out.empty()) {
                result.error = name + " needs a value";
                return false;
            }
            return true;
        };

        std::string v;
        if (name == "--app-dir" || name == "--data-dir" || name == "--config-dir" ||
            name == "--sim-state" || name == "--sim-fault") {
            if (!value(v)) {
                // On the first error the partial result is returned at once, and the environment
                // is never read.
                return result;
            }
            if (name == "--app-dir")
                o.folders.app_dir = v;
            if (name == "--data-dir")
                o.folders.data_dir = v;
            if (name == "--config-dir")
                o.folders.config_dir = v;
            if (name == "--sim-state")
                o.sim_state = v;
            if (name == "--sim-fault")
                o.sim_fault = v;
        } else if (name == "--simulate") {
            // Never takes the next argument. "--simulate" alone sets an empty string, meaning the
            // default model; "--simulate=X" sets X.
            o.simulate = inline_value;
        } else if (arg == "--trace") {
            o.trace = true;
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else {
            o.rest.push_back(arg);
        }
    }

    if (!o.simulate) {
        if (const char* sim = Env(kSimulateEnv)) {
            const std::string s = sim;
            if (s != "0") {
                // "0" leaves simulation off, "1" asks for the default model, and any other text is
                // taken as the device type.
                o.simulate = (s == "1") ? std::string() : s;
            }
        }
    }
    if (const char* no_pauses = Env(kSimNoPausesEnv)) {
        // Read whether or not simulation is on; any value but "1" leaves it false.
        o.sim_no_pauses = std::string(no_pauses) == "1";
    }
    if (!o.sim_state) {
        if (const char* state = Env(kSimStateEnv)) {
            o.sim_state = state;
        }
    }
    if (!o.trace) {
        if (const char* trace = Env(kTraceEnv)) {
            // Any value but "0" turns the trace on. It is consulted only when the command line did
            // not set --trace.
            o.trace = std::string(trace) != "0";
        }
    }
    return result;
}

void ApplyGlobalOptions(const GlobalOptions& options) {
    ConfigureFolders(options.folders);
    if (options.trace) {
        TraceToStderr();
    }
}

const char* GlobalOptionsUsage() {
    return "Options:\n"
           "  --simulate[=DEVICE_TYPE]  use the simulated mouse (default model when no type)\n"
           "  --sim-state FILE          keep the simulated mouse's onboard memory in FILE\n"
           "  --sim-fault KIND          after start-up the simulated mouse misbehaves: never,\n"
           "                            late, status, garbage or disconnect\n"
           "  --app-dir DIR             program data (config.xml, device/, language/, skins/)\n"
           "  --data-dir DIR            the user's data folder (databases in DIR/db)\n"
           "  --config-dir DIR          the folder of the per-user settings file\n"
           "  --trace                   print the diagnostic trace on standard error\n"
           "  --json                    machine-readable output\n"
           "  -h, --help                show this help\n"
           "Environment: PELLORA_SIMULATE, PELLORA_SIM_STATE, PELLORA_TRACE, PELLORA_APP_DIR,\n"
           "PELLORA_DATA_DIR, PELLORA_CONFIG_DIR do the same as the options.\n";
}

}  // namespace pellora

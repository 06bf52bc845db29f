#pragma once
// What `--simulate[=VALUE]` asks for, and the bus that provides it. VALUE is a device type,
// optionally followed by how the mouse is attached: "1", "1:cable", "1:receiver", "1:both".
// Empty means model 1 by cable.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "sim_bus.h"

namespace pellora::sim {

struct SimSetup {
    int device_type = 1;
    bool cable = true;
    bool receiver = false;
    std::optional<std::filesystem::path> state_file;
};

// False with a message for an unknown model, a link the model lacks, or a malformed value.
bool ParseSimulateValue(const std::string& value, SimSetup& setup, std::string& error);

// A fault by its name on the command line: "never" (commands are taken, never answered),
// "late" (answers come after the host stopped waiting), "status" (answers carry an error
// status), "garbage" (junk reports before every answer), "disconnect" (the link drops right
// after the next command). False with a message for any other name.
bool ParseFaultName(const std::string& name, Fault& fault, std::string& error);

// A --sim-state file must be a file (or not exist yet) in a folder that exists: otherwise the
// simulated mouse would forget every change without a word. False with a message.
bool CheckStateFile(const std::filesystem::path& file, std::string& error);

// Every default model's mouse, switched on, with the asked links plugged and the memory file
// loaded.
std::unique_ptr<SimulatedBus> CreateSimulatedBus(const SimSetup& setup, DUI::Clock& clock);

}  // namespace pellora::sim

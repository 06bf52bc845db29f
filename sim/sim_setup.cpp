/*
 * Turns option text into a simulated bus setup: it parses fault names and the model-and-link
 * value, checks that a state file can be written, and builds a bus with every default model.
 * CreateSimulatedBus loads saved memories before plugging, so the firmware starts with saved state
 * before any arrival is raised.
 */
#include "sim_setup.h"

#include <system_error>

namespace pellora::sim {

namespace {

// Longer than the host waits for an answer (50 reads of 30 ms), so the answer is too late.
constexpr std::chrono::milliseconds kLateAnswer{2000};
// The status that answers carry under the "status" fault.
constexpr uint8_t kErrorStatus = 0x01;

}  // namespace

// Names match exactly and are case sensitive; every fault gets the same delay and status, and
// kinds that do not read those fields ignore them.
bool ParseFaultName(const std::string& name, Fault& fault, std::string& error) {
    struct Named {
        const char* name;
        FaultKind kind;
    };
    static constexpr Named kFaults[] = {{"never", FaultKind::kNeverAnswer},
                                        {"late", FaultKind::kAnswerLate},
                                        {"status", FaultKind::kErrorStatus},
                                        {"garbage", FaultKind::kGarbage},
                                        {"disconnect", FaultKind::kDisconnectMidCommand}};
    for (const Named& named : kFaults) {
        if (name == named.name) {
            fault = Fault{.kind = named.kind, .delay = kLateAnswer, .status = kErrorStatus};
            return true;
        }
    }
    error = "unknown fault '" + name + "' (never, late, status, garbage or disconnect)";
    return false;
}

// The file itself need not exist, only its folder: "state.txt" checks "." instead. An error from
// is_directory counts as not a folder.
bool CheckStateFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = file.string() + " is a folder, not a file";
        return false;
    }
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "the folder " + folder.string() + " does not exist";
        return false;
    }
    return true;
}

// Defaults are type 1 over cable, and an empty value keeps them. "3" plugs type 3 by cable, and
// "3:both" plugs cable and receiver if the type 3 model has a receiver. Limiting the type to six
// digits keeps stoi from throwing. On failure setup may still hold those defaults.
bool ParseSimulateValue(const std::string& value, SimSetup& setup, std::string& error) {
    setup.device_type = 1;
    setup.cable = true;
    setup.receiver = false;
    if (value.empty()) {
        return true;
    }
    const std::size_t colon = value.find(':');
    const std::string type_text = value.substr(0, colon);
    const std::string link = colon == std::string::npos ? "cable" : value.substr(colon + 1);
    bool digits = !type_text.empty() && type_text.size() <= 6;
    for (char c : type_text) {
        digits = digits && c >= '0' && c <= '9';
    }
    const SimModel* model = digits ? FindDefaultModel(std::stoi(type_text)) : nullptr;
    if (model == nullptr) {
        error = "no simulated model has device type '" + type_text + "'";
        return false;
    }
    setup.device_type = model->device_type;
    if (link == "cable") {
        setup.cable = true;
        setup.receiver = false;
    } else if (link == "receiver" || link == "both") {
        if (model->receiver_product_id == 0) {
            error = "the simulated model " + type_text + " has no receiver";
            return false;
        }
        setup.cable = link == "both";
        setup.receiver = true;
    } else {
        error = "unknown link '" + link + "' (cable, receiver or both)";
        return false;
    }
    return true;
}

// The results of AddMouse and Plug are not checked; state is loaded before plugging, so arrivals
// show the saved memory.
std::unique_ptr<SimulatedBus> CreateSimulatedBus(const SimSetup& setup, DUI::Clock& clock) {
    auto bus = std::make_unique<SimulatedBus>(clock);
    for (const SimModel& model : DefaultModels()) {
        bus->AddMouse(model);
    }
    if (setup.state_file) {
        bus->SetStateFile(*setup.state_file);
    }
    if (setup.cable) {
        bus->Plug(setup.device_type, Link::kCable);
    }
    if (setup.receiver) {
        bus->Plug(setup.device_type, Link::kReceiver);
    }
    return bus;
}

}  // namespace pellora::sim

#pragma once
// Why a real mouse is not seen: the checks behind `pellora-cli doctor`. They read only the
// file system under a root (sysfs at ROOT/sys, device nodes at ROOT/dev, udev rules under
// ROOT/etc, ROOT/run, ROOT/usr/lib and ROOT/lib), so tests lay out a fake machine in a temporary
// folder. Each problem comes with the one command that fixes it.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "device/hidraw_identity.h"

namespace pellora::cli {

// One USB identity of the catalogue (one `mode` of a `mouse` in config.xml).
struct CataloguedId {
    int vendor_id = 0;
    int product_id = 0;
    int interface_number = -1;  // the interface that carries the commands; -1 when any
    std::string model_name;
    std::string model_code;  // what the mouse reports in its information block
};

struct DoctorSystem {
    std::filesystem::path root = "/";
    // Whether this user may open the node for reading and writing.
    std::function<bool(const std::filesystem::path&)> can_open;
    // The rule file the program ships (in its app folder), named in the fix.
    std::filesystem::path shipped_rule;
    // The program's config.xml, named when the catalogue lacks a mouse.
    std::filesystem::path config_file;
};

// A hidraw node of the machine whose USB identity could be read.
struct HidrawNode {
    std::string name;  // "hidraw3"
    std::filesystem::path dev;
    HidrawIdentity identity;
    const CataloguedId* catalogued = nullptr;  // the catalogue entry it matches, if any
    bool carries_commands = false;             // on the catalogued command interface
    bool exists = false;                       // the /dev node is there
    bool openable = false;
};

struct Finding {
    bool ok = false;
    std::string what;
    std::string fix;  // a command (or, where no command can, what to do); empty when ok
};

struct DoctorReport {
    std::vector<HidrawNode> nodes;          // every hidraw node with a USB identity
    std::vector<std::string> rules_naming;  // rule files that name a catalogued id
    std::vector<Finding> findings;
    bool usable = false;  // some catalogued command interface can be opened
};

DoctorReport ExamineSystem(const DoctorSystem& system, const std::vector<CataloguedId>& catalogue);

// What an opened device said about itself in its information block.
Finding ModelFinding(const std::string& node, int vendor_id, int product_id,
                     const std::string& model_code, int device_type,
                     const std::vector<CataloguedId>& catalogue, const DoctorSystem& system);

// "1209:5A02"
std::string UsbIdText(int vendor_id, int product_id);

}  // namespace pellora::cli

/*
 * Finds out why the program may not reach a mouse by reading only files under a chosen root.
 * ExamineSystem checks that sysfs lists hidraw devices and reads each node's USB identity from its
 * sysfs link. It matches that identity against the catalogue and collects the udev rule files that
 * name catalogued ids. From these it writes one finding per problem node and one for rule
 * coverage, each with a command that fixes it. ModelFinding separately judges the model code an
 * opened device reported against the catalogue entries for its ids.
 */
#include "cli/doctor.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace pellora::cli {
namespace {

// Where udev reads rules, in its own order of precedence: a file in an earlier folder hides one
// of the same name in a later folder. /lib is /usr/lib on merged systems; naming both is harmless
// because files are told apart by name.
constexpr const char* kRuleFolders[] = {"etc/udev/rules.d", "run/udev/rules.d",
                                        "usr/local/lib/udev/rules.d", "usr/lib/udev/rules.d",
                                        "lib/udev/rules.d"};
// Relative, like kRuleFolders, so that root / kSysHidraw stays under the chosen root; an absolute
// right side would replace the root in a std::filesystem join.
constexpr const char* kSysHidraw = "sys/class/hidraw";
// Replays a change event for existing hidraw devices so udev applies its rules again; the install
// fix ends with it, and so does the finding where a rule is present but not yet in effect.
constexpr const char* kRetrigger = "sudo udevadm trigger --subsystem-match=hidraw --action=change";

// Casts through unsigned char because std::tolower on a negative char is undefined; rule lines are
// lowered so ATTRS{idVendor} and upper-case hex digits match the lower-case search text.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Masks to 16 bits and prints four lower-case digits, so 0x5A01 gives "5a01", which is what a
// lowered rule line contains; "ffff" plus the terminator fits in 8 bytes.
std::string Hex4(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value & 0xFFFF);
    return text;
}

// Single quotes let a path with spaces be pasted into a shell as one argument.
std::string Quote(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Copies the shipped rule into /etc/udev/rules.d, the folder that wins over the others, then
// reloads and retriggers; the && chain stops at the first step that fails.
std::string InstallRuleCommand(const DoctorSystem& system) {
    return "sudo install -m 644 " + Quote(system.shipped_rule) +
           " /etc/udev/rules.d/ && sudo udevadm control --reload-rules && " + kRetrigger;
}

// The id as the udev rules write it: ATTRS{idVendor}=="1209", ATTRS{idProduct}=="5a01".
bool LineNamesId(const std::string& lower_line, const CataloguedId& id) {
    // Both texts must appear on the same already-lowered line, and only as "==" comparisons, so a
    // line that tests idVendor!="1209" does not count.
    return lower_line.find("idvendor}==\"" + Hex4(id.vendor_id) + "\"") != std::string::npos &&
           lower_line.find("idproduct}==\"" + Hex4(id.product_id) + "\"") != std::string::npos;
}

// The rule files udev would read, by name, each with the ids its active lines name.
std::map<std::string, std::set<const CataloguedId*>> ReadRules(
    const fs::path& root, const std::vector<CataloguedId>& catalogue) {
    // One path per file name; since folders are read in precedence order, the count check keeps
    // the first and hides later files of the same name, as udev does.
    std::map<std::string, fs::path> files;
    for (const char* folder : kRuleFolders) {
        // A missing folder sets ec and yields an end iterator, so that folder simply adds nothing.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(root / folder, ec)) {
            const std::string name = entry.path().filename().string();
            // Only ".rules" files are read.
            if (entry.path().extension() == ".rules" && files.count(name) == 0) {
                files[name] = entry.path();
            }
        }
    }
    // A file gets an entry only when one of its active lines names a catalogued id; files naming
    // none are left out entirely.
    std::map<std::string, std::set<const CataloguedId*>> named;
    for (const auto& [name, path] : files) {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            // Blank lines and lines whose first non-blank character is '#' are comments to udev
            // and are skipped.
            const std::size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line[start] == '#') {
                continue;
            }
            const std::string lower = Lower(line);
            // The set stores addresses of catalogue entries, so the result is valid only while the
            // caller's catalogue vector is unchanged; a line may name several entries.
            for (const CataloguedId& id : catalogue) {
                if (LineNamesId(lower, id)) {
                    named[name].insert(&id);
                }
            }
        }
    }
    return named;
}

// "/devices/.../0003:1209:5A02.0007/hidraw/hidraw3" from the class link's target, which sysfs
// writes relative ("../../devices/...").
std::string DevpathOf(const fs::path& class_entry) {
    // Any failure to read the link, such as an entry that is not a link, gives an empty string.
    std::error_code ec;
    const std::string target = fs::read_symlink(class_entry, ec).string();
    if (ec) {
        return {};
    }
    // Keeps the text from "devices/" on and adds a leading slash:
    // "../../devices/pci0/x/hidraw/hidraw3" becomes "/devices/pci0/x/hidraw/hidraw3"; a target
    // without "devices/" gives an empty string.
    const std::size_t at = target.find("devices/");
    return at == std::string::npos ? std::string() : "/" + target.substr(at);
}

// First entry with the same vendor and product ids; the interface number is not compared here but
// in carries_commands.
const CataloguedId* MatchCatalogue(const HidrawIdentity& identity,
                                   const std::vector<CataloguedId>& catalogue) {
    for (const CataloguedId& id : catalogue) {
        if (id.vendor_id == identity.vendor_id && id.product_id == identity.product_id) {
            return &id;
        }
    }
    return nullptr;
}

std::vector<HidrawNode> ListNodes(const DoctorSystem& system,
                                  const std::vector<CataloguedId>& catalogue) {
    std::vector<HidrawNode> nodes;
    std::error_code ec;
    // If the sysfs folder is missing, ec is set and no nodes are listed.
    for (const auto& entry : fs::directory_iterator(system.root / kSysHidraw, ec)) {
        const auto identity = ParseHidrawDevpath(DevpathOf(entry.path()));
        if (!identity) {
            continue;  // not a USB device (Bluetooth, I2C): never one of ours
        }
        HidrawNode node;
        node.name = entry.path().filename().string();
        node.dev = system.root / "dev" / node.name;
        node.identity = *identity;
        node.catalogued = MatchCatalogue(node.identity, catalogue);
        // An entry with interface -1 accepts every interface; otherwise only the named one counts,
        // so an entry for interface 1 leaves a node on interface 0 false.
        node.carries_commands =
            node.catalogued != nullptr &&
            (node.catalogued->interface_number < 0 ||
             node.catalogued->interface_number == node.identity.interface_number);
        node.exists = fs::exists(node.dev, ec);
        // can_open is checked before the call because calling an empty std::function throws;
        // without it every existing node is treated as not openable.
        node.openable = node.exists && system.can_open && system.can_open(node.dev);
        nodes.push_back(node);
    }
    // Shorter names first, then by text, so hidraw2 sorts before hidraw10 rather than after it.
    std::sort(nodes.begin(), nodes.end(), [](const HidrawNode& a, const HidrawNode& b) {
        return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
    });
    return nodes;
}

// Expects a catalogued node; AddNodeFindings calls it only after checking catalogued is not null.
std::string Describe(const HidrawNode& node) {
    std::string text = node.name + ": " + node.catalogued->model_name + " (" +
                       UsbIdText(node.identity.vendor_id, node.identity.product_id) + ")";
    return text;
}

// Uncatalogued nodes are reported only when their vendor appears in the catalogue, so devices from
// other vendors produce no finding.
bool VendorCatalogued(int vendor_id, const std::vector<CataloguedId>& catalogue) {
    return std::any_of(catalogue.begin(), catalogue.end(),
                       [&](const CataloguedId& id) { return id.vendor_id == vendor_id; });
}

// Catalogue ids in catalogue order joined with ", ", for example "1209:5A01, 1209:5A02".
std::string LookedFor(const std::vector<CataloguedId>& catalogue) {
    std::string text;
    for (const CataloguedId& id : catalogue) {
        text += (text.empty() ? "" : ", ") + UsbIdText(id.vendor_id, id.product_id);
    }
    return text;
}

void AddNodeFindings(const DoctorSystem& system, const std::vector<CataloguedId>& catalogue,
                     const std::set<const CataloguedId*>& ruled, DoctorReport& report) {
    // vid:pid pairs already reported, so a product with several hidraw nodes (one per interface)
    // gets one finding; insert().second is false for a repeat.
    std::set<std::pair<int, int>> unknown_told;
    for (const HidrawNode& node : report.nodes) {
        if (node.catalogued == nullptr) {
            const auto usb =
                std::make_pair<int, int>(node.identity.vendor_id, node.identity.product_id);
            if (VendorCatalogued(usb.first, catalogue) && unknown_told.insert(usb).second) {
                report.findings.push_back(
                    {false,
                     node.name + " belongs to " + UsbIdText(usb.first, usb.second) +
                         ", a product the device catalogue does not list",
                     "add a mode with its vid and pid to " + Quote(system.config_file) +
                         " and a line for it to the udev rule"});
            }
            continue;
        }
        if (!node.carries_commands) {
            continue;  // the mouse's ordinary input interfaces; the program never opens them
        }
        // Cases in order: no /dev node, openable, no rule naming the entry, rule present but
        // access still denied; only the openable case makes the report usable.
        if (!node.exists) {
            report.findings.push_back(
                {false, Describe(node) + " has no device node " + node.dev.string(),
                 "sudo udevadm trigger --subsystem-match=hidraw --action=add"});
        } else if (node.openable) {
            report.findings.push_back({true, Describe(node) + ": this user may open it", ""});
            report.usable = true;
        } else if (ruled.count(node.catalogued) == 0) {
            report.findings.push_back({false,
                                       Describe(node) + ": this user may not open " +
                                           node.dev.string() + ", and no udev rule grants it",
                                       InstallRuleCommand(system)});
        } else {
            // The rule is there but not applied yet, or the user is not at the seat (uaccess
            // grants the local session only, not a remote login).
            report.findings.push_back(
                {false,
                 Describe(node) + ": this user may not open " + node.dev.string() +
                     " although a udev rule names it (replugging the mouse applies it too; it "
                     "grants only the user logged in at the seat)",
                 kRetrigger});
        }
    }
    // Counts catalogued nodes on any interface, so a mouse whose command interface is missing
    // still suppresses the "not attached" finding.
    const bool any_catalogued =
        std::any_of(report.nodes.begin(), report.nodes.end(),
                    [](const HidrawNode& node) { return node.catalogued != nullptr; });
    // The catalogue emptiness check also guards front(); the lsusb hint filters on the first
    // entry's vendor only.
    if (!any_catalogued && !catalogue.empty()) {
        report.findings.push_back(
            {false,
             "no supported mouse or receiver is attached (looked for " + LookedFor(catalogue) + ")",
             "plug in the mouse or its receiver; lsusb -d " + Hex4(catalogue.front().vendor_id) +
                 ": lists what is attached"});
    }
}

// Lists catalogue entries that no rule file names and reports them in one finding, or one ok
// finding when none is missing.
void AddRuleFinding(const DoctorSystem& system, const std::vector<CataloguedId>& catalogue,
                    const std::set<const CataloguedId*>& ruled, DoctorReport& report) {
    std::vector<const CataloguedId*> missing;
    for (const CataloguedId& id : catalogue) {
        if (ruled.count(&id) == 0) {
            missing.push_back(&id);
        }
    }
    std::string files;
    for (const std::string& name : report.rules_naming) {
        files += (files.empty() ? "" : ", ") + name;
    }
    if (missing.empty()) {
        report.findings.push_back(
            {true, "udev rule: " + files + " names every supported mouse and receiver", ""});
        return;
    }
    std::string ids;
    for (const CataloguedId* id : missing) {
        ids += (ids.empty() ? "" : ", ") + UsbIdText(id->vendor_id, id->product_id);
    }
    // No rule file naming any id means udev grants nothing; otherwise the files that do exist are
    // named along with the ids they leave out.
    const std::string what = report.rules_naming.empty()
                                 ? "the udev rule is not installed: only root may open the mouse"
                                 : "the installed udev rules (" + files + ") do not name " + ids;
    report.findings.push_back({false, what, InstallRuleCommand(system)});
}

}  // namespace

// Upper-case, masked to 16 bits each: (0x1209, 0x5a02) gives "1209:5A02"; the nine characters and
// terminator fit in 16 bytes.
std::string UsbIdText(int vendor_id, int product_id) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", vendor_id & 0xFFFF, product_id & 0xFFFF);
    return text;
}

// A missing sysfs folder is reported but the checks go on, so the node and rule findings still
// follow, in that order, after it.
DoctorReport ExamineSystem(const DoctorSystem& system, const std::vector<CataloguedId>& catalogue) {
    DoctorReport report;
    std::error_code ec;
    if (!fs::is_directory(system.root / kSysHidraw, ec)) {
        report.findings.push_back({false,
                                   "the kernel lists no hidraw devices (" +
                                       (system.root / kSysHidraw).string() + " is missing)",
                                   "sudo modprobe hidraw"});
    }
    report.nodes = ListNodes(system, catalogue);
    std::set<const CataloguedId*> ruled;
    // ReadRules returns a temporary map, but its pointers refer to the caller's catalogue, so
    // ruled stays valid after the map is gone; rules_naming comes out in file name order.
    for (const auto& [name, ids] : ReadRules(system.root, catalogue)) {
        report.rules_naming.push_back(name);
        ruled.insert(ids.begin(), ids.end());
    }
    AddNodeFindings(system, catalogue, ruled, report);
    AddRuleFinding(system, catalogue, ruled, report);
    return report;
}

// An empty model code means the device gave no answer, which is reported before the catalogue is
// searched.
Finding ModelFinding(const std::string& node, int vendor_id, int product_id,
                     const std::string& model_code, int device_type,
                     const std::vector<CataloguedId>& catalogue, const DoctorSystem& system) {
    const std::string who = node + " (" + UsbIdText(vendor_id, product_id) + ")";
    if (model_code.empty()) {
        return {false, who + " did not answer the request for its model",
                "switch the mouse on (near its receiver) or replug it, then run pellora-cli "
                "doctor again"};
    }
    // Takes an entry whose model code matches when there is one; otherwise expected ends on the
    // last entry with these ids, or stays null when none has them.
    const CataloguedId* expected = nullptr;
    for (const CataloguedId& id : catalogue) {
        if (id.vendor_id == vendor_id && id.product_id == product_id) {
            expected = &id;
            if (id.model_code == model_code) {
                break;
            }
        }
    }
    // A non-zero device type is reported as ok; the name is that of expected, empty when the
    // catalogue lacks the ids.
    if (device_type != 0) {
        const std::string name = expected != nullptr ? expected->model_name : std::string();
        return {true, who + " reported model code " + model_code + ": " + name, ""};
    }
    const std::string wanted = expected != nullptr ? expected->model_code : std::string("?");
    // substr(5) keeps the product part of "VVVV:PPPP", so "1209:5A02" gives "5A02" for the pid in
    // the suggested config line.
    return {false,
            who + " reported model code " + model_code + ", the device catalogue expects " +
                wanted + " for these ids",
            "set dev_id=\"" + model_code + "\" on the mode with pid=\"" +
                UsbIdText(vendor_id, product_id).substr(5) + "\" in " + Quote(system.config_file)};
}

}  // namespace pellora::cli

// doctor: why a mouse is not seen. The system checks read sysfs, /dev and the udev rules (under
// --root when given); the model check opens what the HID layer finds and asks each mouse for its
// model, which only means something on the machine itself or with the simulated mouse.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/text.h"
#include "cli/commands.h"
#include "cli/doctor.h"
#include "cli/output.h"
#include "platform/folders.h"

namespace pellora::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRuleFile = "70-pellora.rules";

bool CanOpenForWriting(const fs::path& node) {
    const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

std::vector<CataloguedId> CatalogueIds(const DeviceCatalog& catalog) {
    std::vector<CataloguedId> ids;
    for (const DeviceEntry& mode : catalog.modes) {
        CataloguedId id;
        id.vendor_id = mode.vendor_id;
        id.product_id = mode.product_id;
        id.interface_number =
            mode.hid_interface.empty() ? -1 : static_cast<int>(HexToInt(mode.hid_interface));
        id.model_name = DUI::WideToUtf8(mode.name);
        id.model_code = DUI::WideToUtf8(mode.device_id);
        ids.push_back(id);
    }
    return ids;
}

void Print(const Finding& finding) {
    std::printf("%s  %s\n", finding.ok ? "ok  " : "FAIL", finding.what.c_str());
    if (!finding.fix.empty()) {
        std::printf("      fix: %s\n", finding.fix.c_str());
    }
}

Json ToJson(const Finding& finding) {
    Json item = Json::Object();
    item.Add("ok", Json::Bool(finding.ok));
    item.Add("what", Json::String(finding.what));
    if (!finding.fix.empty()) {
        item.Add("fix", Json::String(finding.fix));
    }
    return item;
}

}  // namespace

int CmdDoctor(Context& ctx, const Args& args) {
    DoctorSystem system;
    if (args.size() == 2 && args[0] == "--root") {
        system.root = args[1];
    } else if (!args.empty()) {
        return ctx.Fail(kExitBadArgument, "usage: doctor [--root DIR]");
    }
    system.can_open = CanOpenForWriting;
    system.shipped_rule = AppDir() / "udev" / kRuleFile;
    system.config_file = AppDir() / "config.xml";

    const std::vector<CataloguedId> catalogue = CatalogueIds(ctx.catalog());
    if (catalogue.empty()) {
        return ctx.Fail(kExitFailed, "the device catalogue in %s lists no mouse",
                        system.config_file.c_str());
    }
    DoctorReport report = ExamineSystem(system, catalogue);

    // The HID layer looks at this machine (or the simulated mouse), not at a copy under --root.
    if (system.root == "/" || ctx.simulated_bus() != nullptr) {
        for (const DeviceRecord& record : EnumerateCatalogued(ctx)) {
            const std::string node = fs::path(record.path).filename().string();
            report.findings.push_back(ModelFinding(node, record.vendor_id, record.product_id,
                                                   DUI::WideToUtf8(record.model_code),
                                                   record.device_type, catalogue, system));
        }
    }

    bool all_ok = true;
    for (const Finding& finding : report.findings) {
        all_ok = all_ok && finding.ok;
    }
    if (ctx.json()) {
        Json findings = Json::Array();
        for (const Finding& finding : report.findings) {
            findings.Push(ToJson(finding));
        }
        Json out = Json::Object();
        out.Add("ok", Json::Bool(all_ok));
        out.Add("findings", std::move(findings));
        std::printf("%s\n", out.Dump().c_str());
    } else {
        for (const Finding& finding : report.findings) {
            Print(finding);
        }
    }
    return all_ok ? kExitOk : kExitFailed;
}

}  // namespace pellora::cli

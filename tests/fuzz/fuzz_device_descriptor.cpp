// Arbitrary bytes as a HID report descriptor, as a sysfs device path and as a hot-plug
// broadcast path.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/clock.h"
#include "device/device_manager.h"
#include "device/hidraw_identity.h"
#include "device/report_descriptor.h"

namespace {

// A backend whose Init reports failure, and which enumerates and opens nothing, so the manager
// sees no HID devices.
struct NoHid final : pellora::HidBackend {
    bool Init() override { return false; }
    void Exit() override {}
    std::vector<pellora::HidNodeInfo> Enumerate() override { return {}; }
    std::unique_ptr<pellora::HidDevice> OpenPath(const std::string&) override { return nullptr; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NoHid no_hid;
    static DUI::ManualClock clock;
    // The manager is built once and reused for every input, so its catalog entries are added only
    // once and any state it keeps carries from one input to the next.
    static pellora::DeviceManager& manager = *[] {
        auto* m = new pellora::DeviceManager(no_hid, clock);  // lives for the process
        m->AddCatalogEntry(0x1209, 0x5A01, L"", 1, pellora::kModeCable, L"VX07");
        m->AddCatalogEntry(0x1209, 0x5A02, L"", 1, pellora::kModeReceiver, L"VX07");
        return m;
    }();

    // The same bytes are read as a report descriptor and as a device path. With the parsed
    // collections they also form a broadcast, offered as an arrival and then as a removal.
    const auto collections = pellora::TopLevelCollections(data, size);
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto identity = pellora::ParseHidrawDevpath(text)) {
        pellora::FormatInterfacePath(*identity, "/dev/hidraw0");
    }
    const pellora::DeviceBroadcast broadcast{text, collections};
    manager.UpdateUSBDevice(&broadcast, pellora::kDeviceArrival, true);
    manager.UpdateUSBDevice(&broadcast, pellora::kDeviceRemoveComplete, true);
    return 0;
}

#pragma once
// A machine's hidraw view laid out in a temporary folder the way the kernel and udev lay it
// out: sysfs class links into the device tree, device nodes in dev/, rule files in their folders.

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace pellora::testing {

class FakeMachine {
  public:
    const std::filesystem::path& root() const { return dir_.path(); }

    // hidrawN of a USB device vid:pid on `interface_number`; `with_node` false leaves /dev
    // without it (udev has not made it).
    void AddHidraw(const std::string& name, int vid, int pid, int interface_number,
                   bool with_node = true) {
        namespace fs = std::filesystem;
        char hid[32];
        std::snprintf(hid, sizeof hid, "0003:%04X:%04X.%04X", vid, pid, ++instances_);
        const std::string device = "devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1." +
                                   std::to_string(interface_number) + "/" + hid + "/hidraw/" + name;
        fs::create_directories(root() / "sys" / device);
        fs::create_directories(root() / "sys/class/hidraw");
        fs::create_symlink("../../" + device, root() / "sys/class/hidraw" / name);
        if (with_node) {
            WriteFile(root() / "dev" / name, "");
        }
    }

    // The hidraw class folder alone (the module is loaded, nothing is attached).
    void AddHidrawClass() { std::filesystem::create_directories(root() / "sys/class/hidraw"); }

    // A rules file in a udev folder such as "etc/udev/rules.d".
    void AddRule(const std::string& folder, const std::string& name, const std::string& text) {
        WriteFile(root() / folder / name, text);
    }

  private:
    TempDir dir_{"pellora-machine"};
    int instances_ = 0;
};

inline constexpr const char* kShippedRuleText =
    "# the shipped rule\n"
    "KERNEL==\"hidraw*\", ATTRS{idVendor}==\"1209\", ATTRS{idProduct}==\"5a01\", "
    "TAG+=\"uaccess\"\n"
    "KERNEL==\"hidraw*\", ATTRS{idVendor}==\"1209\", ATTRS{idProduct}==\"5a02\", "
    "TAG+=\"uaccess\"\n"
    "KERNEL==\"hidraw*\", ATTRS{idVendor}==\"1209\", ATTRS{idProduct}==\"5b01\", "
    "TAG+=\"uaccess\"\n";

}  // namespace pellora::testing

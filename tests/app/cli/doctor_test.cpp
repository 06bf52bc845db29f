// The doctor's checks on fake machines: each way a mouse stays unseen gives a failure with the
// command that mends it, and a healthy machine gives none.

#include "cli/doctor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fake_machine.h"

namespace pellora::testing {
namespace {

using cli::CataloguedId;
using cli::DoctorReport;
using cli::DoctorSystem;
using cli::Finding;

// These are the ids of the catalogue below and of kShippedRuleText, which writes them in
// lower-case hex; findings print them in upper case, as in 1209:5A01.
constexpr int kVendor = 0x1209;
constexpr int kCable = 0x5A01;
constexpr int kReceiver = 0x5A02;
// The USB interface number of the node that carries commands; a node on another interface, such as
// 0 in the healthy test, is not judged.
constexpr int kCommandInterface = 2;
// The fix expected when a udev rule already names the node but this user still may not open it.
constexpr const char* kRetrigger = "sudo udevadm trigger --subsystem-match=hidraw --action=change";

class DoctorTest : public ::testing::Test {
  protected:
    // Uses the fixture's own machine, with the nodes in `denied` refused; the table test calls the
    // two-argument form on a fresh machine for each case.
    DoctorReport Examine() { return Examine(machine, denied); }

    // `refused` names the nodes this user may not open.
    DoctorReport Examine(const FakeMachine& on, const std::set<std::string>& refused) {
        DoctorSystem system;
        system.root = on.root();
        // Refusal matches on the node's file name only, so "hidraw2" refuses that node whatever
        // its folder, and every other node opens.
        system.can_open = [&refused](const std::filesystem::path& node) {
            return refused.count(node.filename().string()) == 0;
        };
        // Neither path is created on the fake machine; the cases expect them quoted back in fixes,
        // such as the install command that names the shipped rule.
        system.shipped_rule = "/opt/pellora/udev/70-pellora.rules";
        system.config_file = "/opt/pellora/config.xml";
        return cli::ExamineSystem(system, catalogue);
    }

    // Keeps failed findings in report order; a test below reads the last one, so the order of the
    // doctor's findings matters there.
    static std::vector<Finding> Failures(const DoctorReport& report) {
        std::vector<Finding> failed;
        for (const Finding& f : report.findings) {
            if (!f.ok) {
                failed.push_back(f);
            }
        }
        return failed;
    }

    static std::string Dump(const DoctorReport& report) {
        std::string text;
        for (const Finding& f : report.findings) {
            text += (f.ok ? "ok: " : "FAIL: ") + f.what + " | " + f.fix + "\n";
        }
        return text;
    }

    FakeMachine machine;
    std::set<std::string> denied;
    // Three vid:pid pairs, all on the command interface. Cable and receiver share model code VX07,
    // which the model check expects for the receiver.
    std::vector<CataloguedId> catalogue{
        {kVendor, kCable, kCommandInterface, "VX7 Wireless", "VX07"},
        {kVendor, kReceiver, kCommandInterface, "VX7 Wireless", "VX07"},
        {kVendor, 0x5B01, kCommandInterface, "VX3", "VX03"},
    };
};

TEST_F(DoctorTest, AHealthyMachineHasNoFailureAndOnlyTheCommandInterfaceIsJudged) {
    machine.AddHidraw("hidraw0", kVendor, kReceiver, 0);  // the mouse's pointer input
    machine.AddHidraw("hidraw1", kVendor, kReceiver, kCommandInterface);
    machine.AddRule("usr/lib/udev/rules.d", "70-pellora.rules", kShippedRuleText);
    denied = {"hidraw0"};  // the kernel's input handler holds it; the program never opens it

    const DoctorReport report = Examine();
    EXPECT_TRUE(Failures(report).empty()) << Dump(report);
    EXPECT_TRUE(report.usable);
    // Both nodes appear in the report, yet only the command-interface node is judged, which is why
    // refusing hidraw0 yields no failure.
    ASSERT_EQ(report.nodes.size(), 2u);
    EXPECT_FALSE(report.nodes[0].carries_commands);
    EXPECT_TRUE(report.nodes[1].carries_commands);
    // The rule in usr/lib counts as naming the mouse, since no file of the same name in etc hides
    // it.
    EXPECT_EQ(report.rules_naming, std::vector<std::string>{"70-pellora.rules"});
}

TEST_F(DoctorTest, EachFaultNamesTheCommandThatMendsIt) {
    struct Case {
        const char* name;
        void (*arrange)(FakeMachine&, std::set<std::string>& refused);
        const char* what;  // part of the failure's text
        const char* fix;   // part of its fix
    };
    // Each case starts from an empty machine. It passes when some failure's text contains `what`,
    // each such failure's fix contains `fix`, and the report is not usable.
    const Case cases[] = {
        {"no hidraw driver", [](FakeMachine&, std::set<std::string>&) {}, "lists no hidraw devices",
         "sudo modprobe hidraw"},
        {"nothing attached", [](FakeMachine& m, std::set<std::string>&) { m.AddHidrawClass(); },
         "no supported mouse or receiver is attached (looked for 1209:5A01, 1209:5A02, 1209:5B01)",
         "lsusb -d 1209:"},
        {"a product of the vendor that the catalogue lacks",
         [](FakeMachine& m, std::set<std::string>&) { m.AddHidraw("hidraw4", kVendor, 0x5C00, 2); },
         "hidraw4 belongs to 1209:5C00", "/opt/pellora/config.xml"},
        {"no rule and no access",
         [](FakeMachine& m, std::set<std::string>& refused) {
             // The cable's command node is refused and no rule exists anywhere, so the fix
             // installs the rule from system.shipped_rule.
             m.AddHidraw("hidraw2", kVendor, kCable, kCommandInterface);
             refused = {"hidraw2"};
         },
         "may not open", "sudo install -m 644 '/opt/pellora/udev/70-pellora.rules'"},
        {"a rule but no access yet",
         [](FakeMachine& m, std::set<std::string>& refused) {
             m.AddHidraw("hidraw2", kVendor, kCable, kCommandInterface);
             // With the rule installed, the same refusal asks for a retrigger instead of an
             // install.
             m.AddRule("etc/udev/rules.d", "70-pellora.rules", kShippedRuleText);
             refused = {"hidraw2"};
         },
         "although a udev rule names it", kRetrigger},
        {"no device node",
         [](FakeMachine& m, std::set<std::string>&) {
             // The sysfs entry exists but dev/hidraw2 is never written, as when udev has not made
             // the node.
             m.AddHidraw("hidraw2", kVendor, kCable, kCommandInterface, false);
         },
         "has no device node", "--action=add"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE labels every failed expectation with the case's name.
        SCOPED_TRACE(c.name);
        FakeMachine fresh;
        std::set<std::string> refused;
        c.arrange(fresh, refused);
        const DoctorReport report = Examine(fresh, refused);
        bool found = false;
        for (const Finding& f : Failures(report)) {
            if (f.what.find(c.what) != std::string::npos) {
                found = true;
                EXPECT_NE(f.fix.find(c.fix), std::string::npos) << f.fix;
            }
        }
        EXPECT_TRUE(found) << Dump(report);
        EXPECT_FALSE(report.usable);
    }
}

TEST_F(DoctorTest, RulesCountAsUdevReadsThem) {
    machine.AddHidraw("hidraw1", kVendor, kCable, kCommandInterface);
    // A file of the same name in /etc hides the packaged one: this user switched it off.
    machine.AddRule("usr/lib/udev/rules.d", "70-pellora.rules", kShippedRuleText);
    machine.AddRule("etc/udev/rules.d", "70-pellora.rules",
                    "# KERNEL==\"hidraw*\", ATTRS{idVendor}==\"1209\", "
                    "ATTRS{idProduct}==\"5a01\", TAG+=\"uaccess\"\n");
    // The etc file's only line is commented out, so it names nothing yet hides the packaged rule;
    // the rule counts as not installed, and that failure is expected last.
    DoctorReport report = Examine();
    ASSERT_FALSE(Failures(report).empty()) << Dump(report);
    EXPECT_NE(Failures(report).back().what.find("udev rule is not installed"), std::string::npos)
        << Dump(report);

    // A rule of its own for one model: the others are named as missing, in upper case ids.
    machine.AddRule("etc/udev/rules.d", "70-pellora.rules",
                    "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"1209\", "
                    "ATTRS{idProduct}==\"5A01\", MODE=\"0666\"\n");
    // The etc file now names only 5A01, so the single failure lists the other catalogue ids, 5A02
    // and 5B01.
    report = Examine();
    ASSERT_EQ(Failures(report).size(), 1u) << Dump(report);
    EXPECT_NE(Failures(report)[0].what.find("do not name 1209:5A02, 1209:5B01"), std::string::npos)
        << Dump(report);
}

TEST_F(DoctorTest, TheModelCodeTheMouseReportedIsCheckedAgainstTheCatalogue) {
    DoctorSystem system;
    system.config_file = "/opt/pellora/config.xml";
    // ModelFinding is called directly with only config_file set; the reported VX07 matches the
    // receiver's catalogue entry, so the finding passes and names the model.
    Finding f = cli::ModelFinding("hidraw1", kVendor, kReceiver, "VX07", 1, catalogue, system);
    EXPECT_TRUE(f.ok);
    EXPECT_NE(f.what.find("reported model code VX07: VX7 Wireless"), std::string::npos) << f.what;

    // An empty reported code fails as a mouse that did not answer.
    f = cli::ModelFinding("hidraw1", kVendor, kReceiver, "", 0, catalogue, system);
    EXPECT_FALSE(f.ok);
    EXPECT_NE(f.what.find("did not answer"), std::string::npos) << f.what;

    // A code other than the catalogue's fails. The fix names the reported code, the product id in
    // upper-case hex and the quoted config path.
    f = cli::ModelFinding("hidraw1", kVendor, kReceiver, "VX09", 0, catalogue, system);
    EXPECT_FALSE(f.ok);
    EXPECT_NE(f.what.find("reported model code VX09, the device catalogue expects VX07"),
              std::string::npos)
        << f.what;
    EXPECT_EQ(f.fix,
              "set dev_id=\"VX09\" on the mode with pid=\"5A02\" in "
              "'/opt/pellora/config.xml'");
}

}  // namespace
}  // namespace pellora::testing

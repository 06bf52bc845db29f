// The built pellora-cli run as a user would, against the simulated mouse, with its folders in a
// temporary place: a change made in one run is in the mouse's memory after the program exits and
// comes back in the next run, and bad requests end with a reason and a non-zero exit.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "fake_machine.h"
#include "support/loopback_http.h"
#include "support/temp_dir.h"

namespace pellora::testing {
namespace {

namespace fs = std::filesystem;

// Each Run is its own process, so a value can only survive between runs through the simulated
// mouse's memory file and the store.
TEST_F(CliTest, AChangeLivesInTheMouseAndIsReadBackByTheNextRun) {
    RunResult r = Run("dpi levels 500,1000,2000,6400");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    r = Run("rate 500");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    r = Run("power sleep=10 response=12");
    ASSERT_EQ(r.exit_code, 0) << r.err;

    // The mouse's memory, after the programs have exited.
    r = Run("sim dump");
    // "sim dump" prints with a space after each colon, unlike the compact --json output, so the
    // searches below use different spellings.
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("\"hz\": 500"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"dpi\": 500"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"button_respondtime\": 12"), std::string::npos) << r.out;

    // A run with an empty store learns the values from the mouse.
    r = Run("--json show", "fresh-data");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("\"dpi_levels\":[500,1000,2000,6400,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"report_rate_hz\":500"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"sleep\":10"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"response\":12"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"link\":\"cable\""), std::string::npos) << r.out;
}

TEST_F(CliTest, MacrosAndButtonsReachTheMouse) {
    RunResult r = Run("macro new greet");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The first line that "macro new" prints is the new macro's id.
    const std::string id = r.out.substr(0, r.out.find('\n'));
    r = Run("macro record-steps " + id + " down:lshift press:H up:lshift delay:30 press:I");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    r = Run("macro bind 3 " + id);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    r = Run("key 4 2 0x04 0x02 Shift+A");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    r = Run("sim dump");
    // The button binding's bytes are read from the dump, and the same key bytes must be gone after
    // reset-all.
    EXPECT_NE(r.out.find("\"A0 23 01\""), std::string::npos) << r.out;  // button 3 plays it once
    EXPECT_NE(r.out.find("\"80 02 04\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"button\": 3"), std::string::npos) << r.out;

    r = Run("--json macro list");
    EXPECT_NE(r.out.find("\"name\":\"greet\""), std::string::npos) << r.out;
    r = Run("key reset-all");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    r = Run("sim dump");
    EXPECT_EQ(r.out.find("\"80 02 04\""), std::string::npos) << r.out;
}

TEST_F(CliTest, ProfilesSwitchAndRename) {
    RunResult r = Run("profile rename 2 Work");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    r = Run("profile switch 2");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    r = Run("profile list");
    // The asterisk marks the active profile.
    EXPECT_NE(r.out.find("* 2 Work"), std::string::npos) << r.out;
    const fs::path file = dir / "work.xml";
    // Single quotes keep the path one argument.
    r = Run("profile export '" + file.string() + "'");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(fs::exists(file));
    r = Run("profile import '" + file.string() + "'");
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

TEST_F(CliTest, TraceShowsEveryFrame) {
    const RunResult r = Run("--trace rate 250");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Only lines of a direction mark followed by one or more space-led two-digit uppercase hex
    // bytes are valid trace lines.
    const std::regex frame_line(R"(^[<>]( [0-9A-F]{2})+$)");
    int writes = 0;
    int reads = 0;
    bool rate_frame = false;
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);) {
        // Other messages on stderr are skipped. Only lines that open like a frame are checked
        // against the pattern.
        if (line.empty() || (line[0] != '>' && line[0] != '<') || line.size() < 2 ||
            line[1] != ' ') {
            continue;
        }
        EXPECT_TRUE(std::regex_match(line, frame_line)) << line;
        (line[0] == '>' ? writes : reads) += 1;
        // rfind at position 0 tests whether the line starts with the rate frame's bytes.
        rate_frame = rate_frame || line.rfind("> 00 02 00 01 01 04", 0) == 0;
    }
    // A run trades many frames beyond the one rate write, in both directions.
    EXPECT_GT(writes, 8);
    EXPECT_GT(reads, 8);
    EXPECT_TRUE(rate_frame) << r.err;
}

// The simulated default model has lighting: the factory reset ends with its lighting (0x05)
// from the recreated default records, as well as the rate (0x02) and power (0x07) defaults.
TEST_F(CliTest, FactoryResetSendsTheDefaultsIncludingLighting) {
    ASSERT_EQ(Run("light 2").exit_code, 0);
    const RunResult r = Run("--trace factory-reset");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Frames are searched only after the reset frame, so frames sent earlier in the run do not
    // count.
    const std::size_t reset = r.err.find("> 00 0F ");
    ASSERT_NE(reset, std::string::npos) << r.err;
    for (const char* frame : {"> 00 03 ", "> 00 04 ", "> 00 02 ", "> 00 07 ", "> 00 05 "}) {
        EXPECT_NE(r.err.find(frame, reset), std::string::npos) << frame << "\n" << r.err;
    }
}

TEST_F(CliTest, FirmwareVersionAndTheCheck) {
    RunResult r = Run("firmware");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // The version is shown both as text and as its number.
    EXPECT_NE(r.out.find("V1.05 (105)"), std::string::npos) << r.out;
    // As shipped there is no update service: asking for the check says so.
    r = Run("firmware --check");
    EXPECT_NE(r.exit_code, 0);
    // Without a service the check fails, and the message names the setting to fill in.
    EXPECT_NE(r.err.find("update_base"), std::string::npos) << r.err;

    LoopbackHttp server;
    // The server answers with a bare version number, which the check shows as V1.06 (106) and
    // compares with 105.
    server.SetReply({200, "106\n"});
    std::ifstream in(app_dir() / "config.xml");
    std::stringstream text;
    text << in.rdbuf();
    std::string config = text.str();
    const std::string empty = "update_base=\"\"";
    ASSERT_NE(config.find(empty), std::string::npos);
    // The shipped config.xml has an empty update_base attribute, and it is pointed at the loopback
    // server here.
    config.replace(config.find(empty), empty.size(), "update_base=\"" + server.Base() + "\"");
    std::ofstream(app_dir() / "config.xml") << config;
    r = Run("firmware --check");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("available  V1.06 (106)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("newer      yes"), std::string::npos) << r.out;
    // Each check makes exactly one request.
    EXPECT_EQ(server.Requests().size(), 1u);

    server.SetReply({404, ""});
    r = Run("firmware --check");
    EXPECT_NE(r.exit_code, 0);
    // A failed check leaves the plain version query working, since that query only asks the mouse.
    EXPECT_EQ(Run("firmware").exit_code, 0);
}

TEST_F(CliTest, BadRequestsEndWithAReasonAndNothingStoredIsLost) {
    // These levels are set first so the end of the test can show that no refused request touched
    // them.
    ASSERT_EQ(Run("dpi levels 400,800").exit_code, 0);
    struct Case {
        std::string args;
        int exit_code;
    };
    std::string long_macro = "macro record-steps 1";
    for (int i = 0; i < 51; ++i)
        long_macro += " press:A";  // 102 events
    const Case cases[] = {
        {"frobnicate", 2},
        {"rate 3000", 2},
        {"dpi levels 400,99999", 2},
        {"dpi count 7", 2},
        {"dpi color 2 12345G", 2},
        {"profile switch 99", 2},
        {"key 30 1 1", 2},
        {"key 3 4 77", 2},
        {"power sleep=4", 2},
        {"light 9", 2},
        {long_macro, 2},
        // Names with control characters could not be written to an exchange file.
        {"profile rename 2 'a\tb'", 2},
        {"macro new 'bell\x07'", 2},
    };
    // Macro 1 must exist, so the long macro is refused for its length rather than for a missing
    // id, and "macro show 1" can check it afterwards.
    ASSERT_EQ(Run("macro new m").exit_code, 0);
    for (const Case& c : cases) {
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.args << ": " << r.err;
        // Each refusal is exactly one stderr line that starts with the program's name.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
        EXPECT_EQ(r.err.rfind("pellora-cli: ", 0), 0u) << r.err;
    }
    const RunResult show = Run("--json show");
    EXPECT_NE(show.out.find("\"dpi_levels\":[400,800,"), std::string::npos) << show.out;
    // The macro still shows its play type, so the refused record-steps left it intact.
    EXPECT_NE(Run("macro show 1").out.find("(play type"), std::string::npos);
}

// Every --json output is one valid JSON value whose objects hold each key once. Python's
// parser (a test dependency already) does the parsing; a repeated key makes it fail.
TEST_F(CliTest, EveryJsonOutputParsesWithUniqueKeys) {
    ASSERT_EQ(Run("macro new greet").exit_code, 0);
    const fs::path checker = dir / "check_json.py";
    {
        std::ofstream script(checker);
        // The hook receives each object's keys in order and raises when one repeats, and
        // json.loads then ends the script with a non-zero status.
        script << "import json, sys\n"
                  "def unique(pairs):\n"
                  "    keys = [k for k, _ in pairs]\n"
                  "    if len(keys) != len(set(keys)):\n"
                  "        raise ValueError('repeated key in ' + str(keys))\n"
                  "    return dict(pairs)\n"
                  "json.loads(open(sys.argv[1], encoding='utf-8').read(), "
                  "object_pairs_hook=unique)\n";
    }
    for (const char* args : {"--json show", "--json devices", "--json profile list",
                             "--json macro list", "--json macro show 1"}) {
        const RunResult r = Run(args);
        ASSERT_EQ(r.exit_code, 0) << args << ": " << r.err;
        const fs::path out = dir / "json-out.txt";
        // The output goes through a file so its quotes never meet the shell.
        std::ofstream(out) << r.out;
        const std::string command =
            "python3 '" + checker.string() + "' '" + out.string() + "' 2>&1";
        // std::system returns 0 only when python3 exited with status 0.
        EXPECT_EQ(std::system(command.c_str()), 0) << args << ": " << r.out;
    }
}

TEST_F(CliTest, AutostartEntryStartsTheWindowProgramAndGoesAgain) {
    // The test main points XDG_CONFIG_HOME at a temporary folder.
    const fs::path autostart = fs::path(std::getenv("XDG_CONFIG_HOME")) / "autostart";
    // The third argument false runs without the simulated mouse, since autostart needs no device.
    // It starts off.
    ASSERT_EQ(Run("autostart", "data", false).out, "autostart  off\n");
    // Any value besides on or off is a usage error.
    ASSERT_EQ(Run("autostart maybe", "data", false).exit_code, 2);

    RunResult r = Run("autostart on", "data", false);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "autostart  on\n");
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(autostart)) {
        entries.push_back(entry.path());
    }
    // Turning autostart on writes exactly one entry in the autostart folder.
    ASSERT_EQ(entries.size(), 1u);
    const fs::path program = fs::path(PELLORA_CLI_PATH).parent_path() / "pellora";
    // The entry starts the window program from pellora-cli's own folder, quoted, with -autorun.
    EXPECT_NE(ReadFile(entries[0]).find("Exec=\"" + program.string() + "\" -autorun\n"),
              std::string::npos)
        << ReadFile(entries[0]);
    r = Run("--json autostart", "data", false);
    EXPECT_NE(r.out.find("\"autostart\":true"), std::string::npos) << r.out;

    r = Run("autostart off", "data", false);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "autostart  off\n");
    // Off removes the same file again.
    EXPECT_FALSE(fs::exists(entries[0]));
}

TEST_F(CliTest, WithoutADeviceTheToolSaysSo) {
    // hidapi with nothing catalogued attached, and no model remembered.
    const RunResult r = Run("rate 500", "data", false);
    EXPECT_NE(r.exit_code, 0);
    // The failure is one line, not a trail of messages.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(CliTest, DoctorChecksTheMachineAndAsksTheMouseForItsModel) {
    FakeMachine machine;
    // The fake machine has one hidraw node with the model's ids and the shipped udev rule.
    machine.AddHidraw("hidraw1", 0x1209, 0x5A01, 2);
    machine.AddRule("usr/lib/udev/rules.d", "70-pellora.rules", kShippedRuleText);
    // --root makes the doctor look at the fake machine's folders instead of the real ones.
    RunResult r = Run("doctor --root '" + machine.root().string() + "'");
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("ok    hidraw1: VX7 Wireless (1209:5A01): this user may open it"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("reported model code VX07: VX7 Wireless"), std::string::npos) << r.out;

    // An empty machine: every failure on its own line with its fix below it.
    FakeMachine bare;
    r = Run("--json doctor --root '" + bare.root().string() + "'");
    // Failed findings give exit 1, distinct from the 2 of a usage error.
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("{\"ok\":false,\"findings\":[", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\"fix\":\"sudo modprobe hidraw\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("/udev/70-pellora.rules"), std::string::npos) << r.out;

    // --root with no folder after it is a usage error.
    EXPECT_EQ(Run("doctor --root").exit_code, 2);
}

}  // namespace
}  // namespace pellora::testing

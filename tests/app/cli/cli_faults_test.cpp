// pellora-cli when things go wrong underneath it: another program holds the database, the mouse
// misbehaves, many runs share one database, a run is killed while it creates the profiles. A
// run that exits 0 has stored its change and the mouse has it; any other run says what did not
// happen, and why.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace pellora::testing {
namespace {

namespace fs = std::filesystem;

// The whole of stderr must match this text when the mouse refused, timed out or dropped the link.
constexpr const char* kNotTaken =
    "pellora-cli: the mouse did not take the change (it is stored and goes to the mouse when it "
    "next connects)\n";

// One value of the database, read as another program would (which also rolls back what a killed
// program left unfinished).
std::string Query(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // "(none)" comes back when the file cannot be opened, the statement fails, or there is no row.
    // A NULL column gives an empty string instead.
    std::string value = "(none)";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // A running pellora-cli may hold the lock, so the read waits up to five seconds for it.
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            value = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        // Finalize and close run on every path. sqlite3_open_v2 usually hands back a handle even
        // when it fails, and both calls accept null.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

std::string ActiveValue(const fs::path& file, const std::string& key) {
    // The value comes from the profile whose status is 1, the active one. The key is pasted into
    // the SQL text, so it must hold no quote.
    return Query(file, "SELECT value FROM t_configdata WHERE key = '" + key +
                           "' AND profile = (SELECT profile FROM t_profile_data WHERE status = 1)");
}

int Lines(const std::string& text) {
    // Counts newline characters, so a one-line message ending in a newline counts as 1.
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

using CliFaultTest = CliTest;

TEST_F(CliFaultTest, AWriteTheLockedDatabaseRefusedExitsWithTheReasonAndThePath) {
    // This first run creates the database and its profiles, so the runs below only have writes to
    // make.
    ASSERT_EQ(Run("profile list").exit_code, 0);
    const std::string path = DbFile().string();
    const std::string count_before = ActiveValue(DbFile(), "dpi_count");
    const std::vector<std::string> commands = {
        "dpi levels 400,800", "dpi count 3",
        "dpi index 2",        "dpi color 1 FF0000",
        "rate 500",           "lod 2",
        "sensor 49",          "sensor ripple=off",
        "power sleep=10",     "light 2",
        "key 4 2 0x04",       "key reset 4",
        "profile switch 2",   "profile rename 2 Work",
        "macro new m2",
    };
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock and holds it until the rollback below, so every run's
    // write is refused while reads still work.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Side by side, each with its own memory file; a short busy timeout keeps the runs quick.
    std::vector<std::future<RunResult>> runs;
    for (std::size_t n = 0; n < commands.size(); ++n) {
        RunOptions options;
        // With a 100 ms busy timeout each run gives up quickly instead of waiting out the default.
        options.env = "PELLORA_BUSY_TIMEOUT_MS=100";
        options.tag = "locked" + std::to_string(n);
        // Each run gets its own memory file, so the parallel runs share only the locked database.
        options.state = options.tag + ".state";
        runs.push_back(std::async(std::launch::async,
                                  [this, options, c = commands[n]] { return Run(c, options); }));
    }
    for (std::size_t n = 0; n < commands.size(); ++n) {
        const RunResult r = runs[n].get();
        SCOPED_TRACE(commands[n]);
        EXPECT_EQ(r.exit_code, 1) << r.err;
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("could not store"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(path + ": the database is locked by another program"),
                  std::string::npos)
            << r.err;
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // After the rollback nothing any run tried is in the database: the active profile's dpi_count,
    // profile 2's default name, no macros, and profile 1 still active.
    EXPECT_EQ(ActiveValue(DbFile(), "dpi_count"), count_before);
    EXPECT_EQ(Query(DbFile(), "SELECT name FROM t_profile_data WHERE profile = 2"), "Profile 2");
    EXPECT_EQ(Query(DbFile(), "SELECT count(*) FROM t_macro_data"), "0");
    EXPECT_EQ(Query(DbFile(), "SELECT profile FROM t_profile_data WHERE status = 1"), "1");
}

// Every command that sends a change, with the mouse not answering, answering too late, with an
// error, or dropping the link: the change is stored, and the run says the mouse did not take it.
TEST_F(CliFaultTest, AChangeTheMouseDidNotTakeIsReportedAndStaysStored) {
    struct Case {
        std::string fault;
        std::string command;
        std::string key;  // a stored value the command changes, and what it becomes
        std::string value;
    };
    std::vector<Case> cases;
    for (const char* fault : {"never", "late", "status", "disconnect"}) {
        cases.push_back({fault, "dpi levels 500,900", "dpi_group1_value", "900"});
        // The rate is stored as a code, not in hertz: 250 becomes 4.
        cases.push_back({fault, "rate 250", "report_rate", "4"});
    }
    for (const char* fault : {"status", "never"}) {
        cases.push_back({fault, "dpi count 3", "dpi_count", "3"});
        // The command counts from 1 and the store from 0, so index 2 is stored as 1.
        cases.push_back({fault, "dpi index 2", "dpi_index", "1"});
        // 16711680 is 0xFF0000, the bytes of 0000FF in reverse order.
        cases.push_back({fault, "dpi color 2 0000FF", "dpi_group1_rgb", "16711680"});
        cases.push_back({fault, "lod 2", "liftoff_height", "2"});
        cases.push_back({fault, "power sleep=10", "sleep_light", "10"});
        cases.push_back({fault, "sensor 49", "sensor_flag", "49"});
    }
    // These commands change no single stored value worth checking, so only the exit code and the
    // message are compared.
    cases.push_back({"status", "dpi defaults", "", ""});
    cases.push_back({"status", "key 4 2 0x04", "", ""});
    cases.push_back({"status", "light 3 color=00FF00", "", ""});
    cases.push_back({"status", "download", "", ""});

    std::vector<std::future<RunResult>> runs;
    for (std::size_t n = 0; n < cases.size(); ++n) {
        RunOptions options;
        options.tag = "fault" + std::to_string(n);
        // Each case has its own data folder and memory file, so the parallel runs never share a
        // database or a mouse.
        options.data = options.tag;
        options.state = options.tag + ".state";
        runs.push_back(std::async(std::launch::async, [this, options, c = cases[n]] {
            return Run("--sim-fault " + c.fault + " " + c.command, options);
        }));
    }
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        const RunResult r = runs[n].get();
        SCOPED_TRACE(c.fault + ": " + c.command);
        EXPECT_EQ(r.exit_code, 1) << r.err;
        EXPECT_EQ(r.err, kNotTaken);
        if (!c.key.empty()) {
            // The change is in the store even though the mouse refused it.
            EXPECT_EQ(ActiveValue(DbFile("fault" + std::to_string(n)), c.key), c.value);
        }
    }
}

// The next connection sends the stored change instead of reading the mouse's older state over it.
TEST_F(CliFaultTest, AChangeTheMouseDidNotTakeGoesToItWhenItNextConnects) {
    RunOptions first;
    first.state = "first.state";
    // The status fault makes the mouse refuse the change, which stays stored with a mark to send
    // it later.
    RunResult r = Run("--sim-fault status rate 250", first);
    ASSERT_EQ(r.exit_code, 1) << r.err;
    // Another mouse of the model, which never saw the change, is the next to connect.
    RunOptions next;
    // A different memory file is a mouse that never received 250.
    next.state = "next.state";
    r = Run("--json show", next);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The show reports 250, so the connection sent the stored value instead of reading the mouse's
    // own older rate.
    EXPECT_NE(r.out.find("\"report_rate_hz\":250"), std::string::npos) << r.out;
    r = Run("sim dump", next);
    EXPECT_NE(r.out.find("\"hz\": 250"), std::string::npos) << r.out;
    // Sent once: the mark is gone, and the mouse is read again from now on.
    EXPECT_EQ(ReadFile(dir / "config" / "settings.ini").find("pending_download"),
              std::string::npos);
}

TEST_F(CliFaultTest, JunkBeforeTheAnswersDoesNotStopAChange) {
    for (const char* command : {"dpi levels 700,1400", "rate 500", "power sleep=5"}) {
        // Junk reports before each answer are passed over, and the change still succeeds.
        const RunResult r = Run(std::string("--sim-fault garbage ") + command);
        EXPECT_EQ(r.exit_code, 0) << command << ": " << r.err;
    }
    const RunResult dump = Run("sim dump");
    EXPECT_NE(dump.out.find("\"dpi\": 1400"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("\"hz\": 500"), std::string::npos) << dump.out;
}

TEST_F(CliFaultTest, FoldersAndOptionsThatWouldLoseChangesAreRefused) {
    fs::create_directories(dir / "a-folder");
    std::filesystem::create_directories(dir / "data");
    WriteFile(dir / "not-a-folder", "x");
    struct Case {
        std::string args;
        int exit_code;
        std::string says;
    };
    // Bad simulation arguments are usage errors (2), while unusable folders fail the run (1). Each
    // refusal names the path at fault.
    const Case cases[] = {
        {"--sim-fault sometimes show", 2, "unknown fault 'sometimes'"},
        {"--sim-state '" + (dir / "a-folder").string() + "' show", 2, "is a folder"},
        {"--sim-state '" + (dir / "missing" / "m.state").string() + "' show", 2,
         "the folder " + (dir / "missing").string() + " does not exist"},
        {"--config-dir '" + (dir / "not-a-folder").string() + "' rate 500", 1,
         "the settings folder " + (dir / "not-a-folder").string() + " is a file"},
        {"--app-dir '" + (dir / "a-folder").string() + "' rate 500", 1,
         "the app folder " + (dir / "a-folder").string() + " has no config.xml"},
    };
    for (const Case& c : cases) {
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.args << ": " << r.err;
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    }
    RunOptions plain;
    // Without the simulated mouse, a --sim-fault is itself a usage error.
    plain.simulate = false;
    const RunResult r = Run("--sim-fault never show", plain);
    EXPECT_EQ(r.exit_code, 2) << r.err;
}

// Twenty runs at once on one new database: they create one set of four profiles between them,
// and every change that exited 0 is there afterwards.
TEST_F(CliFaultTest, TwentyRunsAtOnceLoseNothingTheyReportedDone) {
    constexpr int kRuns = 20;
    std::vector<std::string> commands;
    for (int n = 0; n < kRuns; ++n) {
        // The first four runs rename profiles 1 to 4, and the other sixteen each create a macro,
        // all in the one shared default data folder.
        commands.push_back(n < 4 ? "profile rename " + std::to_string(n + 1) + " name" +
                                       std::to_string(n)
                                 : "macro new macro" + std::to_string(n));
    }
    std::vector<std::future<RunResult>> runs;
    for (int n = 0; n < kRuns; ++n) {
        RunOptions options;
        options.tag = "many" + std::to_string(n);
        runs.push_back(std::async(std::launch::async,
                                  [this, options, c = commands[n]] { return Run(c, options); }));
    }
    std::vector<RunResult> results;
    for (auto& run : runs) {
        results.push_back(run.get());
    }
    int done = 0;
    for (int n = 0; n < kRuns; ++n) {
        const RunResult& r = results[n];
        SCOPED_TRACE(commands[n]);
        if (r.exit_code != 0) {
            // A refusal must say why; none is expected with the default busy timeout.
            ADD_FAILURE() << r.err;
            continue;
        }
        ++done;
        if (n < 4) {
            EXPECT_EQ(Query(DbFile(), "SELECT name FROM t_profile_data WHERE profile = " +
                                          std::to_string(n + 1)),
                      "name" + std::to_string(n));
        } else {
            // The macro id is the first line "macro new" printed.
            const std::string id = r.out.substr(0, r.out.find('\n'));
            EXPECT_EQ(Query(DbFile(), "SELECT name FROM t_macro_data WHERE macro_id = " + id),
                      "macro" + std::to_string(n));
        }
    }
    EXPECT_EQ(done, kRuns);
    // Between them the runs made exactly one set of profiles numbered 1 to 4, with one active. The
    // 160 config rows are 40 for each of the four profiles.
    EXPECT_EQ(Query(DbFile(), "SELECT count(*) FROM t_profile_data"), "4");
    EXPECT_EQ(Query(DbFile(), "SELECT group_concat(profile) FROM t_profile_data"), "1,2,3,4");
    EXPECT_EQ(Query(DbFile(), "SELECT count(*) FROM t_profile_data WHERE status = 1"), "1");
    EXPECT_EQ(Query(DbFile(), "SELECT count(*) FROM t_configdata"), "160");
    EXPECT_EQ(Query(DbFile(), "SELECT count(*) FROM t_macro_data"), std::to_string(kRuns - 4));
}

// A run killed while it creates the first profiles leaves none; the next run creates all four.
TEST_F(CliFaultTest, AKillDuringTheFirstRunLeavesNothingHalfMade) {
    for (const char* point :
         {"schema", "first-run-profile-1", "first-run-profile-3", "first-run-commit"}) {
        SCOPED_TRACE(point);
        RunOptions options;
        options.data = std::string("killed-") + point;
        options.env = std::string("PELLORA_CRASH_AT=") + point;
        const RunResult killed = Run("profile list", options);
        EXPECT_EQ(killed.exit_code, -1) << killed.err;
        const fs::path file = DbFile(options.data);
        ASSERT_TRUE(fs::exists(file));
        EXPECT_EQ(Query(file, "SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite%'"),
                  std::string(point) == "schema" ? "0" : "15");
        if (std::string(point) != "schema") {
            EXPECT_EQ(Query(file, "SELECT count(*) FROM t_profile_data"), "0");
            EXPECT_EQ(Query(file, "SELECT count(*) FROM t_configdata"), "0");
        }

        // Clearing the variable lets the next run finish. It prints the four profiles it creates,
        // with 160 config rows and one profile active.
        options.env.clear();
        const RunResult next = Run("profile list", options);
        EXPECT_EQ(next.exit_code, 0) << next.err;
        EXPECT_EQ(Lines(next.out), 4) << next.out;
        EXPECT_EQ(Query(file, "SELECT count(*) FROM t_configdata"), "160");
        EXPECT_EQ(Query(file, "SELECT count(*) FROM t_profile_data WHERE status = 1"), "1");
    }
}

TEST_F(CliFaultTest, ImportsSayWhatIsWrongWithTheFileAndChangeNothing) {
    ASSERT_EQ(Run("profile list").exit_code, 0);
    const std::string before = ActiveValue(DbFile(), "dpi_index");
    WriteFile(dir / "bad.xml",
              "<profile><profileinfo><Mouse_DPI dpi_index=\"-5\"/></profileinfo></profile>");
    WriteFile(dir / "bad-macro.xml",
              "<macro><macroinfo macro_name=\"m\"/><macroitems><item type=\"-1\"/>"
              "</macroitems></macro>");
    const struct {
        std::string args;
        std::string says;
    } cases[] = {
        {"profile import '" + (dir / "missing.xml").string() + "'",
         "cannot import " + (dir / "missing.xml").string() + ": not found (nothing was changed)"},
        {"profile import '" + (dir / "bad.xml").string() + "'",
         "cannot import " + (dir / "bad.xml").string() +
             ": holds Mouse_DPI dpi_index=\"-5\" is out of range (0 to 5)"},
        {"macro import '" + (dir / "bad-macro.xml").string() + "'",
         "holds macroitems item type=\"-1\" is out of range (1 to 5)"},
        {"macro import '" + dir.path().string() + "'", "is a folder, not a file"},
    };
    for (const auto& c : cases) {
        const RunResult r = Run(c.args);
        // A bad file gives exit 1 with a one-line reason, and the checks after the loop find the
        // store unchanged.
        EXPECT_EQ(r.exit_code, 1) << c.args;
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_EQ(ActiveValue(DbFile(), "dpi_index"), before);
    EXPECT_EQ(Query(DbFile(), "SELECT name FROM t_profile_data WHERE profile = 1"), "Profile 1");
    EXPECT_EQ(Query(DbFile(), "SELECT count(*) FROM t_macro_data"), "0");
}

TEST_F(CliFaultTest, StoredNamesCannotDriveTheTerminal) {
    ASSERT_EQ(Run("macro new plain").exit_code, 0);
    // Written by another program: an escape sequence that would clear the screen, and a C1 CSI.
    EXPECT_EQ(Query(DbFile(),
                    "UPDATE t_profile_data SET name = 'a' || char(27) || '[2Jb' "
                    "WHERE profile = 1 RETURNING 1"),
              "1");
    EXPECT_EQ(Query(DbFile(),
                    "UPDATE t_macro_data SET name = 'm' || char(155) || '31m' "
                    "RETURNING 1"),
              "1");
    RunResult r = Run("profile list");
    // Plain output shows the escape as the text \x1B instead of sending it to the terminal.
    EXPECT_NE(r.out.find("* 1 a\\x1B[2Jb\n"), std::string::npos) << r.out;
    r = Run("macro list");
    EXPECT_NE(r.out.find("m\\u009B31m"), std::string::npos) << r.out;
    r = Run("show");
    // show writes no raw ESC anywhere.
    EXPECT_EQ(r.out.find('\x1B'), std::string::npos) << r.out;
    // JSON carries the name exactly, escaped the JSON way.
    r = Run("--json profile list");
    EXPECT_NE(r.out.find("a\\u001B[2Jb"), std::string::npos) << r.out;
}

TEST_F(CliFaultTest, SensorTakesEveryValueTheMouseCanHoldAndPathsSpeakJson) {
    RunResult r = Run("sensor 49");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(ActiveValue(DbFile(), "sensor_flag"), "49");
    r = Run("sensor ripple=on angle-snap=on");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // In binary 49 is 110001, 61 is 111101 and 37 is 100101, so each named switch sets or clears a
    // single bit. Ripple and angle-snap add 4 and 8, and motion-sync and angle-snap off remove 16
    // and 8.
    EXPECT_EQ(ActiveValue(DbFile(), "sensor_flag"), "61");
    r = Run("sensor motion-sync=off angle-snap=off");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(ActiveValue(DbFile(), "sensor_flag"), "37");
    // Numbers outside 0 to 255, an unknown switch and an unknown value are all usage errors, and
    // the value stays 37.
    for (const char* bad : {"sensor 256", "sensor -1", "sensor ripple=maybe", "sensor tilt=on"}) {
        EXPECT_EQ(Run(bad).exit_code, 2) << bad;
    }
    EXPECT_EQ(ActiveValue(DbFile(), "sensor_flag"), "37");

    // paths needs no mouse. It prints the app folder, the data folder and the settings file as one
    // compact JSON object.
    r = Run("--json paths", "data", false);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "{\"app_folder\":\"" + app_dir().string() + "\",\"data_folder\":\"" +
                         (dir / "data").string() + "\",\"settings_file\":\"" +
                         (dir / "config" / "settings.ini").string() + "\"}\n");
}

}  // namespace
}  // namespace pellora::testing

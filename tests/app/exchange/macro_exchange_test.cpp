/*
 * Tests saving a macro to an XML file and loading one back into a per-device store kept in a
 * temporary folder. Each test builds a macro or writes a file by hand, runs ExportMacro or
 * ImportMacro, and checks the bytes written, the rows added and the error text. SetUp opens the
 * store before any test body runs, and each test gets a fresh fixture with its own folder. Import
 * is held to all-or-nothing: a refused or failed file must leave both t_macro_data and
 * t_macrorecord without its rows.
 */
#include "files/exchange/macro_exchange.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace pellora {
namespace {

class MacroExchangeTest : public ::testing::Test {
  protected:
    // The store file lives under "db" (the profile tests open it as db/M1_data.db), so that folder
    // is made before OpenForDevice. The ASSERT stops the test before its body if the store cannot
    // be opened.
    void SetUp() override {
        fs::create_directories(dir_.path() / "db");
        ASSERT_TRUE(db_.OpenForDevice(dir_.path(), L"M1"));
    }

    // Every setting and every step field differs from the others, so a field written under the
    // wrong attribute would show in the layout test. The descriptions carry a non-ASCII arrow and
    // angle brackets to exercise UTF-8 output and escaping.
    int MacroWithThreeSteps() {
        const int id = db_.AddMacroRecord(MacroRecord{.name = L"stored name",
                                                      .play_type = 1,
                                                      .play_times = 3,
                                                      .delay_type = 2,
                                                      .delay_time = 25});
        db_.AddMacroSteps({
            MacroStep{
                .macro = id, .kind = 2, .position = 0, .value = 4, .timestamp = 11, .desc = L"A ↓"},
            MacroStep{.macro = id,
                      .kind = 1,
                      .position = 1,
                      .value = 50,
                      .timestamp = 12,
                      .desc = L"50 ms"},
            MacroStep{.macro = id,
                      .kind = 3,
                      .position = 2,
                      .value = 4,
                      .timestamp = 11,
                      .desc = L"A <up>"},
        });
        return id;
    }

    // Returns -1 when no row comes back, so a failed query cannot pass for a count of 0.
    int Count(const char* sql) {
        SQLiteStatement st;
        db_.Prepare(st, sql);
        return st.Step() == SQLITE_ROW ? st.ColumnInt(0) : -1;
    }

    // db_ is declared after dir_, so it is destroyed first and the store is closed while its
    // folder object still exists.
    testing::TempDir dir_{"pellora-exchange"};
    DeviceDatabase db_;
};

// Pins the exact bytes. The file uses CRLF line ends and takes the name passed to ExportMacro, not
// "stored name". The apostrophes become &apos;, the arrow is raw UTF-8, and < > become &lt; &gt;.
// play_type is written as macro_type and position as index.
TEST_F(MacroExchangeTest, ExportWritesTheExactLayout) {
    const int id = MacroWithThreeSteps();
    const fs::path file = dir_ / "m.xml";
    ASSERT_TRUE(ExportMacro(db_, file, id, L"Shown 'name'"));
    EXPECT_EQ(testing::ReadFile(file),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<macro>\r\n"
              "<macroinfo macro_name=\"Shown &apos;name&apos;\" macro_type=\"1\" "
              "play_times=\"3\" delay_type=\"2\" delay_time=\"25\"/>\r\n"
              "<macroitems>\r\n"
              "<item desc=\"A \xE2\x86\x93\" index=\"0\" type=\"2\" value=\"4\" "
              "timestamp=\"11\"/>\r\n"
              "<item desc=\"50 ms\" index=\"1\" type=\"1\" value=\"50\" timestamp=\"12\"/>\r\n"
              "<item desc=\"A &lt;up&gt;\" index=\"2\" type=\"3\" value=\"4\" "
              "timestamp=\"11\"/>\r\n"
              "</macroitems>\r\n"
              "</macro>\r\n");
}

TEST_F(MacroExchangeTest, ImportCreatesANewMacroWithTheSameSteps) {
    const int id = MacroWithThreeSteps();
    const fs::path file = dir_ / "m.xml";
    // The emoji lies outside the Basic Multilingual Plane, so the name must survive wide-to-UTF-8
    // conversion and back.
    ASSERT_TRUE(ExportMacro(db_, file, id, L"Combo 🎮"));

    const MacroImportResult result = ImportMacro(db_, file);
    // Import adds a new macro rather than overwriting: its id is above the source's, and the name
    // comes from the file.
    ASSERT_GT(result.macro_id, id);
    EXPECT_EQ(result.name, L"Combo 🎮");
    MacroRecord macro;
    ASSERT_TRUE(db_.GetMacro(result.macro_id, macro));
    EXPECT_EQ(macro.name, L"Combo 🎮");
    EXPECT_EQ(macro.play_type, 1);
    EXPECT_EQ(macro.play_times, 3);
    EXPECT_EQ(macro.delay_type, 2);
    EXPECT_EQ(macro.delay_time, 25);

    MacroStepList original;
    MacroStepList imported;
    db_.ListMacroSteps(id, original);
    ASSERT_EQ(db_.ListMacroSteps(result.macro_id, imported), 3);
    // Each step must point at the new macro, keep position i and copy the other fields of the
    // matching original step.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(imported[i]->macro, result.macro_id);
        EXPECT_EQ(imported[i]->position, i);
        EXPECT_EQ(imported[i]->kind, original[i]->kind);
        EXPECT_EQ(imported[i]->value, original[i]->value);
        EXPECT_EQ(imported[i]->timestamp, original[i]->timestamp);
        EXPECT_EQ(imported[i]->desc, original[i]->desc);
    }
}

// Names written before control characters were refused at rename still export as well-formed
// XML: tab, line feed and carriage return as references, the rest left out.
TEST_F(MacroExchangeTest, ControlCharactersInNamesStillGiveAWellFormedFile) {
    const int id = MacroWithThreeSteps();
    const fs::path file = dir_ / "control.xml";
    // The literal is split so that a hex escape cannot swallow the letter after it: "\x01e" would
    // be read as the single escape \x01e.
    ASSERT_TRUE(ExportMacro(db_, file, id,
                            L"a\tb\nc\rd\x01"
                            L"e\x1F"
                            L"f\x7F"
                            L"g"));
    // The single quotes keep the path as one shell word. xmllint --noout only parses, and
    // std::system returns 0 when it finds the file well-formed.
    const std::string lint = "xmllint --noout '" + file.string() + "' 2>&1";
    EXPECT_EQ(std::system(lint.c_str()), 0);

    const MacroImportResult result = ImportMacro(db_, file);
    ASSERT_GT(result.macro_id, 0);
    // \x01 and \x1F are dropped, so d, e and f run together. Tab, line feed and carriage return
    // come back as themselves, and \x7F is kept.
    EXPECT_EQ(result.name,
              L"a\tb\nc\rdef\x7F"
              L"g");
}

// Covers two empty forms: export writes a self-closed <macroitems/>, and the hand-written file has
// no macroitems element at all. Both must import as a macro with zero steps.
TEST_F(MacroExchangeTest, MacroWithoutStepsRoundTripsAsAnEmptyMacro) {
    const int id = db_.AddMacro(L"empty");
    ASSERT_TRUE(ExportMacro(db_, dir_ / "e.xml", id, L"empty"));
    EXPECT_NE(testing::ReadFile(dir_ / "e.xml").find("<macroitems/>\r\n</macro>"),
              std::string::npos);
    ASSERT_TRUE(
        testing::WriteFile(dir_ / "bare.xml", "<macro><macroinfo macro_name=\"bare\"/></macro>"));
    for (const char* name : {"e.xml", "bare.xml"}) {
        const MacroImportResult result = ImportMacro(db_, dir_ / name);
        ASSERT_GT(result.macro_id, 0) << name;
        MacroStepList steps;
        EXPECT_EQ(db_.ListMacroSteps(result.macro_id, steps), 0);
    }
}

// Covers an empty file, the wrong root, steps without macroinfo and an unclosed document, each
// giving id 0. The final count shows that none of them, nor the missing file, left a macro row
// behind.
TEST_F(MacroExchangeTest, FilesThatAreNotMacrosAddNothing) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.xml", ""},
        {"profile.xml", "<profile><profileinfo/></profile>"},
        {"no_info.xml", "<macro><macroitems><item type=\"2\"/></macroitems></macro>"},
        {"truncated.xml", "<macro><macroinfo macro_name=\"m\"/><macroitems><item type=\"2\"/>"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(testing::WriteFile(dir_ / c.name, c.bytes));
        EXPECT_EQ(ImportMacro(db_, dir_ / c.name).macro_id, 0) << c.name;
    }
    EXPECT_EQ(ImportMacro(db_, dir_ / "missing.xml").macro_id, 0);
    EXPECT_EQ(Count("SELECT count(*) FROM t_macro_data"), 0);
}

// The temporary trigger lives only on this connection and aborts the insert of the second step,
// after the first has gone in. Both counts must be 0, so the macro row and the first step have to
// be undone together.
TEST_F(MacroExchangeTest, AStepThatCannotBeStoredLeavesNoHalfMacro) {
    ASSERT_TRUE(testing::WriteFile(
        dir_ / "m.xml",
        "<macro><macroinfo macro_name=\"m\"/><macroitems><item index=\"0\" type=\"1\" "
        "value=\"1\"/><item index=\"1\" type=\"1\" value=\"666\"/></macroitems></macro>"));
    ASSERT_EQ(db_.Execute("CREATE TEMP TRIGGER refuse BEFORE INSERT ON t_macrorecord "
                          "WHEN NEW.value = 666 BEGIN SELECT RAISE(ABORT, 'no'); END"),
              SQLITE_OK);
    EXPECT_EQ(ImportMacro(db_, dir_ / "m.xml").macro_id, 0);
    EXPECT_EQ(Count("SELECT count(*) FROM t_macro_data"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM t_macrorecord"), 0);
}

// Values no mouse can play refuse the whole file, naming the first of them; nothing is stored.
TEST_F(MacroExchangeTest, StepsAndSettingsOutOfTheirLimitsRefuseTheFile) {
    // Every file has a valid first step before the bad one, so a refusal must come before anything
    // is stored. The messages show value ranges that depend on type: type 2 allows 1 to 767, type
    // 1 allows 0 to 65535, and type 4 allows 1 to 255. A missing type reads as an empty text, and
    // 9e99 is not converted. store_failed stays false, which separates these refusals from
    // database failures.
    const std::string good_step = "<item index=\"0\" type=\"2\" value=\"65\"/>";
    const struct {
        std::string info;
        std::string step;
        const char* says;
    } cases[] = {
        {"", "<item index=\"1\" type=\"-1\" value=\"4\"/>",
         "macroitems item type=\"-1\" is out of range (1 to 5)"},
        {"", "<item index=\"1\" value=\"4\"/>", "macroitems item type=\"\" is not a whole number"},
        {"", "<item index=\"1\" type=\"2\" value=\"-2147483648\"/>",
         "macroitems item value=\"-2147483648\" is out of range (1 to 767)"},
        {"", "<item index=\"1\" type=\"1\" value=\"70000\"/>",
         "macroitems item value=\"70000\" is out of range (0 to 65535)"},
        {"", "<item index=\"1\" type=\"4\" value=\"256\"/>", "(1 to 255)"},
        {"", "<item index=\"1\" type=\"2\" value=\"9e99\"/>",
         "macroitems item value=\"9e99\" is not a whole number"},
        {"", "<item index=\"-3\" type=\"2\" value=\"4\"/>", "macroitems item index=\"-3\""},
        {" macro_type=\"9\"", "", "macroinfo macro_type=\"9\" is out of range (0 to 3)"},
        {" play_times=\"1000\"", "", "macroinfo play_times=\"1000\""},
        {" delay_time=\"-1\"", "", "macroinfo delay_time=\"-1\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        ASSERT_TRUE(testing::WriteFile(dir_ / "bad.xml", "<macro><macroinfo macro_name=\"m\"" +
                                                             c.info + "/><macroitems>" + good_step +
                                                             c.step + "</macroitems></macro>"));
        const MacroImportResult result = ImportMacro(db_, dir_ / "bad.xml");
        EXPECT_EQ(result.macro_id, 0);
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
        EXPECT_FALSE(result.store_failed);
    }
    EXPECT_EQ(Count("SELECT count(*) FROM t_macro_data"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM t_macrorecord"), 0);
}

TEST_F(MacroExchangeTest, FilesThatCannotBeReadSayWhy) {
    ASSERT_TRUE(testing::WriteFile(dir_ / "big.xml", "<macro/>"));
    // resize_file pads the file with zero bytes to one byte over 16 MiB, so the size check has to
    // happen before the content is parsed.
    fs::resize_file(dir_ / "big.xml", 16u * 1024u * 1024u + 1u);
    EXPECT_EQ(ImportMacro(db_, dir_ / "big.xml").error, "is larger than 16 MiB");
    EXPECT_EQ(ImportMacro(db_, dir_ / "missing.xml").error, "not found");
    EXPECT_EQ(ImportMacro(db_, dir_.path()).error, "is a folder, not a file");
    ASSERT_TRUE(testing::WriteFile(dir_ / "p.xml", "<profile><profileinfo/></profile>"));
    EXPECT_EQ(ImportMacro(db_, dir_ / "p.xml").error, "is not a macro file");
}

// This DeviceDatabase is never opened. Import adds nothing, yet export still returns true and
// writes a file.
TEST_F(MacroExchangeTest, ClosedStoreImportsNothingAndExportStillWritesAFile) {
    DeviceDatabase closed;
    ASSERT_TRUE(testing::WriteFile(dir_ / "m.xml", "<macro><macroinfo macro_name=\"m\"/></macro>"));
    EXPECT_EQ(ImportMacro(closed, dir_ / "m.xml").macro_id, 0);
    EXPECT_TRUE(ExportMacro(closed, dir_ / "out.xml", 1, L"m"));
}

}  // namespace
}  // namespace pellora

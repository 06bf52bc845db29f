/*
 * Tests saving a profile's buttons, lighting, DPI levels and mouse options to XML and loading a
 * file into a profile of a per-device store. The fixture opens the store with two profiles. Its
 * helpers add two lighting effects, read config values, and flatten a profile into one string so
 * that whole profiles can be compared. The tests check the exact export bytes, round trips into
 * another profile, partial files, refusals with their messages, store failures and locks that must
 * leave a profile as it was, UTF-16 input, clamping to a model's limits, and how a file name
 * becomes the profile name.
 */
#include "files/exchange/profile_exchange.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "base/text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace pellora {
namespace {

class ProfileExchangeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir_.path() / "db");
        ASSERT_TRUE(db_.OpenForDevice(dir_.path(), L"M1"));
        // The tests address profiles by the numbers 1 and 2, so the ids the store hands out are
        // asserted.
        ASSERT_EQ(db_.AddProfile(ProfileInfo{.name = L"Profile 1"}), 1);
        ASSERT_EQ(db_.AddProfile(ProfileInfo{.name = L"Profile 2"}), 2);
    }

    // config_func 40 and reserved 41 are values the export never writes (see the expected layout),
    // so the round trip can show that import keeps them.
    void AddLights(int profile) {
        for (int mode = 1; mode <= 2; ++mode) {
            LightRecord light{.profile = profile,
                              .name = L"fx",
                              .mode = mode,
                              .brightness = 3,
                              .speed = 2,
                              .config_func = 40,
                              .reserved = 41};
            db_.AddLight(light);
        }
    }

    // GetConfigValue's result is ignored; a key it does not find leaves an empty text.
    std::wstring Config(int profile, const wchar_t* key) {
        std::wstring value;
        db_.GetConfigValue(profile, key, value);
        return value;
    }

    // Gives name|key_code:macro_value,...|active light
    // mode|dpi_index,dpi_group0_value,report_rate, for example "Profile 1|3:7,|1|" followed by the
    // three values. Only these fields are compared, so a test that checks Dump sees nothing
    // outside them.
    std::string Dump(int profile) {
        std::string out;
        std::wstring name;
        db_.GetProfileName(profile, name);
        out += DUI::WideToUtf8(name) + "|";
        KeyList keys;
        db_.ListKeys(profile, keys);
        for (const auto& k : keys) {
            out += std::to_string(k->key_code) + ":" + std::to_string(k->macro_value) + ",";
        }
        out += "|" + std::to_string(db_.GetActiveLightMode(profile)) + "|";
        for (const wchar_t* key : {L"dpi_index", L"dpi_group0_value", L"report_rate"}) {
            out += DUI::WideToUtf8(Config(profile, key)) + ",";
        }
        return out;
    }

    testing::TempDir dir_{"pellora-exchange"};
    DeviceDatabase db_;
};

// Only DPI1 (stored as dpi_group0_value) and the key and lights are set. The other five DPI
// levels, dpi_flag, dpi_count and all the Mouse options come out at values this test never stored.
// The true flag writes Lightitems with the active mode as lightmode. & and " in macro_desc become
// &amp; and &quot;.
TEST_F(ProfileExchangeTest, ExportWritesTheExactLayout) {
    db_.SaveKey(KeyRecord{.profile = 1,
                          .key_code = 3,
                          .macro_type = 2,
                          .macro_value = 7,
                          .macro_value2 = 8,
                          .macro_value3 = 9,
                          .macro_desc = L"A & \"B\""});
    AddLights(1);
    db_.SetActiveLightMode(1, 2);
    db_.SetConfigValue(1, L"dpi_group0_value", L"400");

    const fs::path file = dir_ / "out.xml";
    ASSERT_TRUE(ExportProfile(db_, file, 1, L"Mein Profil", true));
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<profile>\r\n"
        "<profileinfo name=\"Mein Profil\">\r\n"
        "<keyitems>\r\n"
        "<item key_code=\"3\" macro_type=\"2\" macro_value=\"7\" macro_value2=\"8\" "
        "macro_value3=\"9\" macro_desc=\"A &amp; &quot;B&quot;\"/>\r\n"
        "</keyitems>\r\n"
        "<Lightitems lightmode=\"2\">\r\n"
        "<item light_mode=\"1\" brightness=\"3\" speed=\"2\" direction=\"0\" colorful=\"0\" "
        "colorindex=\"0\" color_value1=\"0\" color_value2=\"0\" color_value3=\"0\" "
        "color_value4=\"0\" color_value5=\"0\" color_value6=\"0\" color_value7=\"0\"/>\r\n"
        "<item light_mode=\"2\" brightness=\"3\" speed=\"2\" direction=\"0\" colorful=\"0\" "
        "colorindex=\"0\" color_value1=\"0\" color_value2=\"0\" color_value3=\"0\" "
        "color_value4=\"0\" color_value5=\"0\" color_value6=\"0\" color_value7=\"0\"/>\r\n"
        "</Lightitems>\r\n"
        "<Mouse_DPI dpi_flag=\"6\" dpi_index=\"1\" dpi_count=\"6\">\r\n"
        "<DPI1 value=\"400\" color=\"255\"/>\r\n"
        "<DPI2 value=\"1600\" color=\"65280\"/>\r\n"
        "<DPI3 value=\"2400\" color=\"16711680\"/>\r\n"
        "<DPI4 value=\"3200\" color=\"16711935\"/>\r\n"
        "<DPI5 value=\"6400\" color=\"65535\"/>\r\n"
        "<DPI6 value=\"10000\" color=\"16776960\"/>\r\n"
        "</Mouse_DPI>\r\n"
        "<Mouse>\r\n"
        "<button_respondtime value=\"8\"/>\r\n"
        "<report_rate value=\"2\"/>\r\n"
        "<sensor_flag value=\"53\"/>\r\n"
        "<liftoff_height value=\"1\"/>\r\n"
        "<scroll_flag value=\"1\"/>\r\n"
        "<e-sports_flag value=\"0\"/>\r\n"
        "<sleep_light value=\"6\"/>\r\n"
        "<move_wakeup value=\"1\"/>\r\n"
        "<move_closelight value=\"1\"/>\r\n"
        "</Mouse>\r\n"
        "</profileinfo>\r\n"
        "</profile>\r\n";
    EXPECT_EQ(testing::ReadFile(file), expected);
}

// With the lighting flag false, no Lightitems element appears even though the profile has effects.
// The empty key list is self-closed and Mouse_DPI follows it directly.
TEST_F(ProfileExchangeTest, ModelWithoutLightingPageWritesNoLightItems) {
    AddLights(1);
    const fs::path file = dir_ / "out.xml";
    ASSERT_TRUE(ExportProfile(db_, file, 1, L"P", false));
    const std::string text = testing::ReadFile(file);
    EXPECT_EQ(text.find("Lightitems"), std::string::npos);
    EXPECT_NE(text.find("<keyitems/>\r\n<Mouse_DPI"), std::string::npos);
}

// Profile 2's own key 9 is not in the file and is gone afterwards, so imported keys replace the
// list instead of merging into it. The name comes from "Work.xml", not from the name written
// inside. task_to_queue tells the caller which write task to queue. The last check compares
// everything after the first '|', which is everything but the name.
TEST_F(ProfileExchangeTest, RoundTripCarriesKeysLightsDpiAndOptionsIntoAnotherProfile) {
    db_.SaveKey(KeyRecord{.profile = 1,
                          .key_code = 3,
                          .macro_type = 2,
                          .macro_value = 7,
                          .macro_desc = L"🎮 <macro>"});
    db_.SaveKey(KeyRecord{.profile = 1, .key_code = 5, .macro_value2 = 4});
    db_.SaveKey(KeyRecord{.profile = 2, .key_code = 9, .macro_value = 1});  // replaced
    AddLights(1);
    AddLights(2);
    db_.UpdateLight(2, LightRecord{.profile = 1, .brightness = 9, .color_values = {1, 2, 3}});
    db_.SetActiveLightMode(1, 2);
    db_.SetConfigValue(1, L"dpi_index", L"4");
    db_.SetConfigValue(1, L"dpi_group5_rgb", L"123");
    db_.SetConfigValue(1, L"e-sports_flag", L"1");

    const fs::path file = dir_ / "Work.xml";
    ASSERT_TRUE(ExportProfile(db_, file, 1, L"ignored on import", true));
    const ProfileImportResult result = ImportProfile(db_, file, 2, true);
    EXPECT_TRUE(result.imported);
    EXPECT_EQ(result.profile_name, L"Work");
    EXPECT_EQ(result.task_to_queue, kWriteProfileTask);

    std::wstring name;
    db_.GetProfileName(2, name);
    EXPECT_EQ(name, L"Work");
    KeyList keys;
    ASSERT_EQ(db_.ListKeys(2, keys), 2);
    EXPECT_EQ(keys[0]->key_code, 3);
    EXPECT_EQ(keys[0]->macro_desc, L"🎮 <macro>");
    EXPECT_EQ(keys[0]->macro_type, 2);
    EXPECT_EQ(keys[1]->macro_value2, 4);
    EXPECT_EQ(db_.GetActiveLightMode(2), 2);
    LightRecord light;
    ASSERT_TRUE(db_.GetLight(2, 2, light));
    EXPECT_EQ(light.brightness, 9);
    EXPECT_EQ(light.color_values[2], 3);
    EXPECT_EQ(light.config_func, 40);  // not carried by the file: kept
    EXPECT_EQ(Config(2, L"dpi_index"), L"4");
    EXPECT_EQ(Config(2, L"dpi_group5_rgb"), L"123");
    EXPECT_EQ(Config(2, L"e-sports_flag"), L"1");
    EXPECT_EQ(Dump(1).substr(Dump(1).find('|')), Dump(2).substr(Dump(2).find('|')));
}

// Wraps a body in the XML declaration and the profile root with CRLF line ends, as the exporter
// writes them.
void WriteProfileFile(const fs::path& file, const std::string& body) {
    ASSERT_TRUE(testing::WriteFile(
        file,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n" + body + "</profile>\r\n"));
}

// Key 4, absent from the file, is also gone, so only key 6 remains. The upper-case ".XML" ending
// is still dropped from the name. report_rate keeps its stored value 2, DPI2 lands in
// dpi_group1_value, and dpi_count and dpi_group1_rgb keep what the store held.
TEST_F(ProfileExchangeTest, ImportFollowsTheFileWhereItIsPartial) {
    db_.SaveKey(KeyRecord{.profile = 1, .key_code = 3, .macro_value = 7});
    db_.SaveKey(KeyRecord{.profile = 1, .key_code = 4, .macro_value = 8});
    AddLights(1);
    db_.SetActiveLightMode(1, 1);
    const fs::path file = dir_ / "partial.XML";
    // An item back to the factory function drops that button; Mouse before Mouse_DPI is
    // not found because the search continues after Mouse_DPI; the lights are not in the file.
    WriteProfileFile(file,
                     "<profileinfo name=\"x\">\r\n"
                     "<keyitems>\r\n<item key_code=\"3\" macro_value=\"0\" macro_value2=\"0\"/>\r\n"
                     "<item key_code=\"6\" macro_value=\"2\"/>\r\n</keyitems>\r\n"
                     "<Mouse>\r\n<report_rate value=\"4\"/>\r\n</Mouse>\r\n"
                     "<Mouse_DPI dpi_index=\"3\">\r\n<DPI2 value=\"1200\"/>\r\n</Mouse_DPI>\r\n"
                     "</profileinfo>\r\n");
    const ProfileImportResult result = ImportProfile(db_, file, 1, true);
    ASSERT_TRUE(result.imported);
    EXPECT_EQ(result.profile_name, L"partial");
    KeyList keys;
    ASSERT_EQ(db_.ListKeys(1, keys), 1);
    EXPECT_EQ(keys[0]->key_code, 6);
    EXPECT_EQ(db_.GetActiveLightMode(1), 1);  // no Lightitems: lighting unchanged
    EXPECT_EQ(Config(1, L"report_rate"), L"2");
    EXPECT_EQ(Config(1, L"dpi_index"), L"3");
    EXPECT_EQ(Config(1, L"dpi_group1_value"), L"1200");
    // Missing attributes keep the stored numbers instead of becoming 0.
    EXPECT_EQ(Config(1, L"dpi_count"), L"6");
    EXPECT_EQ(Config(1, L"dpi_group1_rgb"), L"65280");
}

// The profile has no name attribute and its effects exist only for modes 1 and 2. With the
// lighting flag false the file's lightmode is ignored and the active mode stays 0. With true it
// becomes 2, and color_value7 fills color_values[6].
TEST_F(ProfileExchangeTest, LightItemsOnlyUpdateEffectsTheProfileHasAndOnlyWithALightingPage) {
    AddLights(1);
    const std::string body =
        "<profileinfo>\r\n<Lightitems lightmode=\"2\">\r\n"
        "<item light_mode=\"2\" brightness=\"5\" color_value7=\"99\"/>\r\n"
        "<item light_mode=\"6\" brightness=\"5\"/>\r\n</Lightitems>\r\n</profileinfo>\r\n";
    WriteProfileFile(dir_ / "l.xml", body);

    ASSERT_TRUE(ImportProfile(db_, dir_ / "l.xml", 1, false).imported);
    EXPECT_EQ(db_.GetActiveLightMode(1), 0);
    ASSERT_TRUE(ImportProfile(db_, dir_ / "l.xml", 1, true).imported);
    EXPECT_EQ(db_.GetActiveLightMode(1), 2);
    LightRecord light;
    ASSERT_TRUE(db_.GetLight(1, 2, light));
    EXPECT_EQ(light.brightness, 5);
    EXPECT_EQ(light.speed, 0);  // missing attribute: 0, as the file says nothing else
    EXPECT_EQ(light.color_values[6], 99);
    EXPECT_EQ(db_.CountLights(1), 2);  // no row made for mode 6
}

TEST_F(ProfileExchangeTest, FilesThatAreNotProfilesChangeNothing) {
    db_.SaveKey(KeyRecord{.profile = 1, .key_code = 3, .macro_value = 7});
    AddLights(1);
    db_.SetActiveLightMode(1, 1);
    const std::string before = Dump(1);

    // A valid file, cut short below to make the truncated case.
    const std::string valid =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n<profileinfo name=\"x\">\r\n"
        "<keyitems>\r\n<item key_code=\"1\" macro_value=\"1\"/>\r\n</keyitems>\r\n"
        "<Mouse_DPI dpi_index=\"5\"/>\r\n</profileinfo>\r\n</profile>\r\n";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated.xml", valid.substr(0, valid.find("</keyitems>"))},
        {"garbage.xml", std::string("\x00\xff\x13garbage", 10)},
        {"empty.xml", ""},
        {"macro.xml", "<macro><macroinfo macro_name=\"m\"/></macro>"},
        {"no_info.xml", "<profile><keyitems><item key_code=\"1\"/></keyitems></profile>"},
        {"two_roots.xml", "<profile><profileinfo/></profile><profile/>"},
    };
    // Each case must import nothing, queue no task and leave the flattened profile exactly as
    // before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testing::WriteFile(dir_ / c.name, c.bytes));
        const ProfileImportResult result = ImportProfile(db_, dir_ / c.name, 1, true);
        EXPECT_FALSE(result.imported);
        EXPECT_EQ(result.task_to_queue, 0);
        EXPECT_EQ(Dump(1), before);
    }
    EXPECT_FALSE(ImportProfile(db_, dir_ / "missing.xml", 1, true).imported);
    EXPECT_FALSE(ImportProfile(db_, dir_.path(), 1, true).imported);  // a folder
    EXPECT_EQ(Dump(1), before);
}

// The first button stores before the trigger aborts the second. The unchanged Dump shows that the
// first button is undone, key 3 is back and the DPI index is untouched.
TEST_F(ProfileExchangeTest, AStoreFailureHalfwayLeavesTheProfileAsItWas) {
    db_.SaveKey(KeyRecord{.profile = 1, .key_code = 3, .macro_value = 7});
    const std::string before = Dump(1);
    WriteProfileFile(dir_ / "p.xml",
                     "<profileinfo>\r\n<keyitems>\r\n<item key_code=\"1\" macro_value=\"1\"/>\r\n"
                     "<item key_code=\"2\" macro_value=\"666\"/>\r\n</keyitems>\r\n"
                     "<Mouse_DPI dpi_index=\"5\"/>\r\n</profileinfo>\r\n");
    // The second button cannot be stored (as if the disk were full at that moment).
    ASSERT_EQ(db_.Execute("CREATE TEMP TRIGGER refuse BEFORE INSERT ON t_key_macro_data "
                          "WHEN NEW.macro_value = 666 BEGIN SELECT RAISE(ABORT, 'no'); END"),
              SQLITE_OK);
    EXPECT_FALSE(ImportProfile(db_, dir_ / "p.xml", 1, true).imported);
    EXPECT_EQ(Dump(1), before);
}

// The file starts with the FF FE byte order mark and holds UTF-16 little-endian text, where the
// emoji in macro_desc becomes a surrogate pair. There is no Mouse_DPI element here, so the Mouse
// element is found, unlike in the partial-file test. The profile name comes from the non-ASCII
// file name.
TEST_F(ProfileExchangeTest, HandWrittenUtf16FileWithMarkImports) {
    const std::wstring text =
        L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<profile>\r\n"
        L"<profileinfo name=\"Ü\">\r\n<keyitems>\r\n"
        L"<item key_code=\"2\" macro_value=\"5\" macro_desc=\"Änderung 🎮\"/>\r\n"
        L"</keyitems>\r\n<Mouse>\r\n<report_rate value=\"4\"/>\r\n</Mouse>\r\n"
        L"</profileinfo>\r\n</profile>\r\n";
    ASSERT_TRUE(testing::WriteFile(
        dir_ / "Händisch.xml", "\xff\xfe" + DUI::WideToUtf16Bytes(text, DUI::ByteOrder::Little)));
    const ProfileImportResult result = ImportProfile(db_, dir_ / "Händisch.xml", 1, true);
    ASSERT_TRUE(result.imported);
    EXPECT_EQ(result.profile_name, L"Händisch");
    KeyRecord key;
    ASSERT_TRUE(db_.GetKey(1, 2, key));
    EXPECT_EQ(key.macro_desc, L"Änderung 🎮");
    EXPECT_EQ(Config(1, L"report_rate"), L"4");
}

TEST_F(ProfileExchangeTest, ExportToAnUnwritablePlaceReportsFalse) {
    // Folders that do not exist and a path that is itself a folder both make the export report
    // false.
    EXPECT_FALSE(ExportProfile(db_, dir_ / "no" / "such" / "folder.xml", 1, L"P", true));
    EXPECT_FALSE(ExportProfile(db_, dir_.path(), 1, L"P", true));
}

TEST_F(ProfileExchangeTest, LockedDatabaseImportsNothingAndTheNextAttemptWorks) {
    db_.SaveKey(KeyRecord{.profile = 1, .key_code = 3, .macro_value = 7});
    const std::string before = Dump(1);
    WriteProfileFile(dir_ / "p.xml",
                     "<profileinfo>\r\n<Mouse_DPI dpi_index=\"5\"/>\r\n</profileinfo>\r\n");
    sqlite3* other = nullptr;
    // A second connection to the same store file takes an exclusive lock that blocks the import's
    // writes.
    ASSERT_EQ(sqlite3_open((dir_ / "db" / "M1_data.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The 50 ms busy timeout makes the locked import give up quickly instead of waiting.
    db_.SetBusyTimeout(50);
    const ProfileImportResult locked = ImportProfile(db_, dir_ / "p.xml", 1, true);
    EXPECT_FALSE(locked.imported);
    EXPECT_TRUE(locked.store_failed);
    EXPECT_EQ(locked.error, "could not be stored: the database is locked by another program");
    // END finishes the exclusive transaction and releases the lock, so the same file then imports.
    sqlite3_exec(other, "END", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(Dump(1), before);
    EXPECT_TRUE(ImportProfile(db_, dir_ / "p.xml", 1, true).imported);
    EXPECT_EQ(Config(1, L"dpi_index"), L"5");
}

// A value no model can hold refuses the whole file, naming the first bad value: nothing of it is
// stored, not even the name.
TEST_F(ProfileExchangeTest, ValuesNoModelCanHoldRefuseTheFile) {
    // The cases cover the limits of every section. dpi_index runs 0 to 5 and must be below
    // dpi_count, which runs 1 to 6. A colour of 16777216 is one above the largest 24-bit value.
    // report_rate and sleep_light must be one of a listed set, key_code runs 0 to 20 and
    // brightness 0 to 15. The file has no name attribute, and Dump must match after every case.
    db_.SaveKey(KeyRecord{.profile = 1, .key_code = 3, .macro_value = 7});
    AddLights(1);
    const std::string before = Dump(1);
    const struct {
        std::string body;
        const char* says;
    } cases[] = {
        {"<Mouse_DPI dpi_index=\"-5\"/>", "Mouse_DPI dpi_index=\"-5\" is out of range (0 to 5)"},
        {"<Mouse_DPI dpi_count=\"200\"/>", "Mouse_DPI dpi_count=\"200\" is out of range (1 to 6)"},
        {"<Mouse_DPI dpi_count=\"6\" dpi_index=\"11\"/>", "dpi_index=\"11\""},
        {"<Mouse_DPI dpi_count=\"2\" dpi_index=\"4\"/>",
         "dpi_index=\"4\" is not below dpi_count=\"2\""},
        {"<Mouse_DPI>\r\n<DPI1 value=\"800\" color=\"16777216\"/>\r\n</Mouse_DPI>",
         "DPI1 color=\"16777216\""},
        {"<Mouse_DPI>\r\n<DPI2 value=\"fast\"/>\r\n</Mouse_DPI>",
         "DPI2 value=\"fast\" is not a whole number"},
        {"<Mouse>\r\n<report_rate value=\"255\"/>\r\n</Mouse>",
         "Mouse report_rate value=\"255\" is not one of 8, 4, 2, 1, 16, 32, 64"},
        {"<Mouse>\r\n<sleep_light value=\"-1\"/>\r\n</Mouse>",
         "Mouse sleep_light value=\"-1\" is not one of 1, 2, 3, 5, 6, 10, 20, 30"},
        {"<Mouse>\r\n<liftoff_height value=\"9e99\"/>\r\n</Mouse>",
         "Mouse liftoff_height value=\"9e99\" is not a whole number"},
        {"<Mouse>\r\n<liftoff_height value=\"3\"/>\r\n</Mouse>", "(1 to 2)"},
        {"<Mouse>\r\n<sensor_flag value=\"256\"/>\r\n</Mouse>", "(0 to 255)"},
        {"<Mouse>\r\n<button_respondtime value=\"21\"/>\r\n</Mouse>", "(0 to 20)"},
        {"<Mouse>\r\n<move_wakeup value=\"2\"/>\r\n</Mouse>", "(0 to 1)"},
        {"<keyitems>\r\n<item key_code=\"99\" macro_value=\"1\"/>\r\n</keyitems>",
         "keyitems item key_code=\"99\" is out of range (0 to 20)"},
        {"<keyitems>\r\n<item key_code=\"1\" macro_type=\"-2147483648\"/>\r\n</keyitems>",
         "macro_type=\"-2147483648\""},
        {"<Lightitems lightmode=\"1\">\r\n<item light_mode=\"1\" brightness=\"16\"/>\r\n"
         "</Lightitems>",
         "Lightitems item brightness=\"16\" is out of range (0 to 15)"},
        {"<Lightitems lightmode=\"9\"/>", "Lightitems lightmode=\"9\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        WriteProfileFile(dir_ / "bad.xml", "<profileinfo>\r\n" + c.body + "\r\n</profileinfo>\r\n");
        const ProfileImportResult result = ImportProfile(db_, dir_ / "bad.xml", 1, true);
        EXPECT_FALSE(result.imported);
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
        EXPECT_EQ(Dump(1), before);
    }
}

// What depends on the model is brought within the model's limits, so that a profile from
// another model still imports.
TEST_F(ProfileExchangeTest, DpiAndRateFromAnotherModelAreClampedToThisOne) {
    // DPI3 is written as "007", so leading zeros parse, giving 7.
    WriteProfileFile(dir_ / "other.xml",
                     "<profileinfo>\r\n<Mouse_DPI>\r\n<DPI1 value=\"99999\"/>\r\n"
                     "<DPI2 value=\"10\"/>\r\n<DPI3 value=\"007\"/>\r\n</Mouse_DPI>\r\n"
                     "<Mouse>\r\n<report_rate value=\"64\"/>\r\n</Mouse>\r\n</profileinfo>\r\n");
    // 99999 is brought down to dpi_max 16000, while 10 and 7 are raised to dpi_min 100. With
    // fast_rates false, rate 64 becomes 1.
    const exchange::ImportLimits limits{.dpi_min = 100, .dpi_max = 16000, .fast_rates = false};
    ASSERT_TRUE(ImportProfile(db_, dir_ / "other.xml", 1, true, limits).imported);
    EXPECT_EQ(Config(1, L"dpi_group0_value"), L"16000");
    EXPECT_EQ(Config(1, L"dpi_group1_value"), L"100");
    EXPECT_EQ(Config(1, L"dpi_group2_value"), L"100");
    EXPECT_EQ(Config(1, L"report_rate"), L"1");  // 1000 Hz, the fastest it has
    // Without a limits argument, rate 64 is kept as written.
    ASSERT_TRUE(ImportProfile(db_, dir_ / "other.xml", 1, true).imported);
    EXPECT_EQ(Config(1, L"report_rate"), L"64");
}

TEST_F(ProfileExchangeTest, FilesThatCannotBeReadSayWhy) {
    ASSERT_TRUE(testing::WriteFile(dir_ / "big.xml", "<profile/>"));
    // One byte over 16 MiB is refused by size, whatever the zero-padded content holds.
    fs::resize_file(dir_ / "big.xml", 16u * 1024u * 1024u + 1u);
    EXPECT_EQ(ImportProfile(db_, dir_ / "big.xml", 1, true).error, "is larger than 16 MiB");
    EXPECT_EQ(ImportProfile(db_, dir_ / "missing.xml", 1, true).error, "not found");
    EXPECT_EQ(ImportProfile(db_, dir_.path(), 1, true).error, "is a folder, not a file");
    ASSERT_TRUE(testing::WriteFile(dir_ / "m.xml", "<macro><macroinfo/></macro>"));
    EXPECT_EQ(ImportProfile(db_, dir_ / "m.xml", 1, true).error, "is not a profile file");
}

// Each text is both the export name and button 1's description. Import takes the name from the
// file "t.xml", so only the description is compared. The texts cover all five XML special
// characters, characters outside the Basic Multilingual Plane, a 20000-character text and an empty
// one. Every pass overwrites profile 2's button 1.
TEST_F(ProfileExchangeTest, AwkwardTextsSurviveExportAndImport) {
    const std::wstring texts[] = {
        L"quotes \" ' & < > ;",
        L"emoji 🎮🖱️ and 配置",
        std::wstring(20000, L'w'),
        L"",
    };
    for (const std::wstring& text : texts) {
        db_.SaveKey(KeyRecord{.profile = 1, .key_code = 1, .macro_value = 1, .macro_desc = text});
        ASSERT_TRUE(ExportProfile(db_, dir_ / "t.xml", 1, text, true));
        ASSERT_TRUE(ImportProfile(db_, dir_ / "t.xml", 2, true).imported);
        KeyRecord key;
        ASSERT_TRUE(db_.GetKey(2, 1, key));
        EXPECT_EQ(key.macro_desc, text);
    }
}

// Only a final ".xml", in any letter case, is removed. An inner dot stays, ".xml" alone gives an
// empty name, and names shorter than the ending or with another ending are kept whole. Non-ASCII
// file names come back as wide text.
TEST(ProfileNameFromFile, DropsOnlyAnXmlEnding) {
    const struct {
        const char* file;
        const wchar_t* name;
    } cases[] = {
        {"/x/Work.xml", L"Work"},
        {"/x/Work.XML", L"Work"},
        {"/x/a.b.xml", L"a.b"},
        {"/x/.xml", L""},
        {"/x/Work", L"Work"},
        {"/x/Wo", L"Wo"},
        {"/x/Work.profile", L"Work.profile"},
        {"/x/配置 🎮.xml", L"配置 🎮"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProfileNameFromFile(c.file), c.name) << c.file;
    }
}

}  // namespace
}  // namespace pellora

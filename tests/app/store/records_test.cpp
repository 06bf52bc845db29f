// Button assignments, lighting effects and macros.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "store/default_lights.h"
#include "store_fixture.h"

namespace pellora {
namespace {

using RecordsTest = testing::StoreTest;

// First column of the first result row, or -1 when the query yields no row.
int CountRows(DeviceDatabase& db, const char* sql) {
    SQLiteStatement st;
    db.Prepare(st, sql);
    return st.Step() == SQLITE_ROW ? st.ColumnInt(0) : -1;
}

// The layout value mirrors the key code, and value3 and the description are fixed, so a read-back
// can check every column. The value and value2 arguments decide whether the record counts as an
// assignment.
KeyRecord Key(int profile, int code, int value, int value2 = 0) {
    return KeyRecord{.profile = profile,
                     .key_code = code,
                     .layout_value = code,
                     .layout_desc = L"Button " + std::to_wstring(code),
                     .macro_type = 3,
                     .macro_value = value,
                     .macro_value2 = value2,
                     .macro_value3 = 77,
                     .macro_desc = L"Fire ✓"};
}

// SaveKey returns a new row identifier on every save, even when it replaces an existing row. It
// returns 0 when both values are zero, because the row is removed instead.
TEST_F(RecordsTest, SaveKeyKeepsOneRowPerButtonAndNoneForTheFactoryFunction) {
    EXPECT_EQ(db_.SaveKey(Key(1, 4, 10)), 1);
    EXPECT_EQ(db_.SaveKey(Key(1, 4, 11)), 2);    // replaces the row of the same button
    EXPECT_EQ(db_.SaveKey(Key(1, 5, 0, 8)), 3);  // value 2 alone is an assignment too
    EXPECT_EQ(db_.SaveKey(Key(2, 4, 10)), 4);
    // Four saves leave three rows: profile 1 buttons 4 and 5, and profile 2 button 4.
    EXPECT_EQ(CountRows(db_, "SELECT count(*) FROM t_key_macro_data"), 3);

    KeyRecord read;
    ASSERT_TRUE(db_.GetKey(1, 4, read));
    // The row now carries the replacing save's identifier, and the layer is 0 because Key leaves
    // it unset.
    EXPECT_EQ(read.id, 2);
    EXPECT_EQ(read.profile, 1);
    EXPECT_EQ(read.layer, 0);
    EXPECT_EQ(read.key_code, 4);
    EXPECT_EQ(read.layout_value, 4);
    EXPECT_EQ(read.layout_desc, L"Button 4");
    EXPECT_EQ(read.macro_type, 3);
    EXPECT_EQ(read.macro_value, 11);
    EXPECT_EQ(read.macro_value2, 0);
    EXPECT_EQ(read.macro_value3, 77);
    EXPECT_EQ(read.macro_desc, L"Fire ✓");

    EXPECT_EQ(db_.SaveKey(Key(1, 4, 0, 0)), 0);  // back to factory: the row goes
    EXPECT_FALSE(db_.GetKey(1, 4, read));

    // ListKeys returns the count and fills the list; button 5 is all that remains for profile 1.
    KeyList list;
    EXPECT_EQ(db_.ListKeys(1, list), 1);
    EXPECT_EQ(list[0]->key_code, 5);
    EXPECT_TRUE(db_.SetKeyDescription(1, 5, L"renamed"));
    ASSERT_TRUE(db_.GetKey(1, 5, read));
    EXPECT_EQ(read.macro_desc, L"renamed");

    // Only profile 1 is cleared: its list comes back empty, and profile 2 keeps its row.
    EXPECT_TRUE(db_.DeleteKeys(1));
    EXPECT_EQ(db_.ListKeys(1, list), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(db_.ListKeys(2, list), 1);
}

// The positive identifier shows that the layer 1 row is stored. ListKeys and GetKey still miss it,
// because they only see layer 0.
TEST_F(RecordsTest, KeysOfOtherLayersAreNotListed) {
    KeyRecord other = Key(1, 4, 10);
    other.layer = 1;
    ASSERT_GT(db_.SaveKey(other), 0);
    KeyList list;
    EXPECT_EQ(db_.ListKeys(1, list), 0);
    KeyRecord read;
    EXPECT_FALSE(db_.GetKey(1, 4, read));
}

// Every effect field is an offset from base, and colour i is base * 100 + i, so effects with
// different bases differ in every field. For base 20, brightness is 21 and colour 3 is 2003.
LightRecord Light(int profile, int mode, int base) {
    LightRecord light{.profile = profile,
                      .name = L"effect " + std::to_wstring(mode),
                      .mode = mode,
                      .brightness = base + 1,
                      .speed = base + 2,
                      .direction = base + 3,
                      .colorful = base + 4,
                      .colorindex = base + 5,
                      .config_func = base + 6,
                      .reserved = base + 7,
                      .status = 0};
    for (int i = 0; i < kLightColourCount; ++i) {
        light.color_values[i] = base * 100 + i;
    }
    return light;
}

// Compares only the effect values. The caller checks identifier, profile, name, mode and status.
void ExpectSameEffect(const LightRecord& a, const LightRecord& b) {
    EXPECT_EQ(a.brightness, b.brightness);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.direction, b.direction);
    EXPECT_EQ(a.colorful, b.colorful);
    EXPECT_EQ(a.colorindex, b.colorindex);
    for (int i = 0; i < kLightColourCount; ++i) {
        EXPECT_EQ(a.color_values[i], b.color_values[i]) << i;
    }
    EXPECT_EQ(a.config_func, b.config_func);
    EXPECT_EQ(a.reserved, b.reserved);
}

// UpdateLight takes a row identifier and overwrites only the effect values of that row.
TEST_F(RecordsTest, LightsStoreEveryFieldAndUpdateOnlyTheEffectValues) {
    EXPECT_EQ(db_.AddLight(Light(1, 1, 10)), 1);
    EXPECT_EQ(db_.AddLight(Light(1, 2, 20)), 2);
    EXPECT_EQ(db_.AddLight(Light(2, 1, 30)), 3);
    EXPECT_EQ(db_.CountLights(1), 2);

    LightRecord read;
    ASSERT_TRUE(db_.GetLight(1, 2, read));
    EXPECT_EQ(read.id, 2);
    EXPECT_EQ(read.name, L"effect 2");
    EXPECT_EQ(read.mode, 2);
    ExpectSameEffect(read, Light(1, 2, 20));

    // Mode 99, base 50, a changed name and a changed status make every column differ from row 2,
    // so the reads below show which columns UpdateLight writes.
    LightRecord update = Light(1, 99, 50);
    update.name = L"ignored";
    update.status = 1;
    EXPECT_TRUE(db_.UpdateLight(2, update));
    ASSERT_TRUE(db_.GetLight(1, 2, read));
    ExpectSameEffect(read, update);
    EXPECT_EQ(read.name, L"effect 2");  // name, mode and status stay
    EXPECT_EQ(read.mode, 2);
    EXPECT_EQ(read.status, 0);
    ASSERT_TRUE(db_.GetLight(2, 1, read));
    ExpectSameEffect(read, Light(2, 1, 30));  // another profile's row is untouched

    LightList list;
    EXPECT_EQ(db_.ListLights(1, list), 2);
    EXPECT_TRUE(db_.DeleteLights(1));
    EXPECT_EQ(db_.CountLights(1), 0);
    EXPECT_EQ(db_.CountLights(2), 1);
    EXPECT_FALSE(db_.GetLight(1, 2, read));
}

// Marking a mode clears the marks on that profile's rows only. GetActiveLightMode returns 0 when
// no row is marked.
TEST_F(RecordsTest, ActiveLightModeIsOnePerProfile) {
    for (int mode = 1; mode <= 3; ++mode) {
        db_.AddLight(Light(1, mode, mode));
    }
    db_.AddLight(Light(2, 1, 9));
    EXPECT_TRUE(db_.SetActiveLightMode(2, 1));
    EXPECT_TRUE(db_.SetActiveLightMode(1, 2));
    EXPECT_TRUE(db_.SetActiveLightMode(1, 3));
    EXPECT_EQ(db_.GetActiveLightMode(1), 3);
    EXPECT_EQ(db_.GetActiveLightMode(2), 1);
    EXPECT_EQ(CountRows(db_, "SELECT count(*) FROM t_light_data WHERE profile = 1 AND status = 1"),
              1);
    // A mode the profile has no row for clears every status and sets none.
    EXPECT_TRUE(db_.SetActiveLightMode(1, 6));
    EXPECT_EQ(db_.GetActiveLightMode(1), 0);
    EXPECT_EQ(db_.GetActiveLightMode(2), 1);
}

// A macro added by name alone gets play type 0, play times 1, delay type 1 and delay time 0.
// AddMacroRecord stores the settings it is given, and identifiers count up from 1.
TEST_F(RecordsTest, MacrosKeepTheirSettingsAndNames) {
    const int plain = db_.AddMacro(L"Combo \"A\"");
    ASSERT_EQ(plain, 1);
    MacroRecord read;
    ASSERT_TRUE(db_.GetMacro(plain, read));
    EXPECT_EQ(read.name, L"Combo \"A\"");
    EXPECT_EQ(read.play_type, 0);
    EXPECT_EQ(read.play_times, 1);
    EXPECT_EQ(read.delay_type, 1);
    EXPECT_EQ(read.delay_time, 0);

    const int full = db_.AddMacroRecord(MacroRecord{
        .name = L"🎮", .play_type = 2, .play_times = 5, .delay_type = 2, .delay_time = 30});
    ASSERT_EQ(full, 2);
    ASSERT_TRUE(db_.GetMacro(full, read));
    EXPECT_EQ(read.id, 2);
    EXPECT_EQ(read.name, L"🎮");
    EXPECT_EQ(read.play_times, 5);
    EXPECT_EQ(read.delay_time, 30);

    // read still holds macro 2, so UpdateMacro rewrites that row from the record's id, while
    // RenameMacro changes only macro 1's name.
    EXPECT_TRUE(db_.RenameMacro(plain, L"renamed"));
    read.name = L"updated";
    read.play_type = 1;
    EXPECT_TRUE(db_.UpdateMacro(read));
    MacroList list;
    ASSERT_EQ(db_.ListMacros(list), 2);
    EXPECT_EQ(list[0]->name, L"renamed");
    EXPECT_EQ(list[1]->name, L"updated");
    EXPECT_EQ(list[1]->play_type, 1);
    EXPECT_FALSE(db_.GetMacro(99, read));
}

// The timestamp and description are derived from the position, so the order of the read-back can
// be checked: position 2 gets timestamp 1002 and the text step 2.
MacroStep Step(int macro, int position, int kind, int value) {
    return MacroStep{.macro = macro,
                     .kind = kind,
                     .position = position,
                     .value = value,
                     .timestamp = 1000 + position,
                     .desc = L"step " + std::to_wstring(position)};
}

// Positions go in as 2, 0, 1, together with one step for the next macro identifier. ListMacroSteps
// returns only this macro's three steps, sorted by position.
TEST_F(RecordsTest, StepsComeBackInPositionOrderWhateverTheInsertOrder) {
    const int macro = db_.AddMacro(L"m");
    db_.AddMacroSteps({Step(macro, 2, kMacroStepKeyUp, 30), Step(macro, 0, kMacroStepKeyDown, 30),
                       Step(macro, 1, kMacroStepDelay, 50)});
    EXPECT_GT(db_.AddMacroStep(Step(macro + 1, 0, kMacroStepKeyDown, 4)), 0);

    MacroStepList steps;
    ASSERT_EQ(db_.ListMacroSteps(macro, steps), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(steps[i]->position, i);
        EXPECT_EQ(steps[i]->macro, macro);
        EXPECT_EQ(steps[i]->timestamp, 1000 + i);
        EXPECT_EQ(steps[i]->desc, L"step " + std::to_wstring(i));
    }
    EXPECT_EQ(steps[1]->kind, kMacroStepDelay);
    EXPECT_EQ(steps[1]->value, 50);

    EXPECT_TRUE(db_.DeleteMacroSteps(macro));
    EXPECT_EQ(db_.ListMacroSteps(macro, steps), 0);
    // The other macro's step survives the delete.
    EXPECT_EQ(db_.ListMacroSteps(macro + 1, steps), 1);
}

// Steps live in t_macrorecord, so the single row left there is the kept macro's step; both of the
// deleted macro's steps went with it.
TEST_F(RecordsTest, DeleteMacroTakesItsStepsAlong) {
    const int keep = db_.AddMacro(L"keep");
    const int gone = db_.AddMacro(L"gone");
    db_.AddMacroSteps({Step(keep, 0, 2, 4), Step(gone, 0, 2, 4), Step(gone, 1, 3, 4)});
    EXPECT_TRUE(db_.DeleteMacro(gone));
    MacroRecord read;
    EXPECT_FALSE(db_.GetMacro(gone, read));
    EXPECT_EQ(CountRows(db_, "SELECT count(*) FROM t_macrorecord"), 1);
    EXPECT_TRUE(db_.GetMacro(keep, read));
}

// AddMacroSteps inserts each step on its own, so a refused insert is skipped and the later steps
// are still stored.
TEST_F(RecordsTest, AFailingStepDoesNotStopTheOthers) {
    const int macro = db_.AddMacro(L"m");
    // A trigger makes the middle row fail; the rows before and after must still be stored.
    ASSERT_EQ(db_.Execute("CREATE TEMP TRIGGER refuse BEFORE INSERT ON t_macrorecord "
                          "WHEN NEW.value = 666 BEGIN SELECT RAISE(ABORT, 'no'); END"),
              SQLITE_OK);
    // The step with value 666 is the one the temporary trigger refuses.
    db_.AddMacroSteps({Step(macro, 0, 2, 1), Step(macro, 1, 2, 666), Step(macro, 2, 2, 3)});
    MacroStepList steps;
    ASSERT_EQ(db_.ListMacroSteps(macro, steps), 2);
    EXPECT_EQ(steps[0]->value, 1);
    EXPECT_EQ(steps[1]->value, 3);
}

// ReplaceMacroSteps deletes the macro's steps and inserts the new ones as a single unit, and
// returns false if any insert is refused.
TEST_F(RecordsTest, ReplacingStepsIsAllOrNothing) {
    const int macro = db_.AddMacro(L"m");
    db_.AddMacroSteps({Step(macro, 0, 2, 1), Step(macro, 1, 2, 2)});
    // Steps handed in for another macro are stored for this one.
    ASSERT_TRUE(
        db_.ReplaceMacroSteps(macro, {Step(99, 0, 2, 7), Step(99, 1, 2, 8), Step(99, 2, 2, 9)}));
    MacroStepList steps;
    ASSERT_EQ(db_.ListMacroSteps(macro, steps), 3);
    EXPECT_EQ(steps[0]->value, 7);
    EXPECT_EQ(steps[2]->macro, macro);

    // One step that cannot be stored: the three before stay, none of the new ones arrives.
    ASSERT_EQ(db_.Execute("CREATE TEMP TRIGGER refuse BEFORE INSERT ON t_macrorecord "
                          "WHEN NEW.value = 666 BEGIN SELECT RAISE(ABORT, 'no'); END"),
              SQLITE_OK);
    // The first new step would be accepted, but the second is refused, so the delete and the first
    // insert are both undone.
    EXPECT_FALSE(db_.ReplaceMacroSteps(macro, {Step(macro, 0, 2, 5), Step(macro, 1, 2, 666)}));
    ASSERT_EQ(db_.ListMacroSteps(macro, steps), 3);
    EXPECT_EQ(steps[0]->value, 7);
    EXPECT_EQ(steps[1]->value, 8);
    EXPECT_EQ(steps[2]->value, 9);
}

// CreateDefaultLights writes one record per enabled switch inside a single transaction. With the
// first, third, fifth and sixth switches on, profile 1 gets modes 1, 3, 5 and 0, in that order.
TEST_F(RecordsTest, DefaultLightsFollowTheSwitchesInOneTransaction) {
    ASSERT_TRUE(CreateDefaultLights(db_, 1, {true, false, true, false, true, true}));
    LightList lights;
    ASSERT_EQ(db_.ListLights(1, lights), 4);
    EXPECT_EQ(lights[0]->mode, 1);
    EXPECT_EQ(lights[1]->mode, 3);
    EXPECT_EQ(lights[1]->config_func, 0x11);  // brightness and its one colour
    EXPECT_EQ(lights[1]->reserved, 282);
    EXPECT_EQ(lights[2]->mode, 5);
    EXPECT_EQ(lights[3]->mode, 0);
    EXPECT_EQ(lights[0]->brightness, 4);
    EXPECT_EQ(lights[0]->speed, 2);
    EXPECT_EQ(lights[0]->color_values[0], 0x0000FF);
    EXPECT_EQ(lights[0]->color_values[6], 0xFFFFFF);
    // Mode 4 is selected although its effect is switched off, so no record is active.
    EXPECT_EQ(db_.GetActiveLightMode(1), 0);
    // With every switch on, a mode 4 record exists and is the active one.
    ASSERT_TRUE(CreateDefaultLights(db_, 2, {true, true, true, true, true, true}));
    EXPECT_EQ(db_.GetActiveLightMode(2), 4);

    // A record that cannot be stored leaves the profile without any.
    ASSERT_EQ(db_.Execute("CREATE TEMP TRIGGER refuse BEFORE INSERT ON t_light_data "
                          "WHEN NEW.mode = 3 BEGIN SELECT RAISE(ABORT, 'no'); END"),
              SQLITE_OK);
    // The trigger refuses mode 3, so the whole set for profile 3 is rolled back and none of its
    // records remain.
    EXPECT_FALSE(CreateDefaultLights(db_, 3, {true, true, true, true, true, true}));
    EXPECT_EQ(db_.CountLights(3), 0);
}

}  // namespace
}  // namespace pellora

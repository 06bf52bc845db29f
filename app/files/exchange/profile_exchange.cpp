/*
 * Exports one profile of the database to an XML file and imports such a file into an existing
 * profile. Export builds a `profile` root with one `profileinfo` element holding keyitems,
 * Lightitems (only with a lighting page), Mouse_DPI and Mouse, all read under one database lock.
 * Import has two phases. ReadProfileFile walks the same elements in the same order into a
 * ProfileFile, checking every number with ImportCheck and the model's ImportLimits. Only if
 * nothing failed does StoreProfile write that plan inside one transaction, which is rolled back on
 * any failure.
 */
#include "files/exchange/profile_exchange.h"

#include <algorithm>
#include <cwctype>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "base/text.h"
#include "files/exchange/exchange_format.h"
#include "files/exchange/import_checks.h"
#include "files/xml_doc.h"
#include "platform/trace.h"

namespace pellora {

namespace {

using exchange::ColourAttribute;
using exchange::DpiColourKey;
using exchange::DpiElement;
using exchange::DpiValueKey;
using exchange::kDpiLevels;
using exchange::kMouseOptions;

// Returns whatever GetConfigValue writes into an initially empty string; its result flag is not
// checked.
std::wstring ConfigText(DeviceDatabase& db, int profile, const std::wstring& key) {
    std::wstring value;
    db.GetConfigValue(profile, key, value);
    return value;
}

// Writes one item per stored key with all five number fields and the description. ReadKeys reads
// them back under the same attribute names.
void WriteKeys(XmlDoc& xml, DeviceDatabase& db, int profile) {
    xml.AppendElement(L"keyitems");
    xml.EnterElement();
    KeyList keys;
    db.ListKeys(profile, keys);
    for (const auto& key : keys) {
        xml.AppendElement(L"item");
        xml.SetAttribute(L"key_code", key->key_code);
        xml.SetAttribute(L"macro_type", key->macro_type);
        xml.SetAttribute(L"macro_value", key->macro_value);
        xml.SetAttribute(L"macro_value2", key->macro_value2);
        xml.SetAttribute(L"macro_value3", key->macro_value3);
        xml.SetAttribute(L"macro_desc", key->macro_desc);
    }
    xml.LeaveElement();
}

void WriteLights(XmlDoc& xml, DeviceDatabase& db, int profile) {
    xml.AppendElement(L"Lightitems");
    // The active effect is written on Lightitems itself, ahead of the per-effect items.
    xml.SetAttribute(L"lightmode", db.GetActiveLightMode(profile));
    xml.EnterElement();
    LightList lights;
    db.ListLights(profile, lights);
    for (const auto& light : lights) {
        xml.AppendElement(L"item");
        xml.SetAttribute(L"light_mode", light->mode);
        xml.SetAttribute(L"brightness", light->brightness);
        xml.SetAttribute(L"speed", light->speed);
        xml.SetAttribute(L"direction", light->direction);
        xml.SetAttribute(L"colorful", light->colorful);
        xml.SetAttribute(L"colorindex", light->colorindex);
        // Colours are written as color_value1 upward, the same names ColourAttribute gives on
        // import.
        for (int i = 0; i < kLightColourCount; ++i) {
            xml.SetAttribute(ColourAttribute(i), light->color_values[i]);
        }
    }
    xml.LeaveElement();
}

void WriteDpi(XmlDoc& xml, DeviceDatabase& db, int profile) {
    xml.AppendElement(L"Mouse_DPI");
    // Values go out exactly as stored. An empty one becomes an empty attribute, which ReadDpi
    // skips rather than storing.
    for (const wchar_t* key : {L"dpi_flag", L"dpi_index", L"dpi_count"}) {
        xml.SetAttribute(key, ConfigText(db, profile, key));
    }
    xml.EnterElement();
    // All six levels, DPI1 to DPI6, are written whatever dpi_count says.
    for (int level = 0; level < kDpiLevels; ++level) {
        xml.AppendElement(DpiElement(level));
        xml.SetAttribute(L"value", ConfigText(db, profile, DpiValueKey(level)));
        xml.SetAttribute(L"color", ConfigText(db, profile, DpiColourKey(level)));
    }
    xml.LeaveElement();
}

void WriteMouseOptions(XmlDoc& xml, DeviceDatabase& db, int profile) {
    xml.AppendElement(L"Mouse");
    xml.EnterElement();
    // One child per option, in kMouseOptions order. The reader walks the same list with a forward
    // search, so this order is what lets it find each option.
    for (const wchar_t* option : kMouseOptions) {
        xml.AppendElement(option);
        xml.SetAttribute(L"value", ConfigText(db, profile, option));
    }
    xml.LeaveElement();
}

// Everything a profile file carries, read and checked completely before anything is stored so
// that a file which turns out unusable changes nothing.
struct ProfileFile {
    std::vector<KeyRecord> keys;
    // Tells a file without Lightitems, which leaves lighting untouched, apart from one whose
    // Lightitems has no items, which still sets the active mode.
    bool has_lights = false;
    int light_mode = 0;
    std::vector<LightRecord> lights;                            // mode and the twelve effect values
    std::vector<std::pair<std::wstring, std::wstring>> config;  // key, value as decimal text
};

using exchange::ImportCheck;
using exchange::ImportLimits;
using exchange::Range;

// Builds the location used in error messages, such as "Mouse_DPI dpi_count".
std::string Where(const std::wstring& element, const wchar_t* attribute) {
    return DUI::WideToUtf8(element) + " " + DUI::WideToUtf8(attribute);
}

// Configuration values are numbers; an empty or missing attribute keeps the stored value
// rather than turning a DPI level or a report rate into 0.
void TakeConfig(ProfileFile& plan, const std::wstring& key, int value) {
    plan.config.emplace_back(key, std::to_wstring(value));
}

int CheckedAttribute(const XmlDoc& xml, ImportCheck& check, const wchar_t* element,
                     const wchar_t* name, Range range) {
    const std::wstring text = xml.GetAttribute(name);
    // As in the macro reader, empty text returns 0 without a range check. For keys and lights that
    // 0 is then stored.
    if (text.empty()) {
        return 0;  // a missing attribute imports as 0
    }
    return check.Number(Where(element, name), text, range);
}

void ReadKeys(XmlDoc& xml, int profile, ProfileFile& plan, ImportCheck& check) {
    if (!xml.FindNext(L"keyitems")) {
        return;
    }
    xml.EnterElement();
    // All items are read even after a failure. Fail keeps only the first error, so later ones do
    // not replace it.
    while (xml.FindNext(L"item")) {
        const wchar_t* item = L"keyitems item";
        KeyRecord key;
        // Every key is attached to the profile being imported into and to layer 0, whatever
        // profile it was exported from.
        key.profile = profile;
        key.layer = 0;
        key.key_code = CheckedAttribute(xml, check, item, L"key_code", exchange::kKeyCodeRange);
        key.macro_type =
            CheckedAttribute(xml, check, item, L"macro_type", exchange::kKeyFunctionRange);
        key.macro_value =
            CheckedAttribute(xml, check, item, L"macro_value", exchange::kKeyValueRange);
        key.macro_value2 =
            CheckedAttribute(xml, check, item, L"macro_value2", exchange::kKeyValueRange);
        key.macro_value3 =
            CheckedAttribute(xml, check, item, L"macro_value3", exchange::kKeyValueRange);
        key.macro_desc = xml.GetAttribute(L"macro_desc");
        plan.keys.push_back(std::move(key));
    }
    xml.LeaveElement();
}

void ReadLights(XmlDoc& xml, ProfileFile& plan, ImportCheck& check) {
    if (!xml.FindNext(L"Lightitems")) {
        return;
    }
    plan.has_lights = true;
    // The active mode is read before entering Lightitems because it is an attribute of that
    // element.
    plan.light_mode =
        CheckedAttribute(xml, check, L"Lightitems", L"lightmode", exchange::kLightModeRange);
    xml.EnterElement();
    while (xml.FindNext(L"item")) {
        const wchar_t* item = L"Lightitems item";
        LightRecord light;
        // An effect this model does not have is skipped when stored, like one without a row.
        light.mode = CheckedAttribute(xml, check, item, L"light_mode", exchange::kLightByteRange);
        light.brightness =
            CheckedAttribute(xml, check, item, L"brightness", exchange::kLightLevelRange);
        light.speed = CheckedAttribute(xml, check, item, L"speed", exchange::kLightLevelRange);
        light.direction =
            CheckedAttribute(xml, check, item, L"direction", exchange::kLightByteRange);
        light.colorful = CheckedAttribute(xml, check, item, L"colorful", exchange::kLightByteRange);
        light.colorindex =
            CheckedAttribute(xml, check, item, L"colorindex", exchange::kLightByteRange);
        for (int i = 0; i < kLightColourCount; ++i) {
            const std::wstring name = ColourAttribute(i);
            light.color_values[i] =
                CheckedAttribute(xml, check, item, name.c_str(), exchange::kColourRange);
        }
        plan.lights.push_back(light);
    }
    xml.LeaveElement();
}

void ReadDpi(XmlDoc& xml, ProfileFile& plan, ImportCheck& check, const ImportLimits& limits) {
    if (!xml.FindNext(L"Mouse_DPI")) {
        return;
    }
    const wchar_t* element = L"Mouse_DPI";
    std::optional<int> count;
    std::optional<int> index;
    // Each of the three attributes is planned only when present, so a file without one leaves that
    // stored value alone.
    if (const std::wstring text = xml.GetAttribute(L"dpi_flag"); !text.empty()) {
        TakeConfig(plan, L"dpi_flag",
                   check.Number(Where(element, L"dpi_flag"), text, exchange::kDpiFlagRange));
    }
    if (const std::wstring text = xml.GetAttribute(L"dpi_count"); !text.empty()) {
        // A failed check returns the fallback 0, so dpi_count="9" puts 0 in the plan. The recorded
        // error still refuses the whole file before anything is stored.
        count = check.Number(Where(element, L"dpi_count"), text, exchange::kDpiCountRange);
        TakeConfig(plan, L"dpi_count", *count);
    }
    if (const std::wstring text = xml.GetAttribute(L"dpi_index"); !text.empty()) {
        index = check.Number(Where(element, L"dpi_index"), text, exchange::kDpiIndexRange);
        TakeConfig(plan, L"dpi_index", *index);
    }
    // Compared only when both are present. Example: dpi_count 3 with dpi_index 3 fails, because
    // levels run from 0 to 2. With only one of them in the file, it is not compared against the
    // stored value of the other.
    if (count && index && *index >= *count) {
        check.Fail("Mouse_DPI dpi_index=\"" + std::to_string(*index) +
                   "\" is not below dpi_count=\"" + std::to_string(*count) + "\"");
    }
    xml.EnterElement();
    for (int level = 0; level < kDpiLevels; ++level) {
        const std::wstring name = DpiElement(level);
        // A missing level element is skipped, which leaves that level as stored.
        if (!xml.FindNext(name)) {
            continue;
        }
        // DPI values from another model's file are brought into this model's range.
        if (const std::wstring text = xml.GetAttribute(L"value"); !text.empty()) {
            TakeConfig(
                plan, DpiValueKey(level),
                check.Clamped(Where(name, L"value"), text, Range{limits.dpi_min, limits.dpi_max}));
        }
        if (const std::wstring text = xml.GetAttribute(L"color"); !text.empty()) {
            // Colours are not clamped: a value outside 0 to 0xFFFFFF refuses the file.
            TakeConfig(plan, DpiColourKey(level),
                       check.Number(Where(name, L"color"), text, exchange::kColourRange));
        }
    }
    xml.LeaveElement();
}

// The report rate: a code of the known rates; a fast rate on a model without them becomes the
// fastest common one.
int ReportRateValue(const std::wstring& text, ImportCheck& check, const ImportLimits& limits) {
    // The accepted codes are the four common ones followed by the fast ones: 8, 4, 2, 1, 16, 32,
    // 64.
    std::vector<int> codes(std::begin(exchange::kRateCodes), std::end(exchange::kRateCodes));
    codes.insert(codes.end(), std::begin(exchange::kFastRateCodes),
                 std::end(exchange::kFastRateCodes));
    const int code = check.OneOf("Mouse report_rate value", text, codes.data(), codes.size(),
                                 exchange::kFastestCommonRateCode);
    const bool fast =
        std::find(std::begin(exchange::kFastRateCodes), std::end(exchange::kFastRateCodes), code) !=
        std::end(exchange::kFastRateCodes);
    // Example: "32" is a fast code, so on a model without fast rates it becomes 1 (1000 Hz). "3"
    // is refused: it returns 1 only as the fallback, and the error is kept.
    return fast && !limits.fast_rates ? exchange::kFastestCommonRateCode : code;
}

void ReadMouseOptions(XmlDoc& xml, ProfileFile& plan, ImportCheck& check,
                      const ImportLimits& limits) {
    if (!xml.FindNext(L"Mouse")) {
        return;
    }
    // The byte-sized options the window never edits (scroll, e-sports) are carried as bytes.
    const struct {
        const wchar_t* name;
        Range range;
    } kRanges[] = {
        {L"button_respondtime", exchange::kResponseTimeRange},
        {L"sensor_flag", exchange::kSensorFlagRange},
        {L"liftoff_height", exchange::kLiftoffRange},
        {L"scroll_flag", exchange::kLightByteRange},
        {L"e-sports_flag", exchange::kLightByteRange},
        {L"move_wakeup", exchange::kSwitchRange},
        {L"move_closelight", exchange::kSwitchRange},
    };
    xml.EnterElement();
    // Options are searched in kMouseOptions order with a forward search, which matches the order
    // WriteMouseOptions writes them in.
    for (const wchar_t* option : kMouseOptions) {
        if (!xml.FindNext(option)) {
            continue;
        }
        const std::wstring text = xml.GetAttribute(L"value");
        // No value is planned for an option whose value attribute is empty.
        if (text.empty()) {
            continue;
        }
        const std::string where = "Mouse " + DUI::WideToUtf8(option) + " value";
        const std::wstring key = option;
        int value = 0;
        // Each of the nine options falls into exactly one branch. report_rate and sleep_light have
        // their own rules, and the other seven are matched in kRanges.
        if (key == L"report_rate") {
            value = ReportRateValue(text, check, limits);
        } else if (key == L"sleep_light") {
            // Only the listed minute counts are accepted, so 4 is refused while 5 passes.
            value = check.OneOf(where, text, exchange::kSleepMinutes,
                                std::size(exchange::kSleepMinutes));
        } else {
            for (const auto& r : kRanges) {
                if (key == r.name) {
                    value = check.Number(where, text, r.range);
                }
            }
        }
        TakeConfig(plan, key, value);
    }
    xml.LeaveElement();
}

std::optional<ProfileFile> ReadProfileFile(const std::filesystem::path& file, int profile,
                                           bool has_lighting_page, const ImportLimits& limits,
                                           std::string& error) {
    // error carries the reason to the caller and is set on every path that returns nullopt.
    error = exchange::CheckImportFile(file);
    if (!error.empty()) {
        return std::nullopt;
    }
    XmlDoc xml;
    if (!xml.LoadFile(file) || !xml.FindNext(L"profile")) {
        error = "is not a profile file";
        return std::nullopt;
    }
    xml.EnterElement();
    // Without profileinfo the file is not a profile file; going on would rename the profile
    // and remove its button assignments for nothing.
    if (!xml.FindNext(L"profileinfo")) {
        error = "is not a profile file (no profileinfo)";
        return std::nullopt;
    }
    // The sections are children of profileinfo and are read in their written order. A section that
    // is absent is skipped without error.
    xml.EnterElement();
    ProfileFile plan;
    ImportCheck check;
    ReadKeys(xml, profile, plan, check);
    // Without a lighting page, Lightitems is not read at all, so its values are neither checked
    // nor stored.
    if (has_lighting_page) {
        ReadLights(xml, plan, check);
    }
    ReadDpi(xml, plan, check, limits);
    ReadMouseOptions(xml, plan, check, limits);
    // Checking is judged once, after all sections, so the message names the first bad value
    // anywhere in the file.
    if (!check.ok()) {
        error = "holds " + check.error();
        return std::nullopt;
    }
    return plan;
}

bool StoreProfile(DeviceDatabase& db, int profile, const std::wstring& name,
                  const ProfileFile& plan) {
    // Every step runs even after an earlier one failed, because each call is written before `&&
    // ok`. The combined result then tells the caller to roll back.
    bool ok = db.RenameProfile(profile, name);
    // The existing keys are deleted first, so the file's list replaces them rather than adding to
    // them.
    ok = db.DeleteKeys(profile) && ok;
    for (const KeyRecord& key : plan.keys) {
        // A zero result from SaveKey counts as failure only for a key whose macro_value or
        // macro_value2 is nonzero.
        const bool stores_a_row = key.macro_value != 0 || key.macro_value2 != 0;
        if (db.SaveKey(key) == 0 && stores_a_row) {
            ok = false;
        }
    }
    if (plan.has_lights) {
        ok = db.SetActiveLightMode(profile, plan.light_mode) && ok;
        for (const LightRecord& item : plan.lights) {
            // The stored row is read first and only the effect values are overwritten, so fields
            // the file does not carry keep their stored contents.
            LightRecord stored;
            if (!db.GetLight(profile, item.mode, stored)) {
                continue;  // the profile has no row for this effect
            }
            stored.brightness = item.brightness;
            stored.speed = item.speed;
            stored.direction = item.direction;
            stored.colorful = item.colorful;
            stored.colorindex = item.colorindex;
            std::copy(std::begin(item.color_values), std::end(item.color_values),
                      std::begin(stored.color_values));
            ok = db.UpdateLight(item.mode, stored) && ok;
        }
    }
    for (const auto& [key, value] : plan.config) {
        ok = db.SetConfigValue(profile, key, value) && ok;
    }
    return ok;
}

}  // namespace

std::wstring ProfileNameFromFile(const std::filesystem::path& file) {
    std::wstring title = DUI::Utf8ToWide(file.filename().string());
    // The file dialog offers *.xml files; a title without that ending is kept whole instead
    // of losing four characters of the name.
    if (title.size() >= 4) {
        // Example: "Office.XML" becomes "Office", while "notes" and "a.xm" keep their full text.
        std::wstring ending = title.substr(title.size() - 4);
        for (wchar_t& c : ending) {
            c = static_cast<wchar_t>(std::towlower(c));
        }
        if (ending == L".xml") {
            title.resize(title.size() - 4);
        }
    }
    return title;
}

bool ExportProfile(DeviceDatabase& db, const std::filesystem::path& file, int profile,
                   const std::wstring& caption, bool has_lighting_page) {
    XmlDoc xml;
    xml.SetText(exchange::kDeclaration);
    xml.AppendElement(L"profile");
    xml.EnterElement();
    xml.AppendElement(L"profileinfo");
    // The caption is written as the name, though ImportProfile names the profile after the file
    // instead.
    xml.SetAttribute(L"name", caption);
    xml.EnterElement();
    {
        // One consistent picture of the profile even while the device worker stores values.
        auto hold = db.Lock();
        WriteKeys(xml, db, profile);
        if (has_lighting_page) {
            WriteLights(xml, db, profile);
        }
        WriteDpi(xml, db, profile);
        WriteMouseOptions(xml, db, profile);
    }
    xml.LeaveElement();
    xml.LeaveElement();
    const bool saved = xml.SaveFile(file);
    if (!saved) {
        Trace(kTraceWarning, "exchange: cannot write profile file %s", file.c_str());
    }
    return saved;
}

ProfileImportResult ImportProfile(DeviceDatabase& db, const std::filesystem::path& file,
                                  int profile, bool has_lighting_page,
                                  const exchange::ImportLimits& limits) {
    ProfileImportResult result;
    // Reading and checking happen before the lock is taken, so a refused file never touches the
    // database.
    const std::optional<ProfileFile> plan =
        ReadProfileFile(file, profile, has_lighting_page, limits, result.error);
    if (!plan) {
        Trace(kTraceWarning, "exchange: %s %s", file.c_str(), result.error.c_str());
        return result;
    }
    const std::wstring name = ProfileNameFromFile(file);

    // Held from Begin through End or Rollback, so other holders of the lock cannot interleave
    // their writes with the import.
    auto hold = db.Lock();
    SQLiteAutoTransaction transaction(&db);
    const bool begun = transaction.Begin();
    // Any failure, including a failed End, rolls back everything StoreProfile wrote, and the
    // profile keeps its old name, keys, lights and settings.
    if (!begun || !StoreProfile(db, profile, name, *plan) || !transaction.End()) {
        result.error = "could not be stored: " + db.LastError().Describe();
        result.store_failed = true;
        if (begun) {
            transaction.Rollback();
        }
        Trace(kTraceError, "exchange: profile %d could not be stored; left unchanged", profile);
        return result;
    }
    result.imported = true;
    result.profile_name = name;
    // The task is handed to the caller to queue only when the profile was stored in full.
    result.task_to_queue = kWriteProfileTask;
    return result;
}

}  // namespace pellora

/*
 * Writes one macro of the library to XML and reads such a file back as a new macro. ExportMacro
 * reads the macro and its steps under the database lock and writes a `macro` root holding
 * `macroinfo` and `macroitems`. ImportMacro reads the same layout and checks every number through
 * ImportCheck against the import limits. Only when the whole file passes does it store the record
 * and its steps in one transaction.
 */
#include "files/exchange/macro_exchange.h"

#include <climits>
#include <system_error>
#include <vector>

#include "base/text.h"
#include "files/exchange/exchange_format.h"
#include "files/exchange/import_checks.h"
#include "files/xml_doc.h"
#include "platform/trace.h"

namespace pellora {

bool ExportMacro(DeviceDatabase& db, const std::filesystem::path& file, int macro,
                 const std::wstring& displayed_name) {
    MacroRecord record;
    MacroStepList steps;
    {
        // The record and its steps are read under one lock, so they describe the same state. The
        // lock is released before the XML is built and written.
        auto hold = db.Lock();
        db.GetMacro(macro, record);
        db.ListMacroSteps(macro, steps);
    }

    XmlDoc xml;
    xml.SetText(exchange::kDeclaration);
    // macroitems is appended after macroinfo, both inside `macro`. The import looks for them in
    // that order.
    xml.AppendElement(L"macro");
    xml.EnterElement();
    xml.AppendElement(L"macroinfo");
    xml.SetAttribute(L"macro_name", displayed_name);
    xml.SetAttribute(L"macro_type", record.play_type);
    xml.SetAttribute(L"play_times", record.play_times);
    xml.SetAttribute(L"delay_type", record.delay_type);
    xml.SetAttribute(L"delay_time", record.delay_time);
    xml.AppendElement(L"macroitems");
    xml.EnterElement();
    for (const auto& step : steps) {
        xml.AppendElement(L"item");
        // Each step keeps its own description, position and timestamp, so a re-import restores
        // them as stored.
        xml.SetAttribute(L"desc", step->desc);
        xml.SetAttribute(L"index", step->position);
        xml.SetAttribute(L"type", step->kind);
        xml.SetAttribute(L"value", step->value);
        xml.SetAttribute(L"timestamp", step->timestamp);
    }
    xml.LeaveElement();
    xml.LeaveElement();
    const bool saved = xml.SaveFile(file);
    if (!saved) {
        Trace(kTraceWarning, "exchange: cannot write macro file %s", file.c_str());
    }
    return saved;
}

namespace {

using exchange::ImportCheck;
using exchange::Range;

int Checked(const XmlDoc& xml, ImportCheck& check, const char* element, const wchar_t* name,
            Range range) {
    const std::wstring text = xml.GetAttribute(name);
    // Empty text skips the range check entirely, so a missing value imports as 0 even where 0 lies
    // outside the range.
    if (text.empty()) {
        return 0;  // a missing attribute imports as 0
    }
    return check.Number(std::string(element) + " " + DUI::WideToUtf8(name), text, range);
}

// A step's value by its kind: a delay in milliseconds, a key's virtual-key code or a mouse
// button number.
Range StepValueRange(int kind) {
    // Steps of kinds other than delay and key down/up are checked as mouse button numbers. An
    // unknown kind has already failed its own check before this range is used.
    switch (kind) {
        case kMacroStepDelay:
            return exchange::kMacroDelayRange;
        case kMacroStepKeyDown:
        case kMacroStepKeyUp:
            return exchange::kMacroKeyRange;
        default:
            return exchange::kMacroButtonRange;
    }
}

}  // namespace

MacroImportResult ImportMacro(DeviceDatabase& db, const std::filesystem::path& file) {
    MacroImportResult result;
    result.error = exchange::CheckImportFile(file);
    if (!result.error.empty()) {
        return result;
    }
    XmlDoc xml;
    // CheckImportFile runs first, so a folder or an oversize file is never loaded.
    if (!xml.LoadFile(file) || !xml.FindNext(L"macro")) {
        result.error = "is not a macro file";
        return result;
    }
    xml.EnterElement();
    // A file without macroinfo is not a macro file; it would only add a nameless empty macro.
    if (!xml.FindNext(L"macroinfo")) {
        result.error = "is not a macro file (no macroinfo)";
        return result;
    }
    ImportCheck check;
    MacroRecord record;
    // The name is taken as written, with no check.
    record.name = xml.GetAttribute(L"macro_name");
    record.play_type =
        Checked(xml, check, "macroinfo", L"macro_type", exchange::kMacroPlayTypeRange);
    record.play_times =
        Checked(xml, check, "macroinfo", L"play_times", exchange::kMacroPlayTimesRange);
    record.delay_type =
        Checked(xml, check, "macroinfo", L"delay_type", exchange::kMacroDelayTypeRange);
    record.delay_time = Checked(xml, check, "macroinfo", L"delay_time", exchange::kMacroDelayRange);

    std::vector<MacroStep> steps;
    if (xml.FindNext(L"macroitems")) {
        xml.EnterElement();
        // Reading stops after the first failing item, since that item's error is the one reported
        // and the steps are then discarded.
        while (check.ok() && xml.FindNext(L"item")) {
            MacroStep step;
            step.desc = xml.GetAttribute(L"desc");
            step.position =
                Checked(xml, check, "macroitems item", L"index", exchange::kMacroPositionRange);
            // Every step names its kind: a missing one is as unusable as an unknown one.
            step.kind = check.Number("macroitems item type", xml.GetAttribute(L"type"),
                                     exchange::kMacroStepKindRange);
            // The value's range depends on the kind just read: a delay allows 0 to 65535
            // milliseconds, while a key step allows 1 to 0x2FF.
            step.value =
                Checked(xml, check, "macroitems item", L"value", StepValueRange(step.kind));
            step.timestamp =
                Checked(xml, check, "macroitems item", L"timestamp", Range{0, INT_MAX});
            steps.push_back(std::move(step));
        }
        xml.LeaveElement();
    }
    if (!check.ok()) {
        result.error = "holds " + check.error();
        return result;
    }

    // The macro and its steps are stored together or not at all: a macro that plays only
    // half of what was recorded is worse than none.
    auto hold = db.Lock();
    // The lock stays held across the whole transaction, so other holders of the lock cannot
    // interleave with the inserts.
    SQLiteAutoTransaction transaction(&db);
    const bool begun = transaction.Begin();
    // When Begin fails nothing is inserted and id stays 0, which leads to the error path.
    const int id = begun ? db.AddMacroRecord(record) : 0;
    bool ok = id > 0;
    for (MacroStep& step : steps) {
        if (!ok) {
            break;
        }
        // Each step is tied to the new macro only now, once AddMacroRecord has returned its id.
        step.macro = id;
        ok = db.AddMacroStep(step) > 0;
    }
    // A failed End is treated like a failed insert. Rollback is called only when a transaction was
    // begun.
    if (!ok || !transaction.End()) {
        result.error = "could not be stored: " + db.LastError().Describe();
        result.store_failed = true;
        if (begun) {
            transaction.Rollback();
        }
        Trace(kTraceError, "exchange: macro from %s could not be stored", file.c_str());
        return result;
    }
    result.macro_id = id;
    result.name = record.name;
    return result;
}

}  // namespace pellora

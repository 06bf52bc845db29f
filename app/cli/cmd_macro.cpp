// macro list | new NAME | delete ID | show ID | record-steps ID STEP... | export ID FILE |
// import FILE | bind BUTTON ID

#include <cstdio>

#include "base/text.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "device/commands/button_table.h"
#include "device/worker/key_assignment.h"
#include "files/exchange/exchange_format.h"
#include "files/exchange/macro_exchange.h"

namespace pellora::cli {

namespace {

// Accepts ids from 1 to 2^30 that exist in the store. Returns kExitOk (0) or the printed failure's
// code, so callers test it with `if (const int code = ...)` and return early.
int MacroArg(Context& ctx, const std::string& text, int& id) {
    if (!ParseInt(text, 1, 1 << 30, id)) {
        return ctx.Fail(kExitBadArgument, "bad macro '%s'", text.c_str());
    }
    if (!MacroExists(ctx, id)) {
        return ctx.Fail(kExitBadArgument, "no macro %d (see 'macro list')", id);
    }
    return kExitOk;
}

// Counts every step that is not a delay. For example, down:A delay:50 up:A gives 2. The result is
// checked against kMaxMacroEvents.
int CountEvents(const std::vector<MacroStep>& steps) {
    int n = 0;
    for (const MacroStep& s : steps)
        n += s.kind != kMacroStepDelay ? 1 : 0;
    return n;
}

}  // namespace

// Picks the subcommand by its name together with an exact argument count. Anything else, such as
// `macro show` with no ID, ends in the usage message.
int CmdMacro(Context& ctx, const Args& args) {
    const std::string sub = args.empty() ? "" : args[0];
    DeviceDatabase& db = ctx.db();
    int id = 0;
    if (sub == "list" && args.size() == 1) {
        MacroList macros;
        db.ListMacros(macros);
        Json list = Json::Array();
        for (const auto& m : macros) {
            MacroStepList steps;
            // Only the step count is used here.
            const int count = db.ListMacroSteps(m->id, steps);
            // JSON mode gathers one object per macro and prints the array once after the loop.
            // Text mode prints a line per macro, with the name passed through TerminalText.
            if (ctx.json()) {
                list.Push(Json::Object()
                              .Add("id", Json::Number(m->id))
                              .Add("name", Json::String(DUI::WideToUtf8(m->name)))
                              .Add("steps", Json::Number(count)));
            } else {
                std::printf("%d %s (%d steps)\n", m->id,
                            TerminalText(DUI::WideToUtf8(m->name)).c_str(), count);
            }
        }
        if (ctx.json())
            std::printf("%s\n", list.Dump().c_str());
        return kExitOk;
    }
    if (sub == "new" && args.size() == 2) {
        // The name must be non-empty, valid UTF-8 before it is widened and checked for control
        // characters.
        if (args[1].empty() || !DUI::IsValidUtf8(args[1])) {
            return ctx.Fail(kExitBadArgument, "bad macro name");
        }
        if (!exchange::IsExchangeableName(DUI::Utf8ToWide(args[1]))) {
            return ctx.Fail(kExitBadArgument, "bad macro name: it holds a control character");
        }
        id = db.AddMacro(DUI::Utf8ToWide(args[1]));
        // A non-positive id means the store failed. On success the new id is printed alone, so
        // scripts can capture it.
        if (id <= 0)
            return ctx.StoreFailed("the macro");
        std::printf("%d\n", id);
        return kExitOk;
    }
    if (sub == "delete" && args.size() == 2) {
        if (const int code = MacroArg(ctx, args[1], id))
            return code;
        if (!db.DeleteMacro(id))
            return ctx.StoreFailed("the deletion of the macro");
        return kExitOk;
    }
    if (sub == "show" && args.size() == 2) {
        if (const int code = MacroArg(ctx, args[1], id))
            return code;
        MacroRecord macro;
        db.GetMacro(id, macro);
        MacroStepList steps;
        db.ListMacroSteps(id, steps);
        if (ctx.json()) {
            Json list = Json::Array();
            for (const auto& s : steps)
                list.Push(Json::String(DescribeMacroStep(*s)));
            std::printf("%s\n", Json::Object()
                                    .Add("id", Json::Number(id))
                                    .Add("name", Json::String(DUI::WideToUtf8(macro.name)))
                                    .Add("play_type", Json::Number(macro.play_type))
                                    .Add("play_times", Json::Number(macro.play_times))
                                    .Add("steps", std::move(list))
                                    .Dump()
                                    .c_str());
        } else {
            std::printf("%d %s (play type %d, times %d)\n", id,
                        TerminalText(DUI::WideToUtf8(macro.name)).c_str(), macro.play_type,
                        macro.play_times);
            for (const auto& s : steps)
                std::printf("  %s\n", DescribeMacroStep(*s).c_str());
        }
        return kExitOk;
    }
    if (sub == "record-steps" && args.size() >= 3) {
        if (const int code = MacroArg(ctx, args[1], id))
            return code;
        std::vector<MacroStep> steps;
        // Steps are parsed from the third argument on and appended to `steps`. The first bad
        // argument returns before anything is stored.
        for (std::size_t i = 2; i < args.size(); ++i) {
            if (!ParseMacroStep(args[i], steps)) {
                return ctx.Fail(kExitBadArgument,
                                "bad step '%s' (down:KEY up:KEY press:KEY "
                                "delay:MS mdown:N mup:N)",
                                args[i].c_str());
            }
        }
        // Only non-delay events count against the limit, so delays can be added freely.
        if (CountEvents(steps) > kMaxMacroEvents) {
            return ctx.Fail(kExitBadArgument,
                            "a macro holds at most %d events, these steps "
                            "make %d",
                            kMaxMacroEvents, CountEvents(steps));
        }
        // Position and timestamp both take the index, which keeps the steps in command-line order.
        for (std::size_t i = 0; i < steps.size(); ++i) {
            steps[i].macro = id;
            steps[i].position = static_cast<int>(i);
            steps[i].timestamp = static_cast<int>(i);
        }
        if (!db.ReplaceMacroSteps(id, steps)) {
            return ctx.StoreFailed("the steps of the macro");
        }
        // Buttons playing this macro get it again.
        KeyList keys;
        db.ListKeys(ctx.profile(), keys);
        // Only the first button bound to this macro is marked pending, and the loop then stops, so
        // at most one buttons task is queued.
        for (const auto& key : keys) {
            if (key->macro_type == kMacroFunction && key->macro_value == id) {
                ctx.worker().commands().SetPendingMacroButton(key->key_code);
                ctx.Send(task::kButtons);
                break;
            }
        }
        return kExitOk;
    }
    if (sub == "export" && args.size() == 3) {
        if (const int code = MacroArg(ctx, args[1], id))
            return code;
        MacroRecord macro;
        db.GetMacro(id, macro);
        // The macro's stored name goes into the file with its steps, written to the path in
        // args[2].
        if (!ExportMacro(db, args[2], id, macro.name)) {
            return ctx.Fail(kExitFailed, "could not write %s", args[2].c_str());
        }
        return kExitOk;
    }
    if (sub == "import" && args.size() == 2) {
        const MacroImportResult result = ImportMacro(db, args[1]);
        // A macro_id of 0 means the import failed and the store was left unchanged. Otherwise the
        // new id is printed.
        if (result.macro_id == 0) {
            return ctx.Fail(kExitFailed, "cannot import %s: %s (nothing was changed)",
                            args[1].c_str(), result.error.c_str());
        }
        std::printf("%d\n", result.macro_id);
        return kExitOk;
    }
    if (sub == "bind" && args.size() == 3) {
        int button = 0;
        // Buttons count from 0 up to kButtonSlots - 1.
        if (!ParseInt(args[1], 0, kButtonSlots - 1, button)) {
            return ctx.Fail(kExitBadArgument, "bad button '%s'", args[1].c_str());
        }
        if (const int code = MacroArg(ctx, args[2], id))
            return code;
        MacroStepList steps;
        db.ListMacroSteps(id, steps);
        std::vector<uint8_t> events;
        // Stored steps, for example from an import, may encode to more events than the limit. Such
        // a macro is refused before AssignKey changes the button.
        if (EncodeMacroSteps(steps, events) > kMaxMacroEvents) {
            return ctx.Fail(kExitBadArgument, "macro %d has more than %d events", id,
                            kMaxMacroEvents);
        }
        MacroRecord macro;
        db.GetMacro(id, macro);
        // The macro's name becomes the button's description, and the second value is 0.
        return AssignKey(ctx, button, kMacroFunction, id, 0, macro.name);
    }
    return ctx.Fail(kExitBadArgument,
                    "usage: macro list | new NAME | delete ID | show ID | record-steps ID STEP... "
                    "| export ID FILE | import FILE | bind BUTTON ID");
}

}  // namespace pellora::cli

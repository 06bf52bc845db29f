// key BUTTON TYPE VALUE [VALUE2] [DESCRIPTION] | key reset BUTTON | key reset-all

#include <algorithm>

#include "base/text.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "device/commands/button_table.h"
#include "device/worker/key_assignment.h"

namespace pellora::cli {

namespace {

// The model's buttons when its description lists them, else every slot of the table.
int ButtonArg(Context& ctx, const std::string& text, int& button) {
    // The number range comes first, so the model's button list is searched only for numbers within
    // the table.
    if (!ParseInt(text, 0, kButtonSlots - 1, button)) {
        return ctx.Fail(kExitBadArgument, "bad button '%s': 0 to %d", text.c_str(),
                        kButtonSlots - 1);
    }
    const auto& buttons = ctx.model().description.buttons;
    if (!buttons.empty() &&
        std::none_of(buttons.begin(), buttons.end(),
                     [button](const ButtonDefinition& b) { return b.key_value == button; })) {
        return ctx.Fail(kExitBadArgument, "this model has no button %d", button);
    }
    return kExitOk;
}

}  // namespace

// Forwards to the store-level check on the open database.
bool MacroExists(Context& ctx, int id) {
    return pellora::MacroExists(ctx.db(), id);
}

// Builds the button function and hands it to AssignButton together with the store, the worker's
// command set and the profile. AssignButton gets a callback through which it sends its own worker
// tasks. A false result is reported as a store failure.
int AssignKey(Context& ctx, int button, int type, int value, int value2,
              const std::wstring& description) {
    const ButtonFunction function{
        .type = type, .value = value, .value2 = value2, .description = description};
    if (!AssignButton(ctx.db(), ctx.worker().commands(), ctx.profile(), button, function,
                      [&ctx](int task_code) { ctx.Send(task_code); })) {
        return ctx.StoreFailed("the button");
    }
    return kExitOk;
}

int CmdKey(Context& ctx, const Args& args) {
    if (args.size() == 1 && args[0] == "reset-all") {
        // Deletes every key row of the current profile and only then tells the worker to send the
        // buttons.
        if (!ctx.db().DeleteKeys(ctx.profile())) {
            return ctx.StoreFailed("the reset of the buttons");
        }
        ctx.Send(task::kButtons);
        return kExitOk;
    }
    int button = 0;
    if (args.size() == 2 && args[0] == "reset") {
        if (const int code = ButtonArg(ctx, args[1], button))
            return code;
        // Only the profile and button are set, so the record's function values stay at their
        // defaults.
        KeyRecord factory;
        factory.profile = ctx.profile();
        factory.key_code = button;
        {
            // Values 0 store no row (back to the factory function), so only the store's
            // failure record tells a refused delete from a done one.
            auto hold = ctx.db().Lock();
            ctx.db().ClearFailure();
            ctx.db().SaveKey(factory);
            if (ctx.db().LastFailure().code != 0) {
                return ctx.StoreFailed("the reset of the button");
            }
        }
        ctx.Send(task::kButtons);
        return kExitOk;
    }
    int type = 0;
    int value = 0;
    int value2 = 0;
    if (args.size() < 3 || args.size() > 5) {
        return ctx.Fail(kExitBadArgument,
                        "usage: key BUTTON TYPE VALUE [VALUE2] [DESCRIPTION] | "
                        "key reset BUTTON | key reset-all");
    }
    if (const int code = ButtonArg(ctx, args[0], button))
        return code;
    // The function type must be from 1 to 9, and the value must fit in 16 bits.
    if (!ParseInt(args[1], 1, 9, type)) {
        return ctx.Fail(kExitBadArgument, "bad function type '%s': 1 to 9", args[1].c_str());
    }
    if (!ParseInt(args[2], 0, 0xFFFF, value)) {
        return ctx.Fail(kExitBadArgument, "bad value '%s'", args[2].c_str());
    }
    std::wstring description;
    // A numeric fourth argument is read as VALUE2. Otherwise, in the four-argument form, it is the
    // description. For example, "key 3 2 65 Copy" stores the description "Copy" with VALUE2 0,
    // while "key 3 2 65 x Copy" is refused. A numeric description can only be given in the
    // five-argument form.
    if (args.size() >= 4) {
        if (!ParseInt(args[3], 0, 0xFFFF, value2)) {
            if (args.size() == 5) {
                return ctx.Fail(kExitBadArgument, "bad second value '%s'", args[3].c_str());
            }
            description = DUI::Utf8ToWide(args[3]);  // VALUE2 left out
        }
    }
    if (args.size() == 5)
        description = DUI::Utf8ToWide(args[4]);
    // For a macro function, the value names the macro, and that macro must already exist in the
    // store.
    if (type == kMacroFunction && !MacroExists(ctx, value)) {
        return ctx.Fail(kExitBadArgument, "no macro %d (see 'macro list')", value);
    }
    return AssignKey(ctx, button, type, value, value2, description);
}

}  // namespace pellora::cli

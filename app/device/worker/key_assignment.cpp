/*
 * Stores a button's function as a key record, then queues the key table. The DeviceCommands
 * overload only wraps SetPendingMacroButton as the marker and forwards everything else.
 */
#include "device/worker/key_assignment.h"

#include "device/worker/task_codes.h"

namespace pellora {

bool AssignButton(DeviceDatabase& db, DeviceCommands& commands, int profile, int button,
                  const ButtonFunction& function, const QueueTaskFn& queue) {
    return AssignButton(
        db, profile, button, function,
        [&commands](int marked) { commands.SetPendingMacroButton(marked); }, queue);
}

bool AssignButton(DeviceDatabase& db, int profile, int button, const ButtonFunction& function,
                  const MarkMacroButtonFn& mark_macro, const QueueTaskFn& queue) {
    KeyRecord key;
    key.profile = profile;
    key.key_code = button;
    key.layout_value = button;
    key.macro_type = function.type;
    // A row with both values 0 means "factory function"; a disabled button still needs its row.
    const bool bare_disable =
        function.type == kDisabledFunction && function.value == 0 && function.value2 == 0;
    // A bare disabled function is stored with value 1. For example, type 9 with values 0 and 0 is
    // saved as 1 and 0.
    key.macro_value = bare_disable ? 1 : function.value;
    key.macro_value2 = function.value2;
    key.macro_desc = function.description;
    // A refused save only fails the call when the record carries a nonzero value. A refused
    // all-zero record still goes on to the marking and the queue.
    if (db.SaveKey(key) <= 0 && (key.macro_value != 0 || key.macro_value2 != 0)) {
        return false;
    }
    // The mark is set before the queue so the key table task finds the button already marked.
    if (function.type == kMacroFunction) {
        mark_macro(button);
    }
    queue(task::kButtons);
    return true;
}

bool MacroExists(DeviceDatabase& db, int macro) {
    MacroRecord record;
    // Ids of 0 or below are rejected before any lookup.
    return macro > 0 && db.GetMacro(macro, record);
}

}  // namespace pellora

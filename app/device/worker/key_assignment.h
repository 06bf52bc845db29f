#pragma once
// Giving a button a function: what the key page does when the user picks one and what
// pellora-cli's `key` and `macro bind` do. The function is stored first; a macro function also
// marks the button so that its macro goes out with the next key table; then the key table
// (task 6) is queued.

#include <functional>
#include <string>

#include "device/commands/device_commands.h"
#include "store/device_database.h"

namespace pellora {

// Function types of a key record (macro_type) that the assignment treats on their own.
inline constexpr int kMacroFunction = 4;
inline constexpr int kDisabledFunction = 9;

struct ButtonFunction {
    int type = 0;
    int value = 0;
    int value2 = 0;
    std::wstring description;
};

// Queues a task code (the window's QueueTask, or the tool's send).
using QueueTaskFn = std::function<void(int task_code)>;

// Marks a button whose macro goes out with the next key table.
using MarkMacroButtonFn = std::function<void(int button)>;

// False (nothing queued) when the store refused the record.
bool AssignButton(DeviceDatabase& db, int profile, int button, const ButtonFunction& function,
                  const MarkMacroButtonFn& mark_macro, const QueueTaskFn& queue);
// The same, marking the macro button on the worker's commands (the tool's way).
bool AssignButton(DeviceDatabase& db, DeviceCommands& commands, int profile, int button,
                  const ButtonFunction& function, const QueueTaskFn& queue);

// The macro is in the library.
bool MacroExists(DeviceDatabase& db, int macro);

}  // namespace pellora

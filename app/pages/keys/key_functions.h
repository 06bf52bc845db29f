#pragma once
// The functions a button can be given, as the key page's editor offers them: one row per kind
// of function, each with its stored function type and its choices.

#include <string>
#include <vector>

namespace pellora {

// Function types as stored in a key assignment and sent by the button table.
enum KeyFunctionType : int {
    kFunctionMouseButton = 1,
    kFunctionKeyboard = 2,
    kFunctionMedia = 3,
    kFunctionMacro = 4,
    kFunctionDpi = 5,
    kFunctionSwitch = 6,
    kFunctionFire = 7,
    kFunctionSystem = 8,
    kFunctionDisable = 9,
};

// One choice of a row: the value stored and the language text naming it (0 when `literal`
// names it).
struct KeyChoice {
    int value;
    int text;
    const wchar_t* literal = nullptr;
};

// One row of the editor: its label, the control that offers its choices, and the type stored.
struct KeyFunctionRow {
    int label_text;
    unsigned label_id;
    unsigned control_id;
    int type;
    // Empty for the rows whose control is a button (custom key, fire, disable, and the macro
    // row, whose choices are the stored macros).
    std::vector<KeyChoice> choices;
};

// The rows in their on-screen order.
const std::vector<KeyFunctionRow>& KeyFunctionRows();
// The row whose control is `control_id`, or null.
const KeyFunctionRow* RowForControl(unsigned control_id);

}  // namespace pellora
